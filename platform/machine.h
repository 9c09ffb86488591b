// The emulated PC itself: its state, its clock and the side that front ends
// see. The program reaches it only through pc.h; a front end (the SDL window
// or the headless machine) configures it, feeds it input, shows its video
// memory and plays or logs its speaker.
//
// Threads: the program runs on one thread and is the only writer of video
// memory, registers and the speaker; a front end may read those from another
// thread at any time (they are atomics) and delivers input through the
// thread-safe queue and mouse state below.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace pc {

enum class ClockKind {
  Real,   // the host's monotonic clock
  Script  // virtual time: it moves only by the program's own calls and waits
};

struct MachineConfig {
  ClockKind clock = ClockKind::Real;
  uint32_t free_far_memory = 512 * 1024; // bytes that far_free() reports
  bool mouse_installed = true;
  bool has_retrace = true; // a display with a vertical retrace signal
  // Finished tones the machine keeps for tone_log(), newest ones only; 0
  // keeps none (a window that only plays them).
  uint32_t tones_kept = 4096;
};

// What a poll asked for; used to tell an idle loop from real work.
enum class PollKind { Keyboard, Mouse, Ticks, Retrace };

// The program was stopped from outside (window closed, script finished).
struct Stopped {};
// The program asked to end (pc::exit_program).
struct ProgramExit {
  int status;
};

// A picture of the screen in colour indices, as the current mode shows it:
// 640 x 480 (mode 0x12), 640 x 200 (mode 6) or 640 x 400 (text, 8 x 16 cells).
struct Frame {
  int width = 0;
  int height = 0;
  int mode = MODE_NONE;
  std::vector<uint8_t> pixels;  // width x height colour indices
  uint32_t rgb[16] = {};        // colour index -> 0xRRGGBB as displayed
  static constexpr int MODE_NONE = -1;
};

// One change of the speaker: from `time_us` on it sounds at `hz` (0 = silent).
struct SpeakerEvent {
  int64_t time_us;
  double hz;
};

// One tone as the headless machine logs it, in (fractional) timer ticks.
struct Tone {
  double start_tick;
  double end_tick;
  double hz;
};

class Machine {
 public:
  // Starts a fresh machine: text mode 3, empty queues, clock at 0.
  void reset(const MachineConfig& config);
  const MachineConfig& config() const { return config_; }

  // ---- clock ----
  int64_t now_us();                 // microseconds since reset
  double now_ticks();               // the same in timer ticks
  ClockKind clock_kind() const { return config_.clock; }

  // ---- input from the front end (any thread) ----
  void push_key(uint8_t ch, uint8_t scan); // ch 0 = extended key with `scan`
  void set_mouse(int x, int y, int buttons);
  void set_mouse_position(int x, int y);
  void set_mouse_buttons(int buttons);
  size_t keys_waiting();
  int mouse_buttons_held() const { return mouse_buttons_.load(); }

  // ---- what the front end shows (any thread) ----
  Frame frame(bool with_text_cursor = false);
  void frame_into(Frame& out, bool with_text_cursor);
  // Text mode: the 80 x 25 characters, rows joined by '\n'.
  std::vector<uint8_t> text_screen();
  int mode() const { return mode_.load(std::memory_order_relaxed); }
  // Counts every change of what the screen shows, so a front end can skip
  // redrawing an unchanged picture.
  uint64_t video_generation() const { return video_generation_.load(std::memory_order_relaxed); }
  bool mouse_pointer_visible() const { return mouse_driver_ && mouse_hide_count_.load() <= 0; }
  // Pixel size of the current mode (what mouse positions are measured in).
  void mode_size(int& width, int& height) const;

  // Called on the program's thread when the picture or the mouse pointer
  // changes for the first time after the front end took the last change, so
  // a window can sleep until there is something new to show.
  void set_change_listener(std::function<void()> listener) { change_listener_ = std::move(listener); }
  // The front end is about to show the machine as it is now.
  void take_change() { change_signalled_.store(false); }
  // In text mode the cursor is shown and hidden for this long in turn.
  static constexpr int64_t TEXT_CURSOR_PHASE_US = 266'000;

