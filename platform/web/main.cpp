// The game in a browser page: the program runs on the page's one thread and
// hands the page its turn whenever it waits (host.cpp); the page (face.js)
// calls the functions below to show the picture, deliver keys and the mouse,
// and fill the sound card's buffers.
#include <emscripten.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/face.h"
#include "platform/pc.h"
#include "platform/program.h"
#include "platform/speaker_synth.h"
#include "platform/view.h"
#include "platform/web/host.h"
#include "platform/web/keymap.h"

namespace {

constexpr int AUDIO_CHUNK = 8192;

// What the page reads: the picture in RGBA and the sound's samples.
struct Face {
  int buttons = 0;  // the buttons as the page reports them
  pc::Frame frame;
  uint8_t rgba[640 * 480 * 4];
  uint64_t shown_generation = ~0ull;
  uint8_t last_pixels[640 * 480];
  uint32_t last_rgb[16];
  int last_width = 0, last_height = 0;
  int dirty_top = 0, dirty_bottom = 0;
  pc::SpeakerSynth* synth = nullptr;
  int16_t samples[AUDIO_CHUNK];
  float audio_out[AUDIO_CHUNK];
  uint32_t sounding_chunks = 0;  // rendered chunks with a tone in them
  pc::Frame test_frame;
  std::vector<pc::Tone> tones;
  char key_text[2][64];  // the page writes a key event's key and code here
  // The machine's count of empty keyboard polls at the latest press or
  // release: the program has waited since only when it counted on.
  uint32_t polls_at_click = 0;
};
Face face;

// The page's modifier bits: 1 Ctrl, 2 Alt, 4 Shift, 8 Meta, 16 AltGr.
pc::DomKey dom_key(const char* key, const char* code, int modifiers) {
  pc::DomKey k{key, code};
  k.ctrl = modifiers & 1;
  k.alt = modifiers & 2;
  k.shift = modifiers & 4;
  k.meta = modifiers & 8;
  k.alt_graph = modifiers & 16;
  return k;
}

} // namespace

