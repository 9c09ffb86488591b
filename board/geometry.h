// Geometry derived from the variant: offsets, the playable squares and their
// numbers, crowning rows, direction codes and the evaluation's anchor squares.
// Rebuilt by every setup_new_game.
#pragma once

#include <cstdint>

#include "board/position.h"

// Anchor squares near the four corners, read by the evaluation. Corners are
// named by the side whose men start there and by the column side.
struct EvalAnchors {
  Square w_left, w_left_far, w_left_diag, w_left_edge;
  Square w_right, w_right_far, w_right_diag, w_right_edge;
  Square b_left, b_left_far, b_left_diag, b_left_edge;
  Square b_right, b_right_far, b_right_diag, b_right_edge;
  Square row1_double_corner[2];
  Square rowH_double_corner[2];
};

inline constexpr int DIRECTION_CODES = 512;
inline constexpr int SENTINELS = 6;

struct BoardGeometry {
  int16_t stride = 10;
  int16_t last_square = 99;
  int16_t dir_lower_left = -11, dir_lower_right = -9;
  int16_t dir_higher_left = 9, dir_higher_right = 11;
  int16_t jump_lower_left = -22, jump_lower_right = -18;
  int16_t jump_higher_left = 18, jump_higher_right = 22;
  int16_t standard_board = 1;
  int16_t playable_count = 0;
  int16_t crown_row[BOARD_SIZE] = {};
  int16_t square_number[BOARD_SIZE] = {};
  Square numbered_square[MAX_PLAYABLE + 1] = {};
  // 1-based, decreasing index, then SENTINELS entries naming border square 1.
  Square playable_squares[MAX_PLAYABLE + SENTINELS + 1] = {};
  int16_t direction_code[DIRECTION_CODES] = {};
  EvalAnchors anchors = {};
};

extern BoardGeometry geometry;

inline int16_t row_of(Square square) { return int16_t(square / geometry.stride); }
inline int16_t column_of(Square square) { return int16_t(square % geometry.stride); }
inline Square square_at(int column, int row) { return Square(row * geometry.stride + column); }

// Names a move by its start square and direction, a value below 256.
inline int16_t move_key(Square from, int16_t step) {
  return int16_t(geometry.square_number[from] + geometry.direction_code[step & (DIRECTION_CODES - 1)]);
}

// Offsets, crowning rows, board codes, the numbering and the anchors for the
// current variant; leaves every playable square EMPTY.
void build_geometry();
void build_anchors();
