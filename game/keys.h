// Key codes that the game's screens act on. An extended key is read as its
// scan code, so a function key and the character of the same code are one
// command (F1 is ";", F10 is "D").
#pragma once

#include <cstdint>

namespace keys {
inline constexpr int16_t CTRL_B = 2;
inline constexpr int16_t CTRL_C = 3;
inline constexpr int16_t CTRL_T = 20;
inline constexpr int16_t ENTER = 13;
inline constexpr int16_t ESC = 27;
inline constexpr int16_t SPACE = 32;
inline constexpr int16_t F1 = 59;
inline constexpr int16_t F2 = 60;
inline constexpr int16_t F3 = 61;
inline constexpr int16_t F4 = 62;
inline constexpr int16_t F5 = 63;
inline constexpr int16_t F6 = 64;
inline constexpr int16_t F7 = 65;
inline constexpr int16_t F9 = 67;
inline constexpr int16_t F10 = 68;
} // namespace keys
