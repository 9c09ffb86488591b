// The position: the padded board of piece codes, the side to move and the
// piece counters.
#pragma once

#include <cstdint>

#include "board/variant.h"

using Square = int16_t;

// Piece codes are bit sets: 2 marks Black, 4 marks White, KING_BIT a king.
// OFF_BOARD has none of those bits and is non-zero, so it is neither a piece
// of any side nor an empty landing square.
inline constexpr int16_t EMPTY = 0;
inline constexpr int16_t OFF_BOARD = -8;
inline constexpr int16_t KING_BIT = 1;
inline constexpr int16_t BLACK_MAN = 2;
inline constexpr int16_t BLACK_KING = 3;
inline constexpr int16_t WHITE_MAN = 4;
inline constexpr int16_t WHITE_KING = 5;

using Side = int16_t;
inline constexpr Side BLACK = 2;
inline constexpr Side WHITE = 4;
inline constexpr Side opponent(Side side) { return Side(6 - side); }

// The largest board, 10 x 10 with its one-square border, has 12 x 12 words.
inline constexpr int BOARD_SIZE = (MAX_BOARD_SIDE + 2) * (MAX_BOARD_SIDE + 2);
inline constexpr int MAX_PLAYABLE = MAX_BOARD_SIDE * MAX_BOARD_SIDE / 2;

using Board = int16_t[BOARD_SIZE];

struct Position {
  Board board = {};
  Side side_to_move = WHITE;
  // Indexed by piece code: BLACK_MAN, BLACK_KING, WHITE_MAN, WHITE_KING.
  int16_t piece_count[6] = {};
};

extern Position position;

// Refills piece_count from the board (columns 1 to width, rows 1 to height)
// and the piece sets beside it.
void count_pieces();

inline int16_t pieces_of(Side side) {
  return int16_t(position.piece_count[side] + position.piece_count[side + 1]);
}
