// What the rules need from the screen and the speaker, filled in by the
// display code. With a field left empty the call does nothing, so the rules
// also run without any display (tests, tools).
#pragma once

#include <cstdint>

#include "board/position.h"

struct BoardDisplay {
  void (*wait_retrace)() = nullptr;
  void (*draw_square_index)(Square square, int16_t code) = nullptr;
  void (*play_tone)(int16_t frequency, int16_t frames) = nullptr;
  void (*set_text_colour)(int16_t colour) = nullptr;
  void (*panel_line)(const char* text, int16_t row) = nullptr;
  void (*draw_board)() = nullptr;
  void (*put_text)(const char* text) = nullptr;  // at the current text position
  int16_t (*poll_key)() = nullptr;               // a KeyCode, 0 when none waits
};

extern BoardDisplay board_display;

inline constexpr const char* RECUR_OVERFLOW = "RECUR Ply overflow! Hit SPACE!";
inline constexpr const char* MOVE_LIST_OVERFLOW = "Move list overflow! Hit SPACE!";

// Redraws the board, writes the message, waits for SPACE (when keys can be
// read) and ends the program with status 0.
[[noreturn]] void fatal_stop(const char* message);
