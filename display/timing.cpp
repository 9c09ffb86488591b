// Tick and frame waits, and the one-off test for a retrace signal.
#include "display/devices.h"

#include "platform/pc.h"

Devices devices;

namespace {

constexpr uint16_t INPUT_STATUS = 0x3DA;
constexpr uint8_t RETRACE_BIT = 0x08;

bool in_retrace() { return (pc::port_in(INPUT_STATUS) & RETRACE_BIT) != 0; }

} // namespace

Ticks read_ticks() { return Ticks(pc::read_ticks()); }

void idle_until_tick(Ticks t, bool then_retrace) { pc::idle_until_tick(uint32_t(t), then_retrace); }

void wait_ticks(int16_t n) {
  const Ticks start = read_ticks();
  if (n <= 0) return;
  // The difference stays right even if the count ever passed its sign bit.
  while (Ticks(uint32_t(read_ticks()) - uint32_t(start)) < n) {
  }
}

void detect_retrace() {
  const Ticks limit = read_ticks() + 3;
  const bool first = in_retrace();
  for (;;) {
    if (read_ticks() >= limit) {
      devices.retrace_available = 0;
      return;
    }
    if (in_retrace() != first) return;
  }
}

void wait_retrace() {
  if (!devices.retrace_available) return;
  while (in_retrace()) {
  }
  while (!in_retrace()) {
  }
}

void wait_frames(int16_t n) {
  if (devices.retrace_available) {
    for (int16_t i = 0; i < n; ++i) wait_retrace();
  } else {
    wait_ticks(int16_t(n >> 1)); // a frame counts half a tick: n = 1 waits nothing
  }
}