  // Speaker changes since the last call, oldest first (for the audio side).
  void take_speaker_events(std::vector<SpeakerEvent>& out);
  // The finished tones that are kept (the newest config().tones_kept),
  // oldest first.
  std::vector<Tone> tone_log();
  // Called on the program's thread with every tone as it ends (the headless
  // machine writes its log from it).
  void set_tone_listener(std::function<void(const Tone&)> listener) { tone_listener_ = std::move(listener); }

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
  uint32_t empty_key_polls() const { return empty_key_polls_; }
  // Consecutive keyboard polls that found nothing, whatever came between.
  uint32_t quiet_key_polls() const { return quiet_key_polls_; }

  // ---- used by pc.h (program thread) ----
  void api_set_mode(int mode);
  void api_set_cursor(int row, int column);
  void api_get_cursor(int& row, int& column);
  void api_teletype(uint8_t ch, uint8_t colour);
  void api_set_palette_register(int reg, int value);
  void api_set_dac_register(int reg, int r, int g, int b);
  void api_poke(uint16_t segment, uint16_t offset, uint8_t value);
  uint8_t api_peek(uint16_t segment, uint16_t offset);
  void api_port_out(uint16_t port, uint8_t value);
  uint8_t api_port_in(uint16_t port);
  uint32_t api_read_ticks();
  bool api_console_input(uint8_t& ch);
  int api_mouse_reset();
  void api_mouse_show();
  void api_mouse_hide();
  int api_mouse_state(int& x, int& y);
  uint32_t api_far_free();
  uint8_t* api_far_alloc(uint32_t bytes);

  // Timing of the display's refresh (60 Hz graphics, 70 Hz text).
  int64_t frame_period_us() const;
  bool in_retrace(int64_t t_us) const;
  int64_t next_retrace_edge(int64_t t_us) const;

 private:
  static constexpr int TEXT_COLUMNS = 80;

  void poll_point(PollKind kind);
  void advance_script_clock(PollKind kind);
  void rest(PollKind kind);
  void sleep_until_input(int64_t wake_us, bool for_retrace);
  // The status bit as a read at t_us reports it (see api_port_in).
  bool read_retrace_bit(int64_t t_us);
  bool retrace_change_to_see(int64_t t_us) const;
  int64_t retrace_edges_until(int64_t t_us) const;
  void mark_video_change() {
    video_generation_.fetch_add(1, std::memory_order_relaxed);
    activity_ = true;
    signal_change();
  }
  void signal_change() {
    if (change_listener_ && !change_signalled_.exchange(true)) change_listener_();
  }
  // Marks a change only if a write since the last call altered video memory:
  // a program that redraws the same picture again and again changes nothing.
  void flush_video_change() {
    if (!memory_changed_) return;
    memory_changed_ = false;
    mark_video_change();
  }
  void check_stop();
  int text_rows() const;
  void clear_screen();
  void draw_glyph_cell(int row, int column, uint8_t ch, uint8_t colour);
  void scroll_up();
  void speaker_update();
  void log_tone(const Tone& tone);
  void vga_write(uint32_t offset, uint8_t value);
  uint8_t b800(uint32_t offset) const { return cga_mem_[offset & 0x7FFF].load(std::memory_order_relaxed); }
  void set_b800(uint32_t offset, uint8_t v) {
    auto& cell = cga_mem_[offset & 0x7FFF];
    if (cell.load(std::memory_order_relaxed) == v) return;
    cell.store(v, std::memory_order_relaxed);
    memory_changed_ = true;
  }
  uint8_t plane(int p, uint32_t offset) const {
    return vga_planes_[p][offset & 0xFFFF].load(std::memory_order_relaxed);
  }
  void set_plane(int p, uint32_t offset, uint8_t v) {
    auto& cell = vga_planes_[p][offset & 0xFFFF];
    if (cell.load(std::memory_order_relaxed) == v) return;
    cell.store(v, std::memory_order_relaxed);
    memory_changed_ = true;
  }
  uint32_t rgb_of_dac(int reg) const;

