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

} // namespace pc
