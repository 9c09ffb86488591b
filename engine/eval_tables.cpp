/*
 * Fills the lookup tables in eval_tables: worth by number of pieces, worth by square for men and
 * kings of both colours, and bit sets of chosen squares. The material tables come from constants
 * alone. The square tables depend on the board and piece counts at the time of the call, so they
 * describe that position until they are built again. Phase and balance are worked out first, then
 * every square is filled, and only then are corners and selected king squares adjusted.
 */
#include "engine/eval_tables.h"

#include <cstdlib>

#include "board/geometry.h"
#include "board/piece_sets.h"

EvalTables eval_tables;

void build_material_tables() {
  EvalTables& t = eval_tables;
  // Each further piece is worth a little less, so even trades favour the
  // side that is ahead.
  t.material_value[0] = 0;
  // One piece is worth 118 and two are worth 232, so the second adds 114.
  for (int n = 1; n < MATERIAL_ENTRIES; ++n) t.material_value[n] = int16_t(n * (120 - 2 * n));
  t.king_bonus[0] = 0;
  t.king_bonus[1] = 70;
  t.king_bonus[2] = 110;
  // Three kings give 3 * 47 + 8 = 149, continuing from the 110 set for two.
  for (int k = 3; k < MATERIAL_ENTRIES; ++k) t.king_bonus[k] = int16_t(k * (50 - k) + 8);
}

// Adds to what is already in both king tables, so it must come after fill_square, which overwrites
// them. The value is returned unchanged.
int16_t add_king_square_bonus(Square square, int16_t value) {
  eval_tables.white_king_value[square] = int16_t(eval_tables.white_king_value[square] + value);
  eval_tables.black_king_value[square] = int16_t(eval_tables.black_king_value[square] + value);
  return value;
}