  MachineConfig config_;

  // clock
  int64_t start_ns_ = 0;
  std::atomic<int64_t> virtual_us_{0};

  // video
  std::atomic<int> mode_{3};
  std::atomic<uint8_t> cga_mem_[0x8000];
  std::atomic<uint8_t> vga_planes_[4][0x10000];
  std::atomic<uint8_t> palette_[16];
  std::atomic<uint8_t> dac_[256][3];
  std::atomic<int> cursor_row_{0};
  std::atomic<int> cursor_column_{0};
  std::atomic<uint64_t> video_generation_{0};
  std::atomic<bool> change_signalled_{false};
  std::function<void()> change_listener_;
  bool memory_changed_ = false;
  uint8_t seq_index_ = 0;
  uint8_t map_mask_ = 0x0F;
  uint8_t gc_index_ = 0;
  uint8_t set_reset_ = 0;
  uint8_t enable_set_reset_ = 0;
  uint8_t read_map_ = 0;

  // timer channel 2 and the speaker
  uint8_t pit_command_ = 0;
  bool pit_low_next_ = true;
  uint16_t pit_divisor_ = 0;
  uint16_t pit_latch_low_ = 0;
  uint8_t port61_ = 0;
  double speaker_hz_ = 0;
  std::mutex speaker_mutex_;
  std::vector<SpeakerEvent> speaker_events_;
  std::vector<Tone> tones_;  // a ring of config_.tones_kept entries
  size_t tone_next_ = 0;     // where the next finished tone goes
  size_t tones_logged_ = 0;  // entries in use
  double tone_start_tick_ = 0;
  std::function<void(const Tone&)> tone_listener_;

  // keyboard
  std::mutex input_mutex_;
  std::condition_variable input_cv_;
  std::vector<uint8_t> key_queue_;  // bytes as console input returns them
  size_t key_head_ = 0;
  bool input_event_ = false;

  // mouse
  bool mouse_driver_ = true;
  std::atomic<int> mouse_hide_count_{1};
  std::atomic<int> mouse_x_{0}, mouse_y_{0}, mouse_buttons_{0};
  // Buttons pressed since the last button read: a press stays visible until
  // one read has reported it, so a click between two reads is not lost.
  std::atomic<int> mouse_pressed_{0};

  // far memory
  uint32_t far_free_ = 0;
  std::vector<uint8_t> far_blocks_[4];
  int far_block_count_ = 0;

  // pacing and stopping
  std::atomic<bool> stop_{false};
  bool activity_ = false;
  uint32_t tight_polls_ = 0;
  int64_t last_poll_real_ns_ = 0;
  // Script clock: the moment before which a loop of tick reads, or of status
  // reads, could see nothing new (0 when the next read must come at once).
  int64_t script_tick_edge_us_ = 0;
  int64_t script_status_edge_us_ = 0;
  int64_t script_input_edge_us_ = 0;  // the next tick after a tick read
  // The status bit as the last read reported it.
  bool status_read_ = false;  // since reset or the last mode change
  bool last_status_bit_ = false;
  int64_t last_status_edges_ = 0;
  uint32_t empty_key_polls_ = 0;
  uint32_t quiet_key_polls_ = 0;
  bool mouse_polled_ = false;
  std::function<void(PollKind)> poll_hook_;
  bool in_hook_ = false;
};

// The one machine of the process.
Machine& machine();

// Runs the program's entry function on the current thread and returns its
// exit status; Stopped and ProgramExit end it here.
int run_program(int (*entry)());

} // namespace pc
