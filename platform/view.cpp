/*
 * Fits a 4:3 picture into a window, maps window points to mode pixels, and scales colour-index
 * frames into a 32-bit pixel buffer. The scaler keeps the last frame, its colours and the sampling
 * tables between draws. A new size, mode, palette or layout redraws everything; otherwise just the
 * box around the changed pixels is redrawn, so the buffer must still hold the previous draw.
 */
#include "platform/view.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace pc {

// Tries the full width first, then the full height if that is too tall: 1000 x 600 would need 750
// rows, so the picture is 800 x 600 at x = 100.
ViewRect fit_picture(int window_w, int window_h) {
  window_w = std::max(window_w, 1);
  window_h = std::max(window_h, 1);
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
  // Points on the bars around the picture land on the nearest edge pixel.
  x = std::clamp(x, 0, mode_w - 1);
  y = std::clamp(y, 0, mode_h - 1);
}

StartPlace start_place(int scale, const ViewRect& usable, int title_h) {
  const int room_w = usable.w, room_h = usable.h - title_h;
  StartPlace p{{0, 0, 960, 720}, scale};
  if (scale > 0) {
    // Cuts the wanted scale to the largest whole factor that fits, but not below 1: scale 3 in a
    // room of 1920 x 1050 becomes 1050 / 480 = 2, a picture of 1280 x 960.
    p.scale = std::max(1, std::min({scale, room_w / 640, room_h / 480}));
    p.rect.w = 640 * p.scale;
    p.rect.h = 480 * p.scale;
  } else if (p.rect.w > room_w || p.rect.h > room_h) {
    const ViewRect fit = fit_picture(room_w, room_h);
    p.rect.w = std::max(fit.w, 320);
    p.rect.h = std::max(fit.h, 240);
  }
  // The minimum sizes can exceed the room; such a window starts at the usable area's corner, not
  // left of it or above it.
  p.rect.x = usable.x + std::max(0, (usable.w - p.rect.w) / 2);
  p.rect.y = usable.y + std::max(0, (room_h - p.rect.h) / 2);
  return p;
}

} // namespace pc

namespace pc {

// Taps for `view` output pixels from `source` pixels: the source is enlarged
// by the smallest whole factor k that reaches the view, and each output
// pixel samples that enlargement linearly at its centre.
void SoftwareScaler::build_taps(std::vector<Tap>& taps, int source, int view) {
  const int k = std::max(1, (view + source - 1) / source);
  const int big = source * k;
  taps.resize(size_t(view));
  for (int i = 0; i < view; ++i) {
    // From 200 to 300 pixels, k = 2 and big = 400: output 1 has u = 1.5, halfway between enlarged
    // pixels 1 and 2, which belong to source pixels 0 and 1, so its tap is {0, 128}.
    const double u = (i + 0.5) * big / view - 0.5;
    const int e0 = std::clamp(int(std::floor(u)), 0, big - 1);
    const int e1 = std::min(e0 + 1, big - 1);
    const int frac = std::clamp(int(std::lround((u - std::floor(u)) * 256)), 0, 256);
    const int a = e0 / k, b = e1 / k;
    // Weight 0 means that one source pixel is enough. At the source's end b equals a, so a reader
    // that uses first + 1 only for a nonzero weight stays inside the source.
    taps[size_t(i)] = {uint16_t(a), uint16_t(b == a || u < 0 ? 0 : frac)};
  }
}

uint32_t SoftwareScaler::colour(const Frame& frame, int index) const {
  const uint32_t rgb = frame.rgb[index & 15];
  return ((rgb >> 16) & 255) << layout_.red_shift | ((rgb >> 8) & 255) << layout_.green_shift |
         (rgb & 255) << layout_.blue_shift | layout_.opaque;
}

namespace {
// Whether `n` pixels of two rows differ, eight at a time: the page's C
// library compares one byte at a step.
bool rows_differ(const uint8_t* a, const uint8_t* b, int n) {
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t x, y;
    std::memcpy(&x, a + i, 8);
    std::memcpy(&y, b + i, 8);
    if (x != y) return true;
  }
  for (; i < n; ++i)
    if (a[i] != b[i]) return true;
  return false;
}

// The weight wb runs from 0 to 256. Two channels share a multiplication, as each product fits its
// 16 bits: 255 against 0 with wb = 64 gives 255 * 192 / 256 = 191.
uint32_t blend(uint32_t a, uint32_t b, uint32_t wb) {
  if (wb == 0 || a == b) return a;
  const uint32_t wa = 256 - wb;
  const uint32_t rb = (((a & 0xFF00FF) * wa + (b & 0xFF00FF) * wb) >> 8) & 0xFF00FF;
  const uint32_t g = (((a & 0x00FF00) * wa + (b & 0x00FF00) * wb) >> 8) & 0x00FF00;
  const uint32_t hi = (((a >> 24) * wa + (b >> 24) * wb) >> 8) << 24;
  return hi | rb | g;
}
} // namespace

