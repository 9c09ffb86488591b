// The variant being played: board size, square colour, men and game type.
// Chosen on the selection screen; read-only during a game.
#pragma once

#include <cstdint>

enum GameType : int16_t {
  NORMAL = 0,
  KAMIKAZI = 1,   // the side left without a move wins
  KING_RACE = 2,  // the first side to own a king wins
};

inline constexpr int16_t MIN_BOARD_SIDE = 4;
inline constexpr int16_t MAX_BOARD_SIDE = 10;

struct VariantSettings {
  int16_t width = 8;          // columns
  int16_t height = 8;         // rows
  int16_t corner = 1;         // parity of the unplayable squares
  int16_t men_per_side = 12;
  GameType game_type = NORMAL;
};

extern VariantSettings variant;

// The most men of a side on a board: a quarter of its squares.
inline constexpr int16_t most_men(int16_t width, int16_t height) { return int16_t(width * height / 4); }
inline constexpr int16_t MAX_MEN = most_men(MAX_BOARD_SIDE, MAX_BOARD_SIDE);

// The men of a side that the selection screen offers after a size change.
inline int16_t default_men(int16_t width, int16_t height) {
  return int16_t(((height - 2) / 2 * width) / 2);
}
