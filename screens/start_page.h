// The notice page in text mode, which at the start also offers the display choice.
#pragma once

#include <cstdint>

// Modes of show_start_page.
inline constexpr int16_t START_PAGE_ABOUT = 0;  // wait for SPACE or a left click
inline constexpr int16_t START_PAGE_CHOICE = 1; // choose the display kind
inline constexpr int16_t START_PAGE_END = 2;    // leave the notice on the screen

// Mode 1 returns the choice: 0 "c" (or F9, whose scan code is "C"), 1 "e",
// 2 "v", 3 SPACE or a left click; video_mode is set from it (3 gives VGA).
// The other modes return 0. last_key holds the keys read, in upper case.
int16_t show_start_page(int16_t mode);
