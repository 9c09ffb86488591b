// Run-wide state of play that several screens read or reset.
#pragma once

#include <cstdint>

struct GameSession {
  int16_t last_key = 0;         // the key that ended the latest screen or command
  int16_t auto_play = 0;        // 1 while the computer plays both sides
  int16_t two_player = 0;       // 1 while RETURN makes a move without a reply
  int16_t cursor_x = 0;         // board cursor: column
  int16_t cursor_y = 0;         // board cursor: row
  int16_t flashing_cursor = 1;
  int16_t board_inverted = 1;   // drawn turned by half a turn
  int16_t moves_made = 0;       // computer moves since the last reset
  int32_t thinking_seconds = 0; // the computer's thinking time since then
};

extern GameSession session;
