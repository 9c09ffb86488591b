// The game in a browser page: the program runs on the page's one thread and
// hands the page its turn whenever it waits (host.cpp); the page (face.js)
// calls the functions below to show the picture, deliver keys and the mouse,
// and fill the sound card's buffers.
#include <emscripten.h>

#include <cstdint>
#include <cstring>
#include <string>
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

// What the page reads: the picture in the canvas's RGBA and the sound's
// samples.
struct Face {
  int buttons = 0;  // the buttons as the page reports them
  pc::Frame frame;
  // The canvas's pixels, drawn as the window draws them: whole factors, then
  // a linear reduction to the 4:3 view, black bars around it.
  pc::SoftwareScaler scaler;
  std::vector<uint32_t> canvas;
  int canvas_w = 0, canvas_h = 0;
  uint64_t shown_generation = ~0ull;
  pc::ViewRect changed{0, 0, 0, 0};
  pc::SpeakerSynth* synth = nullptr;
  int16_t samples[AUDIO_CHUNK];
  float audio_out[AUDIO_CHUNK];
  uint32_t sounding_chunks = 0;  // rendered chunks with a tone in them
  bool last_chunk_sounding = false;
  std::vector<pc::SpeakerEvent> speaker_events;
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

// The games the page keeps (games.js): the current game goes to the
// browser's local storage after every change; a game to start with (Resume,
// Open) is there before the program starts.
EM_JS(void, zorb_keep_game, (const char* text, int size), { Module.zorbKeep(UTF8ToString(text, size)); });
EM_JS(void, zorb_game_refused, (const char* why), { Module.zorbRefusedGame(UTF8ToString(why)); });
EM_JS(int, zorb_start_game_bytes, (), { return Module.zorbStartBytes ? Module.zorbStartBytes.length : 0; });
EM_JS(void, zorb_start_game_copy, (char* out), { HEAPU8.set(Module.zorbStartBytes, out); });

void keep_games(pc::MachineConfig& config) {
  config.keep_games = true;
  const int bytes = zorb_start_game_bytes();
  if (bytes <= 0) return;
  config.resume.text.resize(size_t(bytes));
  zorb_start_game_copy(config.resume.text.data());
}

} // namespace

extern "C" {

// The canvas's pixels (RGBA, w x h, a row after another) with what changed
// since the last call drawn, or null when nothing did; web_changed gives the
// rectangle. `force` 1: look again even if the machine reports no change
// (the text cursor blinks); 2: the whole picture (the page lost its copy).
EMSCRIPTEN_KEEPALIVE const uint32_t* web_present(int w, int h, int force) {
  pc::Machine& m = pc::machine();
  if (w <= 0 || h <= 0 || w > 8192 || h > 8192) return nullptr;
  const uint64_t gen = m.video_generation();
  const bool resized = w != face.canvas_w || h != face.canvas_h;
  if (!force && !resized && gen == face.shown_generation) return nullptr;
  face.shown_generation = gen;
  if (resized) {
    face.canvas.assign(size_t(w) * size_t(h), 0);
    face.canvas_w = w;
    face.canvas_h = h;
  }
  if (resized || force == 2) face.scaler.invalidate();
  m.frame_into(face.frame, true);
  const pc::PixelLayout rgba{0, 8, 16, 0xFF000000u};
  face.changed = face.scaler.draw(face.frame, face.canvas.data(), w, h, w, rgba);
  return face.changed.w > 0 ? face.canvas.data() : nullptr;
}
// The rectangle that the last web_present drew: 0 x, 1 y, 2 width, 3 height.
EMSCRIPTEN_KEEPALIVE int web_changed(int which) {
  const pc::ViewRect& r = face.changed;
  return which == 0 ? r.x : which == 1 ? r.y : which == 2 ? r.w : r.h;
}
// Milliseconds until the text cursor next blinks, or -1 in the graphics
// modes, which show none.
EMSCRIPTEN_KEEPALIVE double web_next_blink_ms() {
  pc::Machine& m = pc::machine();
  if (m.mode() != pc::MODE_TEXT) return -1;
  const int64_t phase = pc::Machine::TEXT_CURSOR_PHASE_US;
  return double(phase - m.now_us() % phase) / 1000.0;
}

// 1 once the program has read every key it was given and has polled the
// keyboard again since: what it shows then is the keys' whole effect.
EMSCRIPTEN_KEEPALIVE int web_keys_taken() {
  pc::Machine& m = pc::machine();
  return m.keys_waiting() == 0 && m.quiet_key_polls() > 0;
}

// Changes with every change of what the screen shows.
EMSCRIPTEN_KEEPALIVE uint32_t web_video_generation() { return uint32_t(pc::machine().video_generation()); }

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

// Whether the speaker has changed since the sound last looked, for a page
// whose sound rests while it is silent: the changes go to the renderer,
// which plays them once the page's sound runs again.
EMSCRIPTEN_KEEPALIVE int web_audio_changed() {
  if (!face.synth) return 0;
  face.speaker_events.clear();
  pc::machine().take_speaker_events(face.speaker_events);
  for (const pc::SpeakerEvent& e : face.speaker_events) face.synth->add_event(e);
  return !face.speaker_events.empty();
}

// `count` samples of the speaker as floats from -1 to 1; null before
// web_audio_start. web_audio_sounding then tells whether any was not 0.
EMSCRIPTEN_KEEPALIVE const float* web_audio_render(int count) {
  if (!face.synth || count <= 0 || count > AUDIO_CHUNK) return nullptr;
  face.synth->render(face.samples, count);
  bool sounding = false;
  for (int i = 0; i < count; ++i) {
    face.audio_out[i] = float(face.samples[i]) / 32768.0f;
    sounding = sounding || face.samples[i] != 0;
  }
  if (sounding) ++face.sounding_chunks;
  face.last_chunk_sounding = sounding;
  return face.audio_out;
}
EMSCRIPTEN_KEEPALIVE int web_audio_sounding() { return face.last_chunk_sounding; }

// ---- for the browser test ----

// What web_key would give the PC for a key press, without giving it:
// ch * 256 + scan, or -1 for nothing.
EMSCRIPTEN_KEEPALIVE int web_test_map_key(const char* key, const char* code, int modifiers) {
  pc::PcKey pc_key;
  return pc::map_dom_key(dom_key(key, code, modifiers), pc_key) ? pc_key.ch * 256 + pc_key.scan : -1;
}

// The emulated picture as the headless machine's snapshot takes it: colour
// indices at web_test_frame_width/height, then 16 RGB words.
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
  pc::machine().set_single_thread_host(
      {pc::web::yield_if_due, pc::web::rest, pc::web::end_program, pc::web::run_on_fresh_stack});
  pc::MachineConfig config;
  config.clock = pc::ClockKind::Real;
  keep_games(config);
  pc::machine().reset(config);
  pc::machine().keeper().set_listener([](const std::string& text) { zorb_keep_game(text.data(), int(text.size())); });
  pc::machine().keeper().set_refusal_listener([](const std::string& why) { zorb_game_refused(why.c_str()); });
  // The program runs here to its end; every wait inside it lets the page run.
  pc::web::end_program(pc::program_entry());
}
