// The key codes of the PC's keyboard as direct console input returns them:
// a character, or 0 followed by the scan code of an extended key. The
// program reads an extended key as its scan code, so a function key and the
// character of the same code are one command (F1 is ";", F10 is "D").
#pragma once

#include <cstdint>

// One poll of the keyboard: 0 none, 1 to 255 a character, -1 an extended key
// whose scan code the next poll returns.
using KeyCode = int16_t;

namespace keys {

// Characters.
inline constexpr uint8_t CTRL_B = 2;
inline constexpr uint8_t CTRL_C = 3;
inline constexpr uint8_t CTRL_F = 6;
inline constexpr uint8_t BACKSPACE = 8;
inline constexpr uint8_t TAB = 9;
inline constexpr uint8_t ENTER = 13;
inline constexpr uint8_t CTRL_T = 20;
inline constexpr uint8_t ESC = 27;
inline constexpr uint8_t SPACE = 32;

// Scan codes of the extended keys.
inline constexpr uint8_t F1 = 59;
inline constexpr uint8_t F2 = 60;
inline constexpr uint8_t F3 = 61;
inline constexpr uint8_t F4 = 62;
inline constexpr uint8_t F5 = 63;
inline constexpr uint8_t F6 = 64;
inline constexpr uint8_t F7 = 65;
inline constexpr uint8_t F9 = 67;
inline constexpr uint8_t F10 = 68;
inline constexpr uint8_t HOME = 71;
inline constexpr uint8_t UP = 72;
inline constexpr uint8_t PGUP = 73;
inline constexpr uint8_t LEFT = 75;
inline constexpr uint8_t CENTRE = 76;  // the keypad's 5 with NumLock off
inline constexpr uint8_t RIGHT = 77;
inline constexpr uint8_t END = 79;
inline constexpr uint8_t DOWN = 80;
inline constexpr uint8_t PGDN = 81;
inline constexpr uint8_t INS = 82;
inline constexpr uint8_t DEL = 83;

} // namespace keys
