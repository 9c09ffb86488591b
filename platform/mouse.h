// The mouse driver: the pointer's hide count, and position and buttons as
// the front end reports them (any thread; atomics).
#pragma once

#include <atomic>

namespace pc {

class Mouse {
 public:
  void reset(bool installed);
  bool installed() const { return installed_; }

  // ---- the front end (any thread) ----
  void set(int x, int y, int buttons);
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
  int state(int& x, int& y, int width, int height);

 private:
  bool installed_ = true;
  std::atomic<int> hide_count_{1};
  std::atomic<int> x_{0}, y_{0}, buttons_{0};
  // Buttons pressed since the last button read: a press stays visible until
  // one read has reported it, so a click between two reads is not lost.
  std::atomic<int> pressed_{0};
};

} // namespace pc
