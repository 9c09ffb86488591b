// The game in a browser page: the program runs on the page's one thread and
// hands the page its turn whenever it waits (host.cpp); the page (face.js)
// calls the functions below to show the picture, deliver keys and the mouse,
// and fill the sound card's buffers.
#include <emscripten.h>

#include <cstdint>

#include "platform/machine.h"
#include "platform/pc.h"
#include "platform/program.h"
#include "platform/sdl/audio.h"
#include "platform/sdl/view.h"
#include "platform/web/host.h"
#include "platform/web/keymap.h"

namespace {

// Keys the PC's keyboard buffer holds; further presses are dropped, as the
// BIOS does, so a held key cannot pile up while the program computes.
constexpr size_t KEY_BUFFER = 15;
constexpr int AUDIO_CHUNK = 8192;

// What the page reads: the picture in RGBA and the sound's samples.
struct Face {
  pc::Frame frame;
  uint8_t rgba[640 * 480 * 4];
  uint64_t shown_generation = ~0ull;
  pc::SpeakerSynth* synth = nullptr;
  int16_t samples[AUDIO_CHUNK];
  float audio_out[AUDIO_CHUNK];
  uint32_t sounding_chunks = 0;  // rendered chunks with a tone in them
  pc::Frame test_frame;
};
Face face;

} // namespace

extern "C" {

// The picture as RGBA at web_picture_width x web_picture_height, or null
// when nothing changed since the last call and `force` is 0.
EMSCRIPTEN_KEEPALIVE const uint8_t* web_picture(int force) {
  pc::Machine& m = pc::machine();
  const uint64_t gen = m.video_generation();
  if (!force && gen == face.shown_generation) return nullptr;
  face.shown_generation = gen;
  m.frame_into(face.frame, true);
  const pc::Frame& f = face.frame;
  const int count = f.width * f.height;
  if (count <= 0 || count > 640 * 480) return nullptr;
  uint8_t* out = face.rgba;
  for (int i = 0; i < count; ++i, out += 4) {
    const uint32_t c = f.rgb[f.pixels[size_t(i)] & 15];
    out[0] = uint8_t(c >> 16);
    out[1] = uint8_t(c >> 8);
    out[2] = uint8_t(c);
    out[3] = 255;
  }
  return face.rgba;
}
EMSCRIPTEN_KEEPALIVE int web_picture_width() { return face.frame.width; }
EMSCRIPTEN_KEEPALIVE int web_picture_height() { return face.frame.height; }
EMSCRIPTEN_KEEPALIVE int web_text_mode() { return pc::machine().mode() == pc::MODE_TEXT; }

// A key press from the page; returns 1 when it gave the PC a key (the page
// then keeps the browser's own action from it).
EMSCRIPTEN_KEEPALIVE int web_key(const char* key, const char* code, int modifiers) {
  pc::DomKey k{key, code};
  k.ctrl = modifiers & 1;
  k.alt = modifiers & 2;
  k.shift = modifiers & 4;
  k.meta = modifiers & 8;
  k.alt_graph = modifiers & 16;
  pc::PcKey pc_key;
  if (!pc::map_dom_key(k, pc_key)) return 0;
  pc::Machine& m = pc::machine();
  if (m.keys_waiting() < KEY_BUFFER) m.push_key(pc_key.ch, pc_key.scan);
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
  m.set_mouse(x, y, buttons & 3);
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

// The emulated picture as the headless machine's snapshot takes it: colour
// indices at web_picture_width/height of the last call, then 16 RGB words.
EMSCRIPTEN_KEEPALIVE const uint8_t* web_test_frame() {
  pc::machine().frame_into(face.test_frame, false);
  return face.test_frame.pixels.data();
}
EMSCRIPTEN_KEEPALIVE int web_test_frame_width() { return face.test_frame.width; }
EMSCRIPTEN_KEEPALIVE int web_test_frame_height() { return face.test_frame.height; }
EMSCRIPTEN_KEEPALIVE const uint32_t* web_test_frame_rgb() { return face.test_frame.rgb; }
// 1 while the program waits for input with nothing in the keyboard queue.
EMSCRIPTEN_KEEPALIVE int web_test_waiting() {
  pc::Machine& m = pc::machine();
  return m.keys_waiting() == 0 && m.empty_key_polls() >= 3;
}
EMSCRIPTEN_KEEPALIVE int web_test_tones() { return int(pc::machine().tone_log().size()); }
EMSCRIPTEN_KEEPALIVE int web_test_sounding_chunks() { return int(face.sounding_chunks); }

}  // extern "C"

int main() {
  pc::MachineConfig config;
  config.clock = pc::ClockKind::Real;
  pc::machine().reset(config);
  // The program runs here to its end; every wait inside it lets the page run.
  pc::web::end_program(pc::program_entry());
}