ViewRect SoftwareScaler::draw(const Frame& frame, uint32_t* out, int out_w, int out_h, int pitch,
                              const PixelLayout& layout) {
  if (frame.width <= 0 || frame.height <= 0 || out_w <= 0 || out_h <= 0) return {0, 0, 0, 0};
  const bool same_rgb = std::equal(std::begin(rgb_), std::end(rgb_), std::begin(frame.rgb));
  if (!valid_ || out_w != out_w_ || out_h != out_h_ || pitch != pitch_ || frame.mode != mode_ ||
      frame.width != src_w_ || frame.height != src_h_ || !same_rgb || layout.red_shift != layout_.red_shift ||
      layout.green_shift != layout_.green_shift || layout.blue_shift != layout_.blue_shift ||
      layout.opaque != layout_.opaque) {
    valid_ = false;
  }
  // The source rectangle to draw again.
  int x0 = 0, y0 = 0, x1 = frame.width - 1, y1 = frame.height - 1;
  const bool whole = !valid_;
  if (valid_) {
    // Starts as an empty box, so x1 still at -1 after the scan means that no pixel changed.
    x0 = frame.width, y0 = frame.height, x1 = -1, y1 = -1;
    for (int y = 0; y < frame.height; ++y) {
      const uint8_t* now = &frame.pixels[size_t(y) * size_t(frame.width)];
      uint8_t* was = &last_[size_t(y) * size_t(frame.width)];
      if (!rows_differ(now, was, frame.width)) continue;
      y0 = std::min(y0, y);
      y1 = y;
      // The row is known to differ, so both scans stop inside it without a bounds check.
      int l = 0, r = frame.width - 1;
      while (now[l] == was[l]) ++l;
      while (now[r] == was[r]) --r;
      x0 = std::min(x0, l);
      x1 = std::max(x1, r);
      std::copy(now + l, now + r + 1, was + l);
    }
    if (x1 < 0) return {0, 0, 0, 0};
  } else {
    last_ = frame.pixels;
    out_w_ = out_w, out_h_ = out_h, pitch_ = pitch;
    mode_ = frame.mode, src_w_ = frame.width, src_h_ = frame.height;
    std::copy(std::begin(frame.rgb), std::end(frame.rgb), std::begin(rgb_));
    layout_ = layout;
    view_ = fit_picture(out_w, out_h);
    build_taps(columns_, frame.width, view_.w);
    build_taps(rows_, frame.height, view_.h);
    line_a_.resize(size_t(view_.w));
    line_b_.resize(size_t(view_.w));
    // Paints the bars around the picture too; anything between out_w and pitch is left alone.
    for (int y = 0; y < out_h; ++y)
      std::fill(out + size_t(y) * size_t(pitch), out + size_t(y) * size_t(pitch) + out_w, layout.opaque);
  }
  valid_ = true;

  // Output columns and rows whose taps reach the changed source pixels.
  auto reach = [](const std::vector<Tap>& taps, int lo, int hi, int& first, int& last) {
    first = int(taps.size()), last = -1;
    for (int i = 0; i < int(taps.size()); ++i) {
      const int a = taps[size_t(i)].first, b = a + (taps[size_t(i)].weight ? 1 : 0);
      if (b >= lo && a <= hi) {
        first = std::min(first, i);
        last = i;
      }
    }
  };
  int cx0, cx1, ry0, ry1;
  reach(columns_, x0, x1, cx0, cx1);
  reach(rows_, y0, y1, ry0, ry1);
  // The taps of a shrunk picture can skip source pixels, so a change may reach no output pixel.
  if (cx1 < cx0 || ry1 < ry0) return {0, 0, 0, 0};

  auto enlarge_row = [&](int sy, std::vector<uint32_t>& line) {
    const uint8_t* src = &frame.pixels[size_t(sy) * size_t(frame.width)];
    for (int x = cx0; x <= cx1; ++x) {
      const Tap t = columns_[size_t(x)];
      const uint32_t a = colour(frame, src[t.first]);
      line[size_t(x)] = t.weight ? blend(a, colour(frame, src[t.first + 1]), t.weight) : a;
    }
  };
  // The line buffers are filled just for columns cx0 to cx1 of this call, so no row counts as
  // ready from an earlier draw.
  int row_a = -1, row_b = -1;
  for (int y = ry0; y <= ry1; ++y) {
    const Tap t = rows_[size_t(y)];
    const int b = t.weight ? t.first + 1 : t.first;
    if (row_a != t.first) {
      // Going down, the lower source row of one output line can become the upper row of a later
      // one; the swap saves enlarging it again.
      if (row_b == t.first) {
        std::swap(line_a_, line_b_);
        std::swap(row_a, row_b);
      } else {
        enlarge_row(t.first, line_a_);
        row_a = t.first;
      }
    }
    if (b != row_a && row_b != b) {
      enlarge_row(b, line_b_);
      row_b = b;
    }
    uint32_t* dst = out + size_t(view_.y + y) * size_t(pitch) + size_t(view_.x);
    const std::vector<uint32_t>& lb = b == row_a ? line_a_ : line_b_;
    for (int x = cx0; x <= cx1; ++x) dst[x] = blend(line_a_[size_t(x)], lb[size_t(x)], t.weight);
  }
  if (whole) return {0, 0, out_w, out_h};
  return {view_.x + cx0, view_.y + ry0, cx1 - cx0 + 1, ry1 - ry0 + 1};
}

} // namespace pc
