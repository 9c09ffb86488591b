/*
 * Time is counted in whole microseconds since reset, from the steady clock or the stored script
 * value, and ticks are derived from it.
 */
#include "platform/clock.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/pc.h"

namespace pc {

int64_t Clock::host_ns() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void Clock::reset(ClockKind kind) {
  kind_ = kind;
  start_ns_ = host_ns();
  virtual_us_.store(0);
}

int64_t Clock::now_us() const {
  if (kind_ == ClockKind::Script) return virtual_us_.load(std::memory_order_relaxed);
  return (host_ns() - start_ns_) / 1000;
}

double Clock::now_ticks() const { return double(now_us()) * 1e-6 * TICKS_PER_SECOND; }

int64_t Clock::next_tick_edge(int64_t t_us) {
  const double us_per_tick = 1e6 / TICKS_PER_SECOND;
  // Adding one before the floor makes an exact edge yield the next: were a tick 100 us long, 250
  // would give 300 and 300 would give 400.
  double next = std::floor(double(t_us) / us_per_tick + 1.0) * us_per_tick;
  return int64_t(std::ceil(next));
}

// Found with now_ticks' own arithmetic, so that a read at that moment gives
// the tick, not the one before.
int64_t Clock::tick_start(uint32_t tick) {
  // Starts a little below the estimate, but not below 0, so that the loop can step up to the first
  // match.
  int64_t t = std::max<int64_t>(0, int64_t(double(tick) * 1e6 / TICKS_PER_SECOND) - 2);
  while (uint32_t(double(t) * 1e-6 * TICKS_PER_SECOND) < tick) ++t;
  return t;
}

} // namespace pc