extern "C" {

// The picture as RGBA at web_picture_width x web_picture_height, or null
// when nothing changed since the last call; only the rows from
// web_dirty_top to web_dirty_bottom (excluded) are new. `force` 1: look
// again even if the machine reports no change (the text cursor blinks);
// 2: the whole picture whatever it is (the page has lost its copy).
EMSCRIPTEN_KEEPALIVE const uint8_t* web_picture(int force) {
  pc::Machine& m = pc::machine();
  const uint64_t gen = m.video_generation();
  if (!force && gen == face.shown_generation) return nullptr;
  face.shown_generation = gen;
  m.frame_into(face.frame, true);
  const pc::Frame& f = face.frame;
  const int count = f.width * f.height;
  if (count <= 0 || count > 640 * 480) return nullptr;
  const bool same_shape = force != 2 && f.width == face.last_width && f.height == face.last_height &&
                          std::memcmp(f.rgb, face.last_rgb, sizeof f.rgb) == 0;
  int top = 0, bottom = f.height;
  if (same_shape) {
    // Only the rows that changed: the cursor's blink is a few rows.
    const size_t row = size_t(f.width);
    auto same_row = [&](int y) {
      const size_t at = static_cast<size_t>(y) * row;
      return std::memcmp(&f.pixels[at], &face.last_pixels[at], row) == 0;
    };
    while (top < bottom && same_row(top)) ++top;
    while (bottom > top && same_row(bottom - 1)) --bottom;
    if (top == bottom) return nullptr;
  }
  face.last_width = f.width;
  face.last_height = f.height;
  std::memcpy(face.last_rgb, f.rgb, sizeof f.rgb);
  const size_t first = size_t(top) * size_t(f.width), last = size_t(bottom) * size_t(f.width);
  std::memcpy(face.last_pixels + first, f.pixels.data() + first, last - first);
  uint8_t* out = face.rgba + first * 4;
  for (size_t i = first; i < last; ++i, out += 4) {
    const uint32_t c = f.rgb[f.pixels[i] & 15];
    out[0] = uint8_t(c >> 16);
    out[1] = uint8_t(c >> 8);
    out[2] = uint8_t(c);
    out[3] = 255;
  }
  face.dirty_top = top;
  face.dirty_bottom = bottom;
  return face.rgba;
}
EMSCRIPTEN_KEEPALIVE int web_dirty_top() { return face.dirty_top; }
EMSCRIPTEN_KEEPALIVE int web_dirty_bottom() { return face.dirty_bottom; }

// Changes with every change of what the screen shows.
EMSCRIPTEN_KEEPALIVE uint32_t web_video_generation() { return uint32_t(pc::machine().video_generation()); }
EMSCRIPTEN_KEEPALIVE int web_picture_width() { return face.frame.width; }
EMSCRIPTEN_KEEPALIVE int web_picture_height() { return face.frame.height; }
EMSCRIPTEN_KEEPALIVE int web_text_mode() { return pc::machine().mode() == pc::MODE_TEXT; }

// Where the page writes a key event's `key` (0) and `code` (1), in UTF-8
// with a closing zero, at most 63 bytes.
EMSCRIPTEN_KEEPALIVE char* web_key_text(int which) { return face.key_text[which & 1]; }

// A key press from the page; returns 1 when it gave the PC a key (the page
// then keeps the browser's own action from it).
EMSCRIPTEN_KEEPALIVE int web_key(const char* key, const char* code, int modifiers) {
  pc::PcKey pc_key;
  if (!pc::map_dom_key(dom_key(key, code, modifiers), pc_key)) return 0;
  pc::machine().press_key(pc_key.ch, pc_key.scan);
  return 1;
}

// The pointer at pixel (px, py) of a canvas of canvas_w x canvas_h pixels,
// in which the picture fills the largest centred 4:3 rectangle; `buttons`
// has bit 0 for the left and bit 1 for the right button.
EMSCRIPTEN_KEEPALIVE void web_mouse(int px, int py, int canvas_w, int canvas_h, int buttons) {
  pc::Machine& m = pc::machine();
  int mw, mh, x, y;
  m.mode_size(mw, mh);
  pc::window_to_mode(px, py, pc::fit_picture(canvas_w, canvas_h), mw, mh, x, y);
  // A press and its release may come in one task, both before the program
  // reads the buttons again: the mouse driver keeps the press for that read.
  if ((buttons & 3) != face.buttons) face.polls_at_click = m.empty_key_polls();
  face.buttons = buttons & 3;
  m.set_mouse(x, y, face.buttons);
}

EMSCRIPTEN_KEEPALIVE int web_pointer_visible() { return pc::machine().mouse_pointer_visible(); }

// Sound: started once the page may play (after the first key or click).
EMSCRIPTEN_KEEPALIVE void web_audio_start(int sample_rate) {
  if (!face.synth) face.synth = new pc::SpeakerSynth(pc::machine(), sample_rate);
}

// `count` samples of the speaker as floats from -1 to 1; null before
// web_audio_start.
EMSCRIPTEN_KEEPALIVE const float* web_audio_render(int count) {
  if (!face.synth || count <= 0 || count > AUDIO_CHUNK) return nullptr;
  face.synth->render(face.samples, count);
  bool sounding = false;
  for (int i = 0; i < count; ++i) {
    face.audio_out[i] = float(face.samples[i]) / 32768.0f;
    sounding = sounding || face.samples[i] != 0;
  }
  if (sounding) ++face.sounding_chunks;
  return face.audio_out;
}

// ---- for the browser test ----

// What web_key would give the PC for a key press, without giving it:
// ch * 256 + scan, or -1 for nothing.
EMSCRIPTEN_KEEPALIVE int web_test_map_key(const char* key, const char* code, int modifiers) {
  pc::PcKey pc_key;
  return pc::map_dom_key(dom_key(key, code, modifiers), pc_key) ? pc_key.ch * 256 + pc_key.scan : -1;
}

// The emulated picture as the headless machine's snapshot takes it: colour
// indices at web_picture_width/height of the last call, then 16 RGB words.
EMSCRIPTEN_KEEPALIVE const uint8_t* web_test_frame() {
  pc::machine().frame_into(face.test_frame, false);
  return face.test_frame.pixels.data();
}
EMSCRIPTEN_KEEPALIVE int web_test_frame_width() { return face.test_frame.width; }
EMSCRIPTEN_KEEPALIVE int web_test_frame_height() { return face.test_frame.height; }
EMSCRIPTEN_KEEPALIVE const uint32_t* web_test_frame_rgb() { return face.test_frame.rgb; }
// 1 while the program waits for input with nothing in the keyboard queue,
// and has waited so since the latest click (a key read starts the machine's
// count afresh).
EMSCRIPTEN_KEEPALIVE int web_test_waiting() {
  pc::Machine& m = pc::machine();
  const uint32_t polls = m.empty_key_polls();
  const uint32_t since = polls >= face.polls_at_click ? polls - face.polls_at_click : polls;
  return m.keys_waiting() == 0 && since >= 3;
}
// The finished tones so far; web_test_tone_data then holds start tick, end
// tick and frequency of each.
EMSCRIPTEN_KEEPALIVE int web_test_tones() {
  face.tones = pc::machine().tone_log();
  return int(face.tones.size());
}
EMSCRIPTEN_KEEPALIVE const double* web_test_tone_data() {
  static_assert(sizeof(pc::Tone) == 3 * sizeof(double));
  return reinterpret_cast<const double*>(face.tones.data());
}
EMSCRIPTEN_KEEPALIVE int web_test_sounding_chunks() { return int(face.sounding_chunks); }

}  // extern "C"

int main() {
  pc::machine().set_single_thread_host({pc::web::yield_if_due, pc::web::rest, pc::web::end_program});
  pc::MachineConfig config;
  config.clock = pc::ClockKind::Real;
  pc::machine().reset(config);
  // The program runs here to its end; every wait inside it lets the page run.
  pc::web::end_program(pc::program_entry());
}
