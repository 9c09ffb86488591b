// Where the picture goes in the window: every mode fills a 4:3 rectangle, as
// a monitor of the time showed it, centred with black bars around it.
#pragma once

namespace pc {

struct ViewRect {
  int x, y, w, h;
};

// The largest 4:3 rectangle centred in a window of the given size.
ViewRect fit_picture(int window_w, int window_h);

// Maps a window position to a pixel of a mode of mode_w x mode_h pixels
// shown in `view`; positions outside the picture are clamped to its edge.
void window_to_mode(int wx, int wy, const ViewRect& view, int mode_w, int mode_h, int& x, int& y);

// The window's size and place at the start, on a screen whose usable area
// (without panels) is `usable`, leaving `title_h` above the window for a
// window manager's title bar. --scale N (scale > 0) gives N times 640 x 480,
// or the largest whole factor that fits (at least 1); no scale gives
// 960 x 720, or the largest 4:3 size that fits (at least 320 x 240). The
// window is centred in the area, its title bar never above it.
struct StartPlace {
  ViewRect rect;  // the window's inside; x, y are where its frame goes
  int scale;      // the factor used (0 without --scale)
};
StartPlace start_place(int scale, const ViewRect& usable, int title_h);

} // namespace pc

#include <cstdint>
#include <vector>

#include "platform/machine.h"

namespace pc {

// Channel positions of a 32-bit pixel of the window.
struct PixelLayout {
  int red_shift = 16, green_shift = 8, blue_shift = 0;
  // Bits set in every pixel, the black bars' included: a full alpha channel
  // for a picture that keeps one (a canvas's RGBA).
  uint32_t opaque = 0;
};

// Draws the machine's frames on the processor into a 32-bit picture of the
// window's size: the 4:3 view of fit_picture with black bars, each mode pixel
// enlarged by whole factors to at least the view's size and the result
// reduced linearly to the view, so pixels stay crisp and the rows of the
// 200-line mode even. Only the part that changed since the previous frame
// is drawn again.
class SoftwareScaler {
 public:
  // Draws `frame` into `out` (out_w x out_h pixels, `pitch` pixels a row)
  // and returns the rectangle of `out` that changed (w = 0: nothing did).
  ViewRect draw(const Frame& frame, uint32_t* out, int out_w, int out_h, int pitch, const PixelLayout& layout);
  // Makes the next draw redraw the whole picture (the window's pixels were
  // lost, or the picture moved to another buffer).
  void invalidate() { valid_ = false; }

 private:
  // One output column or row: the source pixel it starts from and the
  // weight (0 to 256) of the next one.
  struct Tap {
    uint16_t first;
    uint16_t weight;
  };
  static void build_taps(std::vector<Tap>& taps, int source, int view);
  uint32_t colour(const Frame& frame, int index) const;

  bool valid_ = false;
  int out_w_ = 0, out_h_ = 0, pitch_ = 0;
  ViewRect view_{0, 0, 0, 0};
  int mode_ = Frame::MODE_NONE, src_w_ = 0, src_h_ = 0;
  uint32_t rgb_[16] = {};
  PixelLayout layout_;
  std::vector<uint8_t> last_;  // the frame drawn last
  std::vector<Tap> columns_, rows_;
  std::vector<uint32_t> line_a_, line_b_;  // two source rows, enlarged across
};

} // namespace pc
