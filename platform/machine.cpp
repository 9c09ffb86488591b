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
// a computation mistaken for such a loop loses little.
constexpr int64_t INPUT_REST_US = 2'000;
// In a browser page, where input ends a rest at once.
constexpr int64_t WEB_INPUT_REST_US = 60'000;
// How far an input poll moves the script clock.
constexpr int64_t SCRIPT_INPUT_STEP_US = 100;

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
    tones_.clear();
    tones_.reserve(4096);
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

  far_free_ = config.free_far_memory;
  for (auto& b : far_blocks_) b.clear();
  far_block_count_ = 0;

  activity_ = false;
  tight_polls_ = 0;
  last_poll_real_ns_ = 0;
  script_next_poll_us_ = 0;
  last_poll_kind_ = PollKind::Keyboard;
  empty_key_polls_ = quiet_key_polls_ = 0;
  mouse_polled_ = false;
  poll_hook_ = nullptr;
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
// On the script clock time moves only at polls, by what the poll waits for:
// a status read jumps to the next edge of the retrace signal, an input poll
// moves on a tenth of a millisecond, and after a tick read the next poll
// comes no earlier than the next tick. So waits take no real time, a search
// with a time budget still ends, and a run depends only on the program's own
// sequence of calls.
//
// On the real clock a poll that follows the previous one closely, with no
// change of the screen in between, belongs to a loop that only waits; after
// a few such polls the machine sleeps until that moment instead of spinning.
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
    int64_t now = std::max(now_us(), script_next_poll_us_);
    if (kind == PollKind::Ticks) {
      // A tick read between status reads (a loop that times the retrace
      // signal) lets only a moment pass.
      script_next_poll_us_ = last_poll_kind_ == PollKind::Retrace ? now + SCRIPT_INPUT_STEP_US
                                                                  : next_tick_edge(now);
    } else {
      now = wake_time(kind, now, SCRIPT_INPUT_STEP_US);
      script_next_poll_us_ = now;
    }
    last_poll_kind_ = kind;
    virtual_us_.store(now, std::memory_order_relaxed);
    return;
  }
  int64_t now = host_ns();
  bool tight = !activity_ && now - last_poll_real_ns_ < TIGHT_GAP_NS;
  last_poll_real_ns_ = now;
  activity_ = false;
  tight_polls_ = tight ? tight_polls_ + 1 : 0;
  if (tight_polls_ >= TIGHT_POLLS_BEFORE_REST) rest(kind);
}

int64_t Machine::wake_time(PollKind kind, int64_t now, int64_t input_step) const {
  if (kind == PollKind::Retrace) return next_retrace_edge(now);
  return std::min(next_tick_edge(now), now + input_step);
}

// Sleeps until the loop's next moment of change, or until input arrives.
void Machine::rest(PollKind kind) {
  int64_t wake = wake_time(kind, now_us(), INPUT_REST_US);
#ifdef __EMSCRIPTEN__
  // In a page the rest is the page's turn. Input that arrives ends it early,
  // so an input poll may rest up to the next tick.
  wake = wake_time(kind, now_us(), WEB_INPUT_REST_US);
  if (!input_event_) web::rest(double(wake - now_us()) / 1000.0, kind == PollKind::Retrace);
  input_event_ = false;
  last_poll_real_ns_ = host_ns();
#else
  std::unique_lock lock(input_mutex_);
  auto deadline = std::chrono::steady_clock::time_point(
      std::chrono::nanoseconds(start_ns_ + wake * 1000));
  input_cv_.wait_until(lock, deadline,
                       [&] { return input_event_ || stop_.load(std::memory_order_relaxed); });
  input_event_ = false;
  lock.unlock();
  last_poll_real_ns_ = host_ns();
#endif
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
  return 0xFFFF;
}

void Machine::api_mouse_show() {
  check_stop();
  if (!mouse_driver_) return;
  // A show beyond the hides has no effect.
  if (mouse_hide_count_.load() > 0) mouse_hide_count_.fetch_sub(1);
}

void Machine::api_mouse_hide() {
  check_stop();
  if (!mouse_driver_) return;
  mouse_hide_count_.fetch_add(1);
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
  return mouse_buttons_.load() & 3;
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
