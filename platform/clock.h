// The machine's clock: the host's monotonic clock, or virtual time that moves
// only when the pacing sets it (the script clock of the tests).
#pragma once

#include <atomic>
#include <cstdint>

namespace pc {

enum class ClockKind {
  Real,   // the host's monotonic clock
  Script  // virtual time: it moves only by the program's own calls and waits
};

class Clock {
 public:
  void reset(ClockKind kind);
  ClockKind kind() const { return kind_; }

  int64_t now_us() const;      // microseconds since reset
  double now_ticks() const;    // the same in timer ticks
  // Moves the script clock (program thread).
  void set_script_us(int64_t t_us) { virtual_us_.store(t_us, std::memory_order_relaxed); }
  // The host's monotonic clock at reset, in nanoseconds.
  int64_t start_ns() const { return start_ns_; }

  static int64_t host_ns();
  // The first microsecond at which the tick count exceeds the one at t_us.
  static int64_t next_tick_edge(int64_t t_us);
  // The first microsecond at which the tick count is `tick`.
  static int64_t tick_start(uint32_t tick);

 private:
  ClockKind kind_ = ClockKind::Real;
  int64_t start_ns_ = 0;
  std::atomic<int64_t> virtual_us_{0};
};

} // namespace pc
