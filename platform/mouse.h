// The mouse driver: the pointer's hide count, and position and buttons as
// the front end reports them (any thread; atomics).
#pragma once

#include <atomic>
#include <cstdint>

namespace pc {

class Mouse {
 public:
  // A press that no button read has reported is kept this long, then
  // dropped: 15 frames of the 60 Hz modes. The longest gap between two reads
  // of a loop that waits for a click is the move entry's blink of the
  // destinations: 8 frames (133 ms) with a retrace signal, at most 3 ticks
  // (165 ms) without one. A click made while the program did not look at
  // the mouse (thinking, a page that waits for a key) is not carried into
  // a read long after.
  static constexpr int64_t PRESS_KEPT_US = 250'000;

  void reset(bool installed);
  bool installed() const { return installed_; }

  // ---- the front end (any thread); `now_us`: the machine's clock ----
  void set(int x, int y, int buttons, int64_t now_us);
  int x() const { return x_.load(); }
  int y() const { return y_.load(); }
  int buttons_held() const { return buttons_.load(); }
  bool pointer_visible() const { return installed_ && hide_count_.load() <= 0; }

  // ---- the driver's functions (program thread) ----
  // Function 0: 0 when no driver is installed, 0xFFFF otherwise.
  int driver_reset();
  // Functions 1 and 2; true when the pointer's visibility changed.
  bool show();
  bool hide();
  // Function 3: the buttons, the position clamped to a width x height mode.
  int state(int& x, int& y, int width, int height, int64_t now_us);
  // Forgets the presses no read has reported yet (the program turns the
  // mouse off or on: what was clicked meanwhile was not meant for it).
  void drop_presses();

 private:
  static constexpr int64_t NO_PRESS = -1;

  bool installed_ = true;
  std::atomic<int> hide_count_{1};
  std::atomic<int> x_{0}, y_{0}, buttons_{0};
  // When each button (left, right) was last pressed, while no button read
  // has reported that press yet; NO_PRESS otherwise. A press stays visible
  // until one read has reported it, so a click between two reads is not
  // lost, but only for PRESS_KEPT_US.
  std::atomic<int64_t> pressed_at_[2] = {NO_PRESS, NO_PRESS};
};

} // namespace pc
