/*
 * Fits a 4:3 picture into the window and turns window positions back into mode pixels.
 */
#include "platform/sdl/view.h"

#include <algorithm>

namespace pc {

ViewRect fit_picture(int window_w, int window_h) {
  window_w = std::max(window_w, 1);
  window_h = std::max(window_h, 1);
  // In a 1280 x 720 window full width would need 960 rows, so the height rules: 960 x 720,
  // starting at x 160.
  int w = window_w, h = window_w * 3 / 4;
  if (h > window_h) {
    h = window_h;
    w = window_h * 4 / 3;
  }
  return {(window_w - w) / 2, (window_h - h) / 2, w, h};
}

void window_to_mode(int wx, int wy, const ViewRect& view, int mode_w, int mode_h, int& x, int& y) {
  // floor((w - left) * mode_w / view_w) keeps every mode pixel the same share.
  long long fx = (long long)(wx - view.x) * mode_w;
  long long fy = (long long)(wy - view.y) * mode_h;
  x = int(fx >= 0 ? fx / std::max(view.w, 1) : -1);
  y = int(fy >= 0 ? fy / std::max(view.h, 1) : -1);
  x = std::clamp(x, 0, mode_w - 1);
  y = std::clamp(y, 0, mode_h - 1);
}

} // namespace pc
