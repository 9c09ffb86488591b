// The emulated PC itself: the owner of its parts and the side that faces
// see. The program reaches it only through pc.h; a face (the SDL window, the
// headless machine, the browser page) configures it, feeds it input, shows
// its video memory and plays or logs its speaker, as face.h sets out.
//
// The parts, each in its own file: the clock (clock.h), the video card
// (video_card.h), timer channel 2 and the speaker (timer_speaker.h), the
// keyboard (keyboard.h), the mouse driver (mouse.h), far memory
// (far_memory.h) and the pacing of the program's polls (pacing.h).
//
// Threads: the program runs on one thread and is the only writer of video
// memory, registers and the speaker; a face may read those from another
// thread at any time (they are atomics) and delivers input through the
// thread-safe queue and mouse state.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/clock.h"
#include "platform/far_memory.h"
#include "platform/game_keeper.h"
#include "platform/input_signal.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/pacing.h"
#include "platform/timer_speaker.h"
#include "platform/video_card.h"

namespace pc {

// Bytes of far memory free on the machine the program is made for.
inline constexpr uint32_t DEFAULT_FREE_FAR_MEMORY = 512 * 1024;

struct MachineConfig {
  ClockKind clock = ClockKind::Real;
  uint32_t free_far_memory = DEFAULT_FREE_FAR_MEMORY; // bytes that far_free() reports
  bool mouse_installed = true;
  bool has_retrace = true; // a display with a vertical retrace signal
  // Finished tones the machine keeps for tone_log(), newest ones only; 0
  // keeps none (a window that only plays them).
  uint32_t tones_kept = 4096;
  // A face keeps the current game (game_keeper.h); without it the program
  // writes none.
  bool keep_games = false;
  // The game the program starts with instead of the start page's choice and
  // the selection screen; an empty text: none.
  ResumeGame resume;
};

// The program was stopped from outside (window closed, script finished).
struct Stopped {};
// The program asked to end (pc::exit_program).
struct ProgramExit {
  int status;
};

class Machine {
 public:
  // Starts a fresh machine: text mode 3, empty queues, clock at 0.
  void reset(const MachineConfig& config);
  const MachineConfig& config() const { return config_; }

  // A host whose one thread the program shares (a browser page) fills this
  // once, before the first reset; resets keep it.
  void set_single_thread_host(const SingleThreadHost& host) {
    host_ = host;
    pacing_.set_host(host);
  }
  // Ends the program with a status (pc::exit_program): the host ends it, or
  // ProgramExit is thrown to run_program.
  [[noreturn]] void end_program(int status);
  // Calls `finish`, which ends the program, on a fresh stack where the host
  // offers one, else in place (pc::end_on_fresh_stack).
  [[noreturn]] void end_on_fresh_stack(void (*finish)());

  // ---- clock ----
  int64_t now_us() { return clock_.now_us(); }        // microseconds since reset
  double now_ticks() { return clock_.now_ticks(); }   // the same in timer ticks
  ClockKind clock_kind() const { return clock_.kind(); }

  // ---- input from the face (any thread) ----
  void push_key(uint8_t ch, uint8_t scan); // ch 0 = extended key with `scan`
  // A player's key: dropped, and false, while the keyboard buffer is full
  // (Keyboard::BUFFER_LIMIT).
  bool press_key(uint8_t ch, uint8_t scan);
  void set_mouse(int x, int y, int buttons);
  void set_mouse_position(int x, int y);
  void set_mouse_buttons(int buttons);
  size_t keys_waiting() { return keyboard_.waiting(); }
  int mouse_buttons_held() const { return mouse_.buttons_held(); }

  // ---- what the face shows (any thread) ----
  Frame frame(bool with_text_cursor = false) { return video_.frame(with_text_cursor); }
  void frame_into(Frame& out, bool with_text_cursor) { video_.frame_into(out, with_text_cursor); }
  // Text mode: the 80 x 25 characters, rows joined by '\n'.
  std::vector<uint8_t> text_screen() { return video_.text_screen(); }
  int mode() const { return video_.mode(); }
  // Counts every change of what the screen shows, so a face can skip
  // redrawing an unchanged picture.
  uint64_t video_generation() const { return video_.video_generation(); }
  bool mouse_pointer_visible() const { return mouse_.pointer_visible(); }
  // Pixel size of the current mode (what mouse positions are measured in).
  void mode_size(int& width, int& height) const { video_.mode_size(width, height); }

