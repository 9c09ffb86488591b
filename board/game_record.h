// The game as played: where it started, the steps made since, jump by jump,
// and the flags that the last step leaves for its caller.
#pragma once

#include <cstdint>

#include "board/position.h"

inline constexpr int16_t MAX_RECORD = 1997;

struct GameRecord {
  // Where the record starts: the laid-out start of the variant while
  // standard_start is 1, else start_position with start_side to move (a
  // restart of the record from an edited position).
  int16_t standard_start = 0;
  Side start_side = WHITE;
  Board start_position = {};
  // Entry i (1-based) is from-square x 256 + to-square. Square indices go up
  // to 130, so the word is kept unsigned.
  uint16_t game_record[MAX_RECORD + 1] = {};
  int16_t record_length = 0;
  // The piece that just jumped must jump again (never a man it crowned).
  int16_t capture_pending = 0;
  // Destination of the last step made, recorded or not: a capture under way
  // is still followed once the record is full.
  Square last_destination = 0;
};

extern GameRecord record;

inline uint16_t record_word(Square from, Square to) { return uint16_t(from * 256 + to); }
inline Square record_from(uint16_t word) { return Square(word >> 8); }
inline Square record_to(uint16_t word) { return Square(word & 0xFF); }

// Copies the whole board (every index up to the last square) into the
// record's start_position.
void save_start_position();
