/*
 * Checks how boards of different widths, heights and corner settings are laid out: start
 * positions, square numbering, borders, direction codes, piece counts and anchors. Each test sets
 * up a variant through the fixture and then reads the shared geometry and position, so the set-up
 * call must come before the expectations that depend on it. A square is an index into a bordered
 * board, row * (width + 2) + column, with playing columns and rows counted from 1. Expected values
 * are either worked out from coordinates or written out as literals.
 */
#include <set>

#include "tests/board/board_fixture.h"

namespace {

using Geometry = BoardTest;

struct Cell {
  int column, row;
};

// Scans the whole index range, borders included, so the result is in increasing index order and
// can be compared directly with a sorted literal list.
std::vector<Square> squares_holding(int16_t code) {
  std::vector<Square> out;
  for (Square s = 0; s <= geometry.last_square; ++s)
    if (position.board[s] == code) out.push_back(s);
  return out;
}

TEST_F(Geometry, StandardBoardLayout) {
  EXPECT_EQ(geometry.stride, 10);
  EXPECT_EQ(geometry.last_square, 99);
  EXPECT_EQ(geometry.playable_count, 32);
  EXPECT_EQ(geometry.standard_board, 1);
  EXPECT_EQ(sq(1), 88);
  EXPECT_EQ(sq(32), 11);
  EXPECT_EQ(squares_holding(WHITE_MAN), (std::vector<Square>{11, 13, 15, 17, 22, 24, 26, 28, 31, 33, 35, 37}));
  EXPECT_EQ(squares_holding(BLACK_MAN), (std::vector<Square>{62, 64, 66, 68, 71, 73, 75, 77, 82, 84, 86, 88}));
  // Numbers run against the indices: White's men on the low indices 11 to 37 hold the high numbers
  // 21 to 32, and Black's hold 1 to 12.
  for (Square s : squares_holding(WHITE_MAN)) EXPECT_GE(num(s), 21);
  for (Square s : squares_holding(BLACK_MAN)) EXPECT_LE(num(s), 12);
  EXPECT_EQ(position.side_to_move, WHITE);
  EXPECT_EQ(record.standard_start, 1);
}

// `men` is the number asked for per side; `white` and `black` hold what should really be placed,
// which is less when the board is too small.
struct StartCase {
  int width, height, corner, men;
  std::vector<Cell> white, black;  // expected men, by column and row
  int playable;
};

// Men are placed from the ends of the index range toward its middle index.
TEST_F(Geometry, StartPositionsOfVariants) {
  // Collects the playable cells of rows `first` to `last`. A cell is playable when the parity of
  // row + column differs from `corner`, so corner 1 makes (1,1) playable and corner 0 does not.
  auto rows = [](int width, int corner, int first, int last) {
    std::vector<Cell> cells;
    for (int r = first; r <= last; ++r)
      for (int c = 1; c <= width; ++c)
        if ((r + c) % 2 != corner) cells.push_back({c, r});
    return cells;
  };
  auto join = [](std::vector<Cell> a, const std::vector<Cell>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  // On 5x5 with six men, two full rows give only five cells, so the sixth man goes into row 3:
  // White's at index 22, column 1, and Black's at 26, column 5. In the last case 20 men are asked
  // for but half of 32 squares is 16.
  const StartCase cases[] = {
      {8, 8, 0, 12, rows(8, 0, 1, 3), rows(8, 0, 6, 8), 32},
      {5, 5, 1, 6, join(rows(5, 1, 1, 2), {{1, 3}}), join(rows(5, 1, 4, 5), {{5, 3}}), 13},
      {4, 4, 1, 4, rows(4, 1, 1, 2), rows(4, 1, 3, 4), 8},
      {10, 10, 1, 25, rows(10, 1, 1, 5), rows(10, 1, 6, 10), 50},
      // More men than half the board holds: each side fills its half only.
      {8, 8, 1, 20, rows(8, 1, 1, 4), rows(8, 1, 5, 8), 32},
  };
  for (const StartCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " corner " << c.corner << " men " << c.men);
    start_variant(c.width, c.height, c.corner, c.men);
    EXPECT_EQ(geometry.stride, c.width + 2);
    EXPECT_EQ(geometry.playable_count, c.playable);
    // The flag depends on size and corner alone: the 8x8 case with 20 men still counts as a
    // standard board.
    EXPECT_EQ(geometry.standard_board, c.width == 8 && c.height == 8 && c.corner == 1 ? 1 : 0);
    std::set<Square> white, black;
    for (const Cell& cell : c.white) white.insert(square_at(cell.column, cell.row));
    for (const Cell& cell : c.black) black.insert(square_at(cell.column, cell.row));
    const std::vector<Square> w = squares_holding(WHITE_MAN), b = squares_holding(BLACK_MAN);
    EXPECT_EQ(std::set<Square>(w.begin(), w.end()), white);
    EXPECT_EQ(std::set<Square>(b.begin(), b.end()), black);
  }
}

TEST_F(Geometry, FiveByFiveLeavesTheMiddleSquareEmpty) {
  start_variant(5, 5, 1, 6);
  // The stride is 7 and the last index 48, so the middle index 24 is 3 * 7 + 3, the cell (3,3).
  // Six men per side fill 12 of the 13 playable squares and leave this one.
  EXPECT_EQ(geometry.last_square / 2, 24);
  EXPECT_EQ(position.board[square_at(3, 3)], EMPTY);
}

TEST_F(Geometry, CornerZeroMakesTheFirstSquareUnplayable) {
  start_variant(8, 8, 0, 12);
  EXPECT_EQ(position.board[square_at(1, 1)], OFF_BOARD);
  EXPECT_EQ(position.board[square_at(2, 1)], WHITE_MAN);
}

// Every variant: borders and wrong-colour squares are OFF_BOARD, the numbers
// run 1 up from the highest index, the list ends in six border sentinels and
// the crowning rows are the first and the last.
TEST_F(Geometry, NumberingBordersAndCrownRowsOfEveryVariant) {
  for (int width = 4; width <= 10; ++width)
    for (int height = 4; height <= 10; ++height)
      for (int corner = 0; corner <= 1; ++corner) {
        SCOPED_TRACE(testing::Message() << width << "x" << height << " corner " << corner);
        start_variant(width, height, corner, 1);
        const int stride = width + 2;
        EXPECT_EQ(geometry.last_square, (height + 2) * stride - 1);
        int playable = 0;
        // Starts one past the last index so that square number 1 also passes the strictly
        // decreasing check below.
        Square previous = Square(geometry.last_square + 1);
        for (Square s = 0; s <= geometry.last_square; ++s) {
          // Row 0, row height + 1, column 0 and column width + 1 form the border; the remaining
          // cells are inside.
          const int r = s / stride, c = s % stride;
          const bool inside = r >= 1 && r <= height && c >= 1 && c <= width;
          const bool is_playable = inside && (r + c) % 2 != corner;
          if (!is_playable) {
            EXPECT_EQ(position.board[s], OFF_BOARD) << s;
          } else {
            ++playable;
          }
          // Crown rows are marked across the full width, on unplayable squares too, so the check
          // does not ask for is_playable.
          if (inside) {
            EXPECT_EQ(geometry.crown_row[s], (r == 1 || r == height) ? 1 : 0) << s;
          }
          if (inside && !is_playable) {
            EXPECT_EQ(geometry.square_number[s], 0) << s;
          }
        }
        // A fatal check, because the loops below use this count to find where the numbered squares
        // stop and the sentinels begin.
        ASSERT_EQ(geometry.playable_count, playable);
        EXPECT_LE(playable, MAX_PLAYABLE);
        for (int n = 1; n <= playable; ++n) {
          const Square s = geometry.numbered_square[n];
          EXPECT_LT(s, previous);
          EXPECT_EQ(geometry.square_number[s], n);
          EXPECT_EQ(geometry.playable_squares[n], s);
          previous = s;
        }
        // Each sentinel is index 1, a border square in row 0. A scan that reads past the last
        // playable square therefore finds OFF_BOARD there, which the check after this loop
        // confirms.
        for (int i = 1; i <= SENTINELS; ++i) {
          EXPECT_EQ(geometry.playable_squares[playable + i], 1);
        }
        EXPECT_EQ(position.board[1], OFF_BOARD);
      }
}

// Single steps and jumps of every board size carry their own direction code,
// whatever variants were set up before, and move_key stays below 256.
TEST_F(Geometry, DirectionCodesAndMoveKeys) {
  // Widths go up and down because one offset can change its meaning: 10 is the higher-left jump at
  // width 4 but the higher-right step at width 7. A code left over from the previous board would
  // show here.
  const int order[] = {10, 4, 7, 9, 5, 8, 6};
  for (int width : order) {
    SCOPED_TRACE(testing::Message() << "width " << width);
    start_variant(width, 6, 1, 2);
    const BoardGeometry& g = geometry;
    // The position in this array fixes the expected code: 0, 64, 128 and 192 in this order.
    const int16_t steps[4] = {g.dir_lower_left, g.dir_lower_right, g.dir_higher_left, g.dir_higher_right};
    EXPECT_EQ(g.dir_lower_left, -(width + 3));
    EXPECT_EQ(g.dir_higher_right, width + 3);
    EXPECT_EQ(g.jump_lower_right, 2 * (-(width + 2) + 1));
    for (int d = 0; d < 4; ++d) {
      // Masking with 511 turns negative offsets into table indices: at width 8 the step -11
      // becomes 501 and its jump -22 becomes 490.
      EXPECT_EQ(g.direction_code[steps[d] & 511], 64 * d);
      EXPECT_EQ(g.direction_code[(2 * steps[d]) & 511], 64 * d);
    }
    for (int n = 1; n <= g.playable_count; ++n)
      for (int d = 0; d < 4; ++d) {
        // The key is plain arithmetic on number and direction, so it is also tested where the jump
        // would leave the board. The largest here is 30 + 192 = 222; numbers must stay below 64 or
        // keys of two directions would overlap.
        const int key = move_key(sq(n), int16_t(2 * steps[d]));
        EXPECT_EQ(key, n + 64 * d);
        EXPECT_LT(key, 256);
      }
  }
}

TEST_F(Geometry, CountPieces) {
  // The men on 1, 2 and 30 already stand on their crowning rows and are still counted as men,
  // since counting goes by the piece code.
  lay_out("W:W1,2,K3:B30,K31,K32");
  EXPECT_EQ(position.piece_count[WHITE_MAN], 2);
  EXPECT_EQ(position.piece_count[WHITE_KING], 1);
  EXPECT_EQ(position.piece_count[BLACK_MAN], 1);
  EXPECT_EQ(position.piece_count[BLACK_KING], 2);
  EXPECT_EQ(pieces_of(WHITE), 3);
}

TEST_F(Geometry, StandardBoardAnchors) {
  const EvalAnchors& a = geometry.anchors;
  struct Expect {
    const char* name;
    Square actual;
    Cell cell;
  };
  // Black's anchors are White's turned by half a board, (c,r) to (9-c,9-r), which swaps left and
  // right: w_left (3,1) becomes b_right (6,8). Each double corner pair repeats an anchor and its
  // edge, such as w_right and w_right_edge.
  const Expect expected[] = {
      {"w_left", a.w_left, {3, 1}},          {"w_left_far", a.w_left_far, {5, 1}},
      {"w_left_diag", a.w_left_diag, {4, 2}}, {"w_left_edge", a.w_left_edge, {1, 3}},
      {"w_right", a.w_right, {7, 1}},         {"w_right_far", a.w_right_far, {5, 1}},
      {"w_right_diag", a.w_right_diag, {6, 2}}, {"w_right_edge", a.w_right_edge, {8, 2}},
      {"b_left", a.b_left, {2, 8}},           {"b_left_far", a.b_left_far, {4, 8}},
      {"b_left_diag", a.b_left_diag, {3, 7}}, {"b_left_edge", a.b_left_edge, {1, 7}},
      {"b_right", a.b_right, {6, 8}},         {"b_right_far", a.b_right_far, {4, 8}},
      {"b_right_diag", a.b_right_diag, {5, 7}}, {"b_right_edge", a.b_right_edge, {8, 6}},
      {"row1_double_corner[0]", a.row1_double_corner[0], {7, 1}},
      {"row1_double_corner[1]", a.row1_double_corner[1], {8, 2}},
      {"rowH_double_corner[0]", a.rowH_double_corner[0], {2, 8}},
      {"rowH_double_corner[1]", a.rowH_double_corner[1], {1, 7}},
  };
  for (const Expect& e : expected) EXPECT_EQ(e.actual, square_at(e.cell.column, e.cell.row)) << e.name;
}

TEST_F(Geometry, AnchorsOfSmallAndOddBoards) {
  // On a 4-wide board the far anchor of the top right corner lies on the border.
  start_variant(4, 4, 1, 2);
  EXPECT_EQ(position.board[geometry.anchors.b_right_far], OFF_BOARD);
  // Width 5: both corners of row 1 are double corners; the high side's pair wins.
  start_variant(5, 6, 0, 2);
  // Row 1 has playable columns 2 and 4, giving the pairs (2,1)-(1,2) and (4,1)-(5,2). Row 6 has
  // columns 1, 3 and 5, so both its ends are single corners.
  const EvalAnchors& a = geometry.anchors;
  EXPECT_EQ(a.w_left, square_at(2, 1));
  EXPECT_EQ(a.w_right, square_at(4, 1));
  EXPECT_EQ(a.row1_double_corner[0], square_at(4, 1));
  EXPECT_EQ(a.row1_double_corner[1], square_at(5, 2));
  // No double corner on the top row: the pair keeps the border square 0.
  EXPECT_EQ(a.rowH_double_corner[0], 0);
  EXPECT_EQ(a.rowH_double_corner[1], 0);
}

TEST_F(Geometry, NewGameResetsTheSessionCounters) {
  // Every field gets a value different from the one expected afterwards, so a field the reset
  // skips is noticed.
  session.auto_play = 1;
  session.moves_made = 5;
  session.thinking_seconds = 40;
  record.record_length = 3;
  record.standard_start = 0;
  position.side_to_move = BLACK;
  setup_new_game();
  EXPECT_EQ(session.auto_play, 0);
  EXPECT_EQ(session.moves_made, 0);
  EXPECT_EQ(session.thinking_seconds, 0);
  EXPECT_EQ(record.record_length, 0);
  EXPECT_EQ(record.standard_start, 1);
  EXPECT_EQ(position.side_to_move, WHITE);
}

} // namespace
