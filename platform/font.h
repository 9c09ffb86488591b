// The PC character set (code page 437) as the display draws it: 256 glyphs,
// eight pixels wide, bit 7 of each byte the leftmost pixel. Generated at
// build time from the system's VGA console fonts.
#pragma once

#include <cstdint>

namespace pc {

extern const uint8_t FONT_8X8[256 * 8];
extern const uint8_t FONT_8X16[256 * 16];
// Character codes that no console font had; they are drawn as a box.
extern const uint8_t FONT_MISSING[256];

} // namespace pc