  // Called on the program's thread when the picture or the mouse pointer
  // changes for the first time after the face took the last change, so
  // a window can sleep until there is something new to show.
  void set_change_listener(std::function<void()> listener) { video_.set_change_listener(std::move(listener)); }
  // The front end is about to show the machine as it is now.
  void take_change() { video_.take_change(); }
  // In text mode the cursor is shown and hidden for this long in turn.
  static constexpr int64_t TEXT_CURSOR_PHASE_US = VideoCard::TEXT_CURSOR_PHASE_US;

  // Speaker changes since the last call, oldest first (for the audio side).
  void take_speaker_events(std::vector<SpeakerEvent>& out) { speaker_.take_events(out); }
  // The finished tones that are kept (the newest config().tones_kept),
  // oldest first.
  std::vector<Tone> tone_log() { return speaker_.tone_log(); }
  // Called on the program's thread with every tone as it ends (the headless
  // machine writes its log from it).
  void set_tone_listener(std::function<void(const Tone&)> listener) {
    speaker_.set_tone_listener(std::move(listener));
  }

  // ---- kept games (game_keeper.h) ----
  GameKeeper& keeper() { return keeper_; }

  // ---- stopping ----
  // Makes the program's next call into the machine throw Stopped; also wakes
  // it from any wait.
  void request_stop();
  bool stop_requested() const { return stop_.load(); }

  // A hook run at each poll of the program (keyboard, mouse, ticks, retrace),
  // on the program's thread. The headless machine plays its script from it.
  void set_poll_hook(std::function<void(PollKind)> hook) { poll_hook_ = std::move(hook); }

  // Consecutive keyboard polls that found nothing, each after a mouse poll
  // (or any, without a mouse driver): the program is waiting for input.
  uint32_t empty_key_polls() const { return pacing_.empty_key_polls(); }
  // Consecutive keyboard polls that found nothing, whatever came between.
  uint32_t quiet_key_polls() const { return pacing_.quiet_key_polls(); }

  // ---- used by pc.h (program thread) ----
  void api_set_mode(int mode);
  void api_set_cursor(int column, int row);
  void api_get_cursor(int& column, int& row);
  void api_teletype(uint8_t ch, uint8_t colour);
  void api_set_palette_register(int reg, int value);
  void api_set_dac_register(int reg, int r, int g, int b);
  void api_poke(uint16_t segment, uint16_t offset, uint8_t value);
  uint8_t api_peek(uint16_t segment, uint16_t offset);
  void api_port_out(uint16_t port, uint8_t value);
  uint8_t api_port_in(uint16_t port);
  uint32_t api_read_ticks();
  uint32_t api_read_ticks_in_turn();
  void api_host_turn() { pacing_.before_poll(); }
  void api_idle_until_tick(uint32_t tick, bool then_retrace);
  bool api_console_input(uint8_t& ch);
  int api_mouse_reset();
  void api_mouse_show();
  void api_mouse_hide();
  void api_mouse_drop_presses();
  int api_mouse_state(int& x, int& y);
  uint32_t api_far_free();
  uint8_t* api_far_alloc(uint32_t bytes);
  bool api_games_kept() const { return keeper_.keeping(); }
  void api_keep_game(const char* text, size_t size);
  bool api_game_to_resume(const char*& text, size_t& size, int& number) const {
    return keeper_.resume_game(text, size, number);
  }
  void api_resume_refused(const char* why);
  void api_resume_taken() { keeper_.forget_resume_game(); }

  // Timing of the display's refresh (60 Hz graphics, 70 Hz text).
  int64_t frame_period_us() const { return video_.frame_period_us(); }
  bool in_retrace(int64_t t_us) const { return video_.in_retrace(t_us); }
  int64_t next_retrace_edge(int64_t t_us) const { return video_.next_retrace_edge(t_us); }

 private:
  // Every poll passes here: it runs the face's hook and paces the loop.
  void poll_point(PollKind kind);
  void check_stop() {
    if (stop_.load(std::memory_order_relaxed)) throw Stopped{};
  }

  MachineConfig config_;
  SingleThreadHost host_;
  std::atomic<bool> stop_{false};
  Clock clock_;
  InputSignal input_;
  VideoCard video_{clock_};
  TimerSpeaker speaker_{clock_};
  Keyboard keyboard_;
  Mouse mouse_;
  FarMemory far_memory_;
  GameKeeper keeper_;
  Pacing pacing_{clock_, video_, input_, stop_};
  std::function<void(PollKind)> poll_hook_;
  bool in_hook_ = false;
};

// The one machine of the process.
Machine& machine();

// Runs the program's entry function on the current thread and returns its
// exit status; Stopped and ProgramExit end it here.
int run_program(int (*entry)());

} // namespace pc
