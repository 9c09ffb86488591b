// The window's own icon: the installed icons' picture (a king on its
// square), drawn at build time by zorb-icongen --window-icon.
#pragma once

#include <cstdint>

namespace pc {

inline constexpr int WINDOW_ICON_SIZE = 64;
// 0xAARRGGBB, rows top first.
extern const uint32_t WINDOW_ICON_PIXELS[WINDOW_ICON_SIZE * WINDOW_ICON_SIZE];

} // namespace pc
