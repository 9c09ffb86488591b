// Scripts for the headless machine: one command a line.
//
//   key NAME       a character, or Enter, Esc, Backspace, Space, Tab, F1..F10,
//                  Up, Down, Left, Right, Home, End, PgUp, PgDn, KP1..KP9
//                  (keypad with NumLock off), Ctrl+A..Ctrl+Z
//   text STRING    types the characters of the rest of the line
//   wait N         lets N timer ticks pass (at most 10924, ten minutes)
//   frames N       lets N display frames pass (at most 36000)
//   idle           runs until the program waits for input
//   mouse X Y      moves the pointer to pixel X, Y of the current mode
//   press left|right, release left|right
//   click X Y      moves the pointer, presses and releases the left button
//   snap NAME      writes NAME.png (and NAME.txt in text mode); NAME has at
//                  most 200 letters, digits, '_', '-' and '.' 
//   save NAME      writes the current game as NAME.pdn (NAME as for snap)
//   # comment
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/pc_key.h"

namespace pc {

struct ScriptCommand {
  enum Kind { Key, Text, Wait, Frames, Idle, Mouse, Press, Release, Click, Snap, Save };
  Kind kind;
  int line = 0;
  std::vector<PcKey> keys;  // Key, Text
  int a = 0, b = 0;         // Wait/Frames count; Mouse/Click x, y; Press/Release button bit
  std::string name;         // Snap, Save
};

// Limits far beyond any real script, so that no input makes the reader or
// the parser hold more than a few megabytes.
inline constexpr size_t MAX_SCRIPT_BYTES = 1 << 20;
inline constexpr size_t MAX_SCRIPT_LINE_BYTES = 1000;

// Reads a script file of at most MAX_SCRIPT_BYTES, reading no more than one
// byte past that; on failure returns false with one line saying why.
bool read_script(const std::string& path, std::string& text, std::string& error);

// Parses a key name of the script language; false when it names no key.
bool parse_key_name(const std::string& name, PcKey& key);

// Parses a whole script; on an error returns false with a message naming the
// line (its text escaped and cut short, see safe_text). A line longer than
// MAX_SCRIPT_LINE_BYTES is refused.
bool parse_script(const std::string& text, std::vector<ScriptCommand>& commands, std::string& error);

} // namespace pc
