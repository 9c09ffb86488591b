// The static score of the current board, positive for White: material with
// the king bonus, the incremental positional term, the double corners, the
// corner formations, the suicide game's reversal and the damping of king
// endings. Counts the position and records the deepest ply.
#pragma once

#include <cstdint>

#include "board/game_types.h"
#include "board/geometry.h"
#include "board/move_list.h"
#include "board/piece_sets.h"
#include "engine/eval_tables.h"
#include "engine/search_state.h"

namespace evaluation_detail {

// The score's board terms read the piece sets, which the search keeps in
// step with the board.
struct Pieces {
  uint64_t black_men, black_kings, white_men, white_kings;
};

// A king alone in a double corner holds a draw against a material lead: the
// pair holds one king of the side that is behind and the other square is empty.
inline int16_t double_corners(const Pieces& p, const EvalSquareSets& q, int16_t e) {
  const uint64_t occupied = p.black_men | p.black_kings | p.white_men | p.white_kings;
  auto lone_king = [&](uint64_t pair, uint64_t kings) {
    const uint64_t in_pair = occupied & pair;
    return in_pair != 0 && in_pair != pair && (in_pair & kings) == in_pair;
  };
  if (e > 20)
    for (const uint64_t pair : q.double_corner)
      if (lone_king(pair, p.black_kings)) e = int16_t(e - 21);
  if (e < -20)
    for (const uint64_t pair : q.double_corner)
      if (lone_king(pair, p.white_kings)) e = int16_t(e + 21);
  return e;
}

// Men left on the back corners and the squares that guard them.
inline int16_t formations(const Pieces& p, const EvalSquareSets& q, int16_t e) {
  const uint64_t bm = p.black_men, wm = p.white_men;
  auto both = [](uint64_t set, uint64_t pair) { return int((set & pair) == pair); };
  auto on = [](uint64_t set, uint64_t square) { return int((set & square) != 0); };
  int black = 0, white = 0;
  if (bm & (q.b_right.base | q.b_left.base)) {
    const int b_right = on(bm, q.b_right.base), b_left = on(bm, q.b_left.base);
    black = b_right * (20 * on(wm, q.b_right.edge) + 16 * b_left + 12 * both(bm, q.b_right.far_and_diag)) +
            b_left * (12 * both(bm, q.b_left.far_and_diag) + 12 * on(wm, q.b_left.edge));
  }
  if (wm & (q.w_left.base | q.w_right.base)) {
    const int w_left = on(wm, q.w_left.base), w_right = on(wm, q.w_right.base);
    white = w_left * (20 * on(bm, q.w_left.edge) + 16 * w_right + 12 * both(wm, q.w_left.far_and_diag)) +
            w_right * (12 * both(wm, q.w_right.far_and_diag) + 12 * on(bm, q.w_right.edge));
  }
  return int16_t(e - black + white);
}

// A man hemmed in at the side by a king that the back row cannot chase.
inline int16_t standard_traps(const Pieces& p, const EvalSquareSets& q, int16_t e) {
  if ((p.black_men & q.black_trap_man) && (p.white_kings & q.black_trap_king) &&
      !((p.white_men | p.white_kings) & q.black_trap_guards))
    e = int16_t(e + 18);
  if ((p.white_men & q.white_trap_man) && (p.black_kings & q.white_trap_king) &&
      !((p.black_men | p.black_kings) & q.white_trap_guards))
    e = int16_t(e - 18);
  return e;
}

} // namespace evaluation_detail

inline int16_t evaluate() {
  using namespace evaluation_detail;
  SearchState& st = search;
  const EvalTables& t = eval_tables;
  const int16_t* count = position.piece_count;
  const EvalSquareSets& q = t.squares;
  const PieceSets& sets = piece_sets;
  const Pieces p = {sets.by_code[BLACK_MAN], sets.by_code[BLACK_KING], sets.by_code[WHITE_MAN],
                    sets.by_code[WHITE_KING]};
  ++st.positions_evaluated;
  const int white = count[WHITE_MAN] + count[WHITE_KING];
  const int black = count[BLACK_MAN] + count[BLACK_KING];
  int16_t e = int16_t(t.material_value[white] - t.material_value[black] + t.king_bonus[count[WHITE_KING]] -
                      t.king_bonus[count[BLACK_KING]] + st.positional_score);
  if (count[WHITE_KING] + count[BLACK_KING] > 0) e = double_corners(p, q, e);
  e = formations(p, q, e);
  if (geometry.standard_board) e = standard_traps(p, q, e);
  // Where running out wins, so does the side that is behind.
  if (running_out_wins()) {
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
