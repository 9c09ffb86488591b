// The static score of the current board, positive for White: material with
// the king bonus, the incremental positional term, the double corners, the
// corner formations, the suicide game's reversal and the damping of king
// endings. Counts the position and records the deepest ply.
#pragma once

#include <cstdint>

#include "board/geometry.h"
#include "board/move_list.h"
#include "engine/eval_tables.h"
#include "engine/search_state.h"

namespace evaluation_detail {

// A king alone in a double corner holds a draw against a material lead.
inline int16_t double_corners(const int16_t* board, const EvalAnchors& a, int16_t e) {
  const Square* pairs[2] = {a.rowH_double_corner, a.row1_double_corner};
  if (e > 20)
    for (const Square* pair : pairs)
      if (board[pair[0]] + board[pair[1]] == BLACK_KING) e = int16_t(e - 21);
  if (e < -20)
    for (const Square* pair : pairs)
      if ((board[pair[0]] ^ board[pair[1]]) == WHITE_KING) e = int16_t(e + 21);
  return e;
}

// Men left on the back corners and the squares that guard them.
inline int16_t formations(const int16_t* board, const EvalAnchors& a, int16_t e) {
  if (board[a.b_right] == BLACK_MAN) {
    if (board[a.b_right_edge] == WHITE_MAN) e = int16_t(e - 20);
    if (board[a.b_left] == BLACK_MAN) e = int16_t(e - 16);
    if (board[a.b_right_far] == BLACK_MAN && board[a.b_right_diag] == BLACK_MAN) e = int16_t(e - 12);
  }
  if (board[a.b_left] == BLACK_MAN) {
    if (board[a.b_left_far] == BLACK_MAN && board[a.b_left_diag] == BLACK_MAN) e = int16_t(e - 12);
    if (board[a.b_left_edge] == WHITE_MAN) e = int16_t(e - 12);
  }
  if (board[a.w_left] == WHITE_MAN) {
    if (board[a.w_left_edge] == BLACK_MAN) e = int16_t(e + 20);
    if (board[a.w_right] == WHITE_MAN) e = int16_t(e + 16);
    if (board[a.w_left_far] == WHITE_MAN && board[a.w_left_diag] == WHITE_MAN) e = int16_t(e + 12);
  }
  if (board[a.w_right] == WHITE_MAN) {
    if (board[a.w_right_far] == WHITE_MAN && board[a.w_right_diag] == WHITE_MAN) e = int16_t(e + 12);
    if (board[a.w_right_edge] == BLACK_MAN) e = int16_t(e + 12);
  }
  return e;
}

// The standard board's squares (row, column) as indices of its 10-wide array.
inline constexpr Square STD(int row, int column) { return Square(row * 10 + column); }

// A man hemmed in at the side by a king that the back row cannot chase.
inline int16_t standard_traps(const int16_t* board, int16_t e) {
  if (board[STD(3, 1)] == BLACK_MAN && board[STD(3, 3)] == WHITE_KING && !(board[STD(1, 3)] & WHITE) &&
      !(board[STD(1, 1)] & WHITE))
    e = int16_t(e + 18);
  if (board[STD(6, 8)] == WHITE_MAN && board[STD(6, 6)] == BLACK_KING && !(board[STD(8, 6)] & BLACK) &&
      !(board[STD(8, 8)] & BLACK))
    e = int16_t(e - 18);
  return e;
}

} // namespace evaluation_detail

inline int16_t evaluate() {
  using namespace evaluation_detail;
  SearchState& st = search;
  const EvalTables& t = eval_tables;
  const int16_t* board = position.board;
  const int16_t* count = position.piece_count;
  const EvalAnchors& a = geometry.anchors;
  ++st.positions_evaluated;
  const int white = count[WHITE_MAN] + count[WHITE_KING];
  const int black = count[BLACK_MAN] + count[BLACK_KING];
  int16_t e = int16_t(t.material_value[white] - t.material_value[black] + t.king_bonus[count[WHITE_KING]] -
                      t.king_bonus[count[BLACK_KING]] + st.positional_score);
  if (count[WHITE_KING] + count[BLACK_KING] > 0) e = double_corners(board, a, e);
  e = formations(board, a, e);
  if (geometry.standard_board) e = standard_traps(board, e);
  if (variant.game_type == KAMIKAZI) {
    e = int16_t(-e);
    if (white == 1) e = int16_t(e - 300);
    if (black == 1) e = int16_t(e + 300);
  }
  // Kings on both sides make most endings drawish: keep three quarters.
  if (count[WHITE_KING] > 0 && count[BLACK_KING] > 0) e = int16_t(e - (e >> 2));
  const uint16_t ply = uint16_t(moves.ply);
  if (ply > st.max_ply_reached) st.max_ply_reached = ply;
  st.eval_score = e;
  return e;
}