namespace {

// Bits of every code on the squares a king there would reach or attack.
int16_t nearby_codes(Square s, int row) {
  const int16_t* board = position.board;
  const int stride = geometry.stride;
  int16_t near = int16_t(board[s] | board[s - stride - 1] | board[s - stride + 1] | board[s + stride - 1] |
                         board[s + stride + 1] | board[s - 2] | board[s + 2]);
  // From row 1, two rows back would fall before the array: on a 10-wide board, 13 - 20 is -7. The
  // check on the last row guards the other end.
  if (row > 1) near = int16_t(near | board[s - 2 * stride]);
  if (row < variant.height) near = int16_t(near | board[s + 2 * stride]);
  return near;
}

void fill_square(int r, int c) {
  EvalTables& t = eval_tables;
  const int width = variant.width, height = variant.height;
  const Square s = square_at(c, r);
  if (position.board[s] == OFF_BOARD) {
    t.white_man_value[s] = t.black_man_value[s] = t.white_king_value[s] = t.black_king_value[s] = 0;
    return;
  }
  // Whole rows and columns from the centre: 0 for the middle one or two.
  const int dr = std::abs(2 * r - height - 1) >> 1;
  // With 8 columns, c = 1 gives 7 >> 1 = 3, while c = 4 and c = 5 both give 0.
  const int dc = std::abs(2 * c - width - 1) >> 1;
  const int d = dr > dc ? dr : dc;
  // The larger distance decides, so kings get 17 in the centre, then 16, 12 and 8 going outward.
  int king = d == 0 ? 17 : 20 - 4 * d;
  int white_king = king, black_king = king;
  int white_man = 2 * (height + 1 - r);
  int black_man = 2 * r;
  // With 12 men a side, 16 pieces left give a phase of 66 and select the ending values, while 17
  // give 70 and do not. Before the ending the slope is reversed, which favours men that stay back.
  if (t.material_phase < 67) {
    // In the ending men are worth more the nearer they are to crowning.
    white_man = 2 * r;
    black_man = 2 * (height + 1 - r);
  } else if (2 * r > height) {
    // Outside the ending, a man beyond its own half loses one more point.
    white_man -= 1;
  } else {
    black_man -= 1;
  }
  // Only edge squares empty at the time of building are marked down, and corners twice. A man
  // already standing on the edge keeps the full value there.
  if ((c == 1 || c == width) && position.board[s] == EMPTY) {
    white_man -= 1;
    black_man -= 1;
    if (r == 1 || r == height) {
      white_man -= 1;
      black_man -= 1;
    }
  }
  if (dr + dc == 0) {
    white_man += 1;
    black_man += 1;
  }
  // Black crowns towards row 1 and White towards the last row. The bonus for the final two rows
  // applies in every phase.
  if (r <= 2) black_man += 10;
  if (r >= height - 1) white_man += 10;
  const int16_t near = nearby_codes(s, r);
  // The side that is ahead wants its kings near the other side's pieces.
  if (t.material_balance > 0 && (near & BLACK)) white_king += 5;
  if (t.material_balance < 0 && (near & WHITE)) black_king += 5;
  t.white_man_value[s] = int16_t(white_man);
  t.black_man_value[s] = int16_t(black_man);
  t.white_king_value[s] = int16_t(white_king);
  t.black_king_value[s] = int16_t(black_king);
}

void weaken_corner(Square corner, Square inner) {
  EvalTables& t = eval_tables;
  t.white_man_value[corner] = int16_t(t.white_man_value[corner] - 4);
  t.black_man_value[corner] = int16_t(t.black_man_value[corner] - 4);
  t.white_man_value[inner] = int16_t(t.white_man_value[inner] - 2);
  t.black_man_value[inner] = int16_t(t.black_man_value[inner] - 2);
  add_king_square_bonus(corner, -5);
  add_king_square_bonus(inner, -2);
}

uint64_t set_of(Square s) { return piece_sets.square_set[s]; }

EvalSquareSets::Corner corner_sets(Square base, Square far, Square diag, Square edge) {
  constexpr uint64_t NO_SQUARE = 1ULL << 63;  // past the largest board's last bit
  // If either square has no bit, the pair becomes a bit that no board square owns, rather than a
  // mask holding just the other square.
  const uint64_t both = set_of(far) && set_of(diag) ? set_of(far) | set_of(diag) : NO_SQUARE;
  return {set_of(base), set_of(edge), both};
}

// The standard board's squares (row, column) as indices of its 10-wide array.
constexpr Square STD(int row, int column) { return Square(row * 10 + column); }

void build_square_sets() {
  EvalSquareSets& q = eval_tables.squares;
  const EvalAnchors& a = geometry.anchors;
  q.w_left = corner_sets(a.w_left, a.w_left_far, a.w_left_diag, a.w_left_edge);
  q.w_right = corner_sets(a.w_right, a.w_right_far, a.w_right_diag, a.w_right_edge);
  q.b_left = corner_sets(a.b_left, a.b_left_far, a.b_left_diag, a.b_left_edge);
  q.b_right = corner_sets(a.b_right, a.b_right_far, a.b_right_diag, a.b_right_edge);
  q.double_corner[0] = set_of(a.rowH_double_corner[0]) | set_of(a.rowH_double_corner[1]);
  q.double_corner[1] = set_of(a.row1_double_corner[0]) | set_of(a.row1_double_corner[1]);
  q.black_trap_man = set_of(STD(3, 1));
  q.black_trap_king = set_of(STD(3, 3));
  q.black_trap_guards = set_of(STD(1, 3)) | set_of(STD(1, 1));
  // The white trap is the black one turned through half a board: row r, column c becomes 9 - r, 9
  // - c, so (3, 1) turns into (6, 8).
  q.white_trap_man = set_of(STD(6, 8));
  q.white_trap_king = set_of(STD(6, 6));
  q.white_trap_guards = set_of(STD(8, 6)) | set_of(STD(8, 8));
}

} // namespace

void build_square_tables() {
  EvalTables& t = eval_tables;
  const int16_t* count = position.piece_count;
  const int white = count[WHITE_MAN] + count[WHITE_KING];
  const int black = count[BLACK_MAN] + count[BLACK_KING];
  // Full sides give 100: 24 men with 12 a side make 24 * 50 / 12. fill_square reads this and the
  // balance, so both are set before the loop.
  t.material_phase = int16_t((white + black) * 50 / variant.men_per_side);
  t.material_balance = int16_t(white - black);
  const int width = variant.width, height = variant.height;
  for (int r = 1; r <= height; ++r)
    for (int c = 1; c <= width; ++c) fill_square(r, c);
  if (position.board[square_at(1, 1)] != OFF_BOARD) weaken_corner(square_at(1, 1), square_at(2, 2));
  if (position.board[square_at(width, height)] != OFF_BOARD)
    weaken_corner(square_at(width, height), square_at(width - 1, height - 1));
  if (geometry.standard_board) {
    // (row, column) pairs: squares kings should avoid, and the long diagonal's ends.
    static constexpr int AVOID[4][2] = {{1, 3}, {3, 1}, {6, 8}, {8, 6}};
    static constexpr int FAVOUR[4][2] = {{1, 7}, {2, 8}, {7, 1}, {8, 2}};
    // The pairs hold the row first but square_at takes the column first, hence the swapped
    // indices.
    for (const auto& rc : AVOID) add_king_square_bonus(square_at(rc[1], rc[0]), -2);
    for (const auto& rc : FAVOUR) add_king_square_bonus(square_at(rc[1], rc[0]), 4);
  }
  build_square_sets();
}
