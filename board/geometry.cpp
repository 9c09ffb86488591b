/*
 * Derives a bordered one-dimensional board from the variant: an index is row times stride plus
 * column, with a border line on all four sides. The offsets come first because square_at uses the
 * stride, and the board codes precede the numbering, which counts EMPTY squares. build_anchors is
 * a separate call that needs the stride too.
 */
#include "board/geometry.h"

#include "board/piece_sets.h"
#include "board/variant.h"

BoardGeometry geometry;

// With corner 1 the playable squares have an even sum of row and column, with corner 0 an odd one.
static bool playable(int column, int row) { return (row + column) % 2 != variant.corner; }

static void build_offsets() {
  BoardGeometry& g = geometry;
  g.stride = int16_t(variant.width + 2);
  g.last_square = int16_t((variant.height + 2) * g.stride - 1);
  g.dir_lower_left = int16_t(-g.stride - 1);
  g.dir_lower_right = int16_t(-g.stride + 1);
  g.dir_higher_left = int16_t(g.stride - 1);
  g.dir_higher_right = int16_t(g.stride + 1);
  g.jump_lower_left = int16_t(2 * g.dir_lower_left);
  g.jump_lower_right = int16_t(2 * g.dir_lower_right);
  g.jump_higher_left = int16_t(2 * g.dir_higher_left);
  g.jump_higher_right = int16_t(2 * g.dir_higher_right);
}

// Later multiples may overwrite earlier ones; single steps and jumps of every
// board size still end up with their own direction. Entries not written keep
// what an earlier variant left.
static void build_direction_codes() {
  BoardGeometry& g = geometry;
  const int16_t dirs[4] = {g.dir_lower_left, g.dir_lower_right, g.dir_higher_left, g.dir_higher_right};
  // The mask folds negative offsets into the table: -11 lands on entry 501. Codes 64 apart leave
  // room for a square number below 64 in move_key.
  for (int k = 1; k <= 12; ++k)
    for (int d = 0; d < 4; ++d) g.direction_code[(k * dirs[d]) & (DIRECTION_CODES - 1)] = int16_t(64 * d);
}

static void build_board_codes() {
  BoardGeometry& g = geometry;
  int16_t* board = position.board;
  const int width = variant.width, height = variant.height;
  for (int c = 1; c <= width; ++c) {
    board[square_at(c, 0)] = OFF_BOARD;
    board[square_at(c, height + 1)] = OFF_BOARD;
  }
  for (int c = 1; c <= width; ++c)
    for (int r = 1; r <= height; ++r) {
      const Square s = square_at(c, r);
      g.square_number[s] = 0;
      board[s] = playable(c, r) ? EMPTY : OFF_BOARD;
      g.crown_row[s] = (r == 1 || r == height) ? 1 : 0;
    }
  for (int r = 0; r <= height + 1; ++r) {
    board[square_at(0, r)] = OFF_BOARD;
    board[square_at(width + 1, r)] = OFF_BOARD;
  }
}

static void build_numbering() {
  BoardGeometry& g = geometry;
  int16_t n = 0;
  // Needs a board without pieces, as only EMPTY squares are numbered. On 8 by 8 with corner 1,
  // square 88 becomes number 1 and square 11 number 32.
  for (Square s = g.last_square; s >= 1; --s)
    if (position.board[s] == EMPTY) {
      ++n;
      g.playable_squares[n] = s;
      g.square_number[s] = n;
      g.numbered_square[n] = s;
    }
  g.playable_count = n;
  // Square 1 lies in border row 0 and holds OFF_BOARD, so reading slightly past the end finds no
  // playable square.
  for (int i = 1; i <= SENTINELS; ++i) g.playable_squares[n + i] = 1;
}

void build_geometry() {
  build_offsets();
  build_direction_codes();
  geometry.standard_board = (variant.width == 8 && variant.height == 8 && variant.corner == 1) ? 1 : 0;
  build_board_codes();
  build_numbering();
  build_set_layout();
}

// One corner of row `row`: `outer` is column 1 or width, `inward_column` +1
// or -1, `inward_row` +1 for row 1 and -1 for the top row.
static void corner_anchors(int row, int outer, int inward_column, int inward_row, Square& base, Square& far,
                           Square& diag, Square& edge, Square* double_corner) {
  int base_column = outer + inward_column;
  // If the corner's neighbour in the row is playable, the corner itself is not, and the two
  // squares beside it form the double corner. On 8 by 8 with corner 1, row 1 gives base 17 and
  // edge 28 on the right, but base 13 and edge 31 on the left.
  if (playable(base_column, row)) {
    base = square_at(base_column, row);
    edge = square_at(outer, row + inward_row);
    double_corner[0] = base;
    double_corner[1] = edge;
  } else {
    base_column += inward_column;
    base = square_at(base_column, row);
    edge = square_at(outer, row + 2 * inward_row);
  }
  far = square_at(base_column + 2 * inward_column, row);
  diag = square_at(base_column + inward_column, row + inward_row);
}

void build_anchors() {
  EvalAnchors& a = geometry.anchors;
  const int width = variant.width, height = variant.height;
  // corner_anchors writes these only for a double corner, so a row without one keeps zeros.
  a.row1_double_corner[0] = a.row1_double_corner[1] = 0;
  a.rowH_double_corner[0] = a.rowH_double_corner[1] = 0;
  corner_anchors(1, 1, 1, 1, a.w_left, a.w_left_far, a.w_left_diag, a.w_left_edge, a.row1_double_corner);
  corner_anchors(1, width, -1, 1, a.w_right, a.w_right_far, a.w_right_diag, a.w_right_edge, a.row1_double_corner);
  corner_anchors(height, 1, 1, -1, a.b_left, a.b_left_far, a.b_left_diag, a.b_left_edge, a.rowH_double_corner);
  corner_anchors(height, width, -1, -1, a.b_right, a.b_right_far, a.b_right_diag, a.b_right_edge,
                 a.rowH_double_corner);
}
