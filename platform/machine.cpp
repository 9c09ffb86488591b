// The machine's clock, input queues, mouse driver, far memory, pacing and
// the program runner. Video lives in video.cpp, the speaker in speaker.cpp.
#include "platform/machine.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "platform/pc.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/host.h"
#endif

namespace pc {

namespace {

int64_t host_ns() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// A poll that follows the previous one within this many nanoseconds, with no
// change of the screen in between, is part of a loop that only waits.
constexpr int64_t TIGHT_GAP_NS = 10'000;
// Polls of such a loop before the machine lets the processor rest.
constexpr uint32_t TIGHT_POLLS_BEFORE_REST = 16;
// Longest rest of a loop that polls input or the tick count: short, so that
// a computation mistaken for such a loop loses little. In a browser page,
// where input ends a rest at once, it may last up to the next tick.
#ifdef __EMSCRIPTEN__
constexpr int64_t INPUT_REST_US = 60'000;
#else
constexpr int64_t INPUT_REST_US = 2'000;
#endif
// How far an input poll moves the script clock.
constexpr int64_t SCRIPT_INPUT_STEP_US = 100;
// How far a tick or status read moves it when the loop may see a change at
// once.
constexpr int64_t SCRIPT_MOMENT_US = 1;

Machine the_machine;

} // namespace

Machine& machine() { return the_machine; }

void Machine::reset(const MachineConfig& config) {
  config_ = config;
  start_ns_ = host_ns();
  virtual_us_.store(0);
  stop_.store(false);

  for (auto& b : cga_mem_) b.store(0, std::memory_order_relaxed);
  for (auto& p : vga_planes_)
    for (auto& b : p) b.store(0, std::memory_order_relaxed);
  seq_index_ = gc_index_ = 0;
  map_mask_ = 0x0F;
  set_reset_ = enable_set_reset_ = read_map_ = 0;

  pit_command_ = 0;
  pit_low_next_ = true;
  pit_divisor_ = 0;
  pit_latch_low_ = 0;
  port61_ = 0;
  speaker_hz_ = 0;
  {
    std::lock_guard lock(speaker_mutex_);
    speaker_events_.clear();
    speaker_events_.reserve(4096);
    tones_.assign(config.tones_kept, Tone{});
    tone_next_ = tones_logged_ = 0;
  }
  {
    std::lock_guard lock(input_mutex_);
    key_queue_.clear();
    key_queue_.reserve(1024);
    key_head_ = 0;
    input_event_ = false;
  }
  mouse_driver_ = config.mouse_installed;
  mouse_hide_count_.store(1);
  mouse_x_.store(0);
  mouse_y_.store(0);
  mouse_buttons_.store(0);
  mouse_pressed_.store(0);

  far_free_ = config.free_far_memory;
  for (auto& b : far_blocks_) b.clear();
  far_block_count_ = 0;

  activity_ = false;
  tight_polls_ = 0;
  last_poll_real_ns_ = 0;
  script_tick_edge_us_ = script_status_edge_us_ = script_input_edge_us_ = 0;
  status_read_ = last_status_bit_ = false;
  last_status_edges_ = 0;
  empty_key_polls_ = quiet_key_polls_ = 0;
  mouse_polled_ = false;
  poll_hook_ = nullptr;
  tone_listener_ = nullptr;
  change_listener_ = nullptr;
  change_signalled_.store(false);
  in_hook_ = false;

  api_set_mode(MODE_TEXT);
}

// ---- clock ------------------------------------------------------------------

int64_t Machine::now_us() {
  if (config_.clock == ClockKind::Script) return virtual_us_.load(std::memory_order_relaxed);
  return (host_ns() - start_ns_) / 1000;
}

double Machine::now_ticks() { return double(now_us()) * 1e-6 * TICKS_PER_SECOND; }

uint32_t Machine::api_read_ticks() {
  poll_point(PollKind::Ticks);
  return uint32_t(now_ticks());
}

namespace {
// The first microsecond at which the tick count exceeds the one at t.
int64_t next_tick_edge(int64_t t_us) {
  const double us_per_tick = 1e6 / TICKS_PER_SECOND;
  double next = std::floor(double(t_us) / us_per_tick + 1.0) * us_per_tick;
  return int64_t(std::ceil(next));
}
} // namespace

// ---- pacing -----------------------------------------------------------------

void Machine::check_stop() {
  if (stop_.load(std::memory_order_relaxed)) throw Stopped{};
}

// Every poll passes here: it runs the front end's hook and paces the loop.
//
// On the script clock time moves only at polls, by what the poll waits for.
// A loop that reads only the tick count sees nothing new before the next
// tick, and one that reads only the status register nothing before the next
// edge of the retrace signal, so such a read goes straight to that moment;
// an input poll moves on a tenth of a millisecond. Anything the program shows
// or sounds in between ends the loop: the next read then comes at once, so a
// tone or a frame wait that starts after a tick read lasts what it should.
// Waits take no real time, a search with a time budget still ends, and a run
// depends only on the program's own sequence of calls.
//
// On the real clock a poll that follows the previous one closely, with no
// change of the screen in between, belongs to a loop that only waits; after
// a few such polls the machine sleeps until that loop could see something
// new, instead of spinning.
void Machine::poll_point(PollKind kind) {
  check_stop();
#ifdef __EMSCRIPTEN__
  web::yield_if_due();
#endif
  if (poll_hook_ && !in_hook_) {
    in_hook_ = true;
    poll_hook_(kind);
    in_hook_ = false;
    check_stop();
  }
  if (config_.clock == ClockKind::Script) {
    advance_script_clock(kind);
    return;
  }
  int64_t now = host_ns();
  bool tight = !activity_ && now - last_poll_real_ns_ < TIGHT_GAP_NS;
  last_poll_real_ns_ = now;
  activity_ = false;
  tight_polls_ = tight ? tight_polls_ + 1 : 0;
  if (tight_polls_ >= TIGHT_POLLS_BEFORE_REST) rest(kind);
}

void Machine::advance_script_clock(PollKind kind) {
  if (activity_) {
    script_tick_edge_us_ = script_status_edge_us_ = 0;
    activity_ = false;
  }
  int64_t now = now_us();
  switch (kind) {
    case PollKind::Ticks:
      now = std::max(now + SCRIPT_MOMENT_US, script_tick_edge_us_);
      script_tick_edge_us_ = script_input_edge_us_ = next_tick_edge(now);
      break;
    case PollKind::Retrace:
      now = std::max(now + SCRIPT_MOMENT_US, script_status_edge_us_);
      script_status_edge_us_ = next_retrace_edge(now);
      // A tick read between status reads (a loop that times the retrace
      // signal) lets only a moment pass.
      script_tick_edge_us_ = script_input_edge_us_ = 0;
      break;
    case PollKind::Keyboard:
    case PollKind::Mouse:
      // After a tick read the next input poll comes at the next tick, so a
      // loop of input polls and tick reads (a screen that waits, the search
      // between its root moves) moves on a tick a round.
      now = std::max(now, script_input_edge_us_);
      script_input_edge_us_ = 0;
      now = std::min(next_tick_edge(now), now + SCRIPT_INPUT_STEP_US);
      break;
  }
  virtual_us_.store(now, std::memory_order_relaxed);
}

// Sleeps until the polling loop could see something new, or until input
// arrives. A status read rests until the bit differs from what the last read
// reported (not at all if it already does), so no change that the loop waits
// for is hidden; other polls rest to the next tick or for a short while.
void Machine::rest(PollKind kind) {
  int64_t now = now_us();
  int64_t wake;
  if (kind == PollKind::Retrace) {
    if (retrace_change_to_see(now)) return;
    wake = next_retrace_edge(now);
  } else {
    wake = std::min(next_tick_edge(now), now + INPUT_REST_US);
  }
  sleep_until_input(wake, kind == PollKind::Retrace);
  last_poll_real_ns_ = host_ns();
}

// The one place where the program's thread sleeps while it waits.
void Machine::sleep_until_input(int64_t wake_us, bool for_retrace) {
#ifdef __EMSCRIPTEN__
  // In a page the rest is the page's turn; input that arrives ends it early.
  if (!input_event_) web::rest(double(wake_us - now_us()) / 1000.0, for_retrace);
  input_event_ = false;
#else
  (void)for_retrace;
  std::unique_lock lock(input_mutex_);
  auto deadline = std::chrono::steady_clock::time_point(std::chrono::nanoseconds(start_ns_ + wake_us * 1000));
  input_cv_.wait_until(lock, deadline, [&] { return input_event_ || stop_.load(std::memory_order_relaxed); });
  input_event_ = false;
#endif
}

// ---- the retrace bit as the program reads it ----------------------------------

// Edges of the retrace signal (starts and ends) after time 0 up to t_us, in
// the current mode.
int64_t Machine::retrace_edges_until(int64_t t_us) const {
  const int64_t period = frame_period_us();
  return 2 * (t_us / period) + (t_us % period >= period / 20 ? 1 : 0);
}

// True when a read at t_us would report something other than the last read.
bool Machine::retrace_change_to_see(int64_t t_us) const {
  if (!config_.has_retrace) return false;  // the bit never changes
  if (!status_read_) return true;
  return in_retrace(t_us) != last_status_bit_ || retrace_edges_until(t_us) - last_status_edges_ >= 2;
}

// A read reports the signal as it is, except that a whole retrace (or a
// whole gap between two) that passed since the previous read, while the
// program was held up, is reported once: a loop that polls the bit sees
// every change, however late its reads come.
bool Machine::read_retrace_bit(int64_t t_us) {
  if (!config_.has_retrace) return false;
  bool bit = in_retrace(t_us);
  const int64_t edges = retrace_edges_until(t_us);
  if (status_read_ && bit == last_status_bit_ && edges - last_status_edges_ >= 2) bit = !bit;
  status_read_ = true;
  last_status_bit_ = bit;
  last_status_edges_ = edges;
  return bit;
}

// ---- keyboard ---------------------------------------------------------------

void Machine::push_key(uint8_t ch, uint8_t scan) {
  {
    std::lock_guard lock(input_mutex_);
    // Drop what has been read, so the queue stays small.
    if (key_head_ > 0 && key_head_ == key_queue_.size()) {
      key_queue_.clear();
      key_head_ = 0;
    }
    key_queue_.push_back(ch);
    if (ch == 0) key_queue_.push_back(scan);
    input_event_ = true;
  }
  input_cv_.notify_all();
}

size_t Machine::keys_waiting() {
  std::lock_guard lock(input_mutex_);
  return key_queue_.size() - key_head_;
}

bool Machine::api_console_input(uint8_t& ch) {
  poll_point(PollKind::Keyboard);
  std::lock_guard lock(input_mutex_);
  if (key_head_ >= key_queue_.size()) {
    // A wait loop polls the mouse between its keyboard polls; the search's
    // poll between root moves does not.
    if (mouse_polled_ || !mouse_driver_) ++empty_key_polls_;
    ++quiet_key_polls_;
    mouse_polled_ = false;
    return false;
  }
  ch = key_queue_[key_head_++];
  empty_key_polls_ = quiet_key_polls_ = 0;
  activity_ = true;
  return true;
}

// ---- mouse driver -----------------------------------------------------------

void Machine::set_mouse(int x, int y, int buttons) {
  mouse_x_.store(x);
  mouse_y_.store(y);
  // The press is latched before the buttons change, so a read in between
  // reports it at most once more than the buttons alone would.
  const int pressed = buttons & ~mouse_buttons_.load() & 3;
  if (pressed) mouse_pressed_.fetch_or(pressed);
  mouse_buttons_.store(buttons);
  {
    std::lock_guard lock(input_mutex_);
    input_event_ = true;
  }
  input_cv_.notify_all();
}

void Machine::set_mouse_position(int x, int y) { set_mouse(x, y, mouse_buttons_.load()); }
void Machine::set_mouse_buttons(int buttons) {
  set_mouse(mouse_x_.load(), mouse_y_.load(), buttons);
}

int Machine::api_mouse_reset() {
  check_stop();
  if (!mouse_driver_) return 0;
  mouse_hide_count_.store(1);
  mouse_pressed_.store(0);  // a reset driver starts with no presses counted
  return 0xFFFF;
}

void Machine::api_mouse_show() {
  check_stop();
  if (!mouse_driver_) return;
  // A show beyond the hides has no effect.
  if (mouse_hide_count_.load() > 0 && mouse_hide_count_.fetch_sub(1) == 1) signal_change();
}

void Machine::api_mouse_hide() {
  check_stop();
  if (!mouse_driver_) return;
  if (mouse_hide_count_.fetch_add(1) == 0) signal_change();
}

int Machine::api_mouse_state(int& x, int& y) {
  poll_point(PollKind::Mouse);
  mouse_polled_ = true;
  if (!mouse_driver_) {
    x = y = 0;
    return 0;
  }
  int w, h;
  mode_size(w, h);
  x = std::clamp(mouse_x_.load(), 0, w - 1);
  y = std::clamp(mouse_y_.load(), 0, h - 1);
  // A latched press shows once even if the button is already up again; a
  // held button shows as long as it is held.
  return (mouse_buttons_.load() | mouse_pressed_.exchange(0)) & 3;
}

// ---- far memory ---------------------------------------------------------------

uint32_t Machine::api_far_free() {
  check_stop();
  return far_free_;
}

uint8_t* Machine::api_far_alloc(uint32_t bytes) {
  check_stop();
  if (bytes > far_free_ || far_block_count_ >= int(std::size(far_blocks_))) return nullptr;
  far_free_ -= bytes;
  auto& block = far_blocks_[far_block_count_++];
  block.assign(bytes, 0);
  return block.data();
}

// ---- stopping -------------------------------------------------------------------

void Machine::request_stop() {
  {
    std::lock_guard lock(input_mutex_);
    stop_.store(true);
    input_event_ = true;
  }
  input_cv_.notify_all();
}

int run_program(int (*entry)()) {
  try {
    return entry();
  } catch (const ProgramExit& e) {
    return e.status;
  } catch (const Stopped&) {
    return 0;
  }
}

} // namespace pc
