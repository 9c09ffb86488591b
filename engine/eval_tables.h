// The evaluation's tables: material by piece count, the king bonus, and the
// four per-square tables rebuilt from the geometry and the root position
// before every search.
#pragma once

#include <cstdint>

#include "board/position.h"
#include "board/step.h"

inline constexpr int MATERIAL_ENTRIES = 33;  // counts 0 to 32
// A side's pieces never outnumber the men it started with.
static_assert(MATERIAL_ENTRIES > MAX_MEN);

// The squares that the corner formations, the double corners and the
// standard board's traps look at, as piece-set bits (piece_sets.h). A pair
// that needs two men holds a bit no square has when either square is off the
// board, so that it never matches.
struct EvalSquareSets {
  struct Corner {
    uint64_t base, edge, far_and_diag;
  };
  Corner w_left, w_right, b_left, b_right;
  uint64_t double_corner[2];  // the top row's pair, then row 1's; 0 when there is none
  // The standard board: the man, the king beside it, and the back squares
  // that would guard the man.
  uint64_t black_trap_man, black_trap_king, black_trap_guards;
  uint64_t white_trap_man, white_trap_king, white_trap_guards;
};

struct EvalTables {
  int16_t material_value[MATERIAL_ENTRIES] = {};
  int16_t king_bonus[MATERIAL_ENTRIES] = {};
  int16_t white_man_value[BOARD_SIZE] = {};
  int16_t black_man_value[BOARD_SIZE] = {};
  int16_t white_king_value[BOARD_SIZE] = {};
  int16_t black_king_value[BOARD_SIZE] = {};
  int16_t material_phase = 0;    // all pieces x 50 / men_per_side: 100 at the start
  int16_t material_balance = 0;  // White's pieces minus Black's at build time
  EvalSquareSets squares = {};
};

extern EvalTables eval_tables;

void build_material_tables();
// Needs piece_count current; builds the square sets too.
void build_square_tables();
int16_t add_king_square_bonus(Square square, int16_t value);

// The positional score after the step or jump `made`, from the one before,
// as the search carries it down the path: the mover's value moves from its
// square to its landing square (a man crowned there still counts as a man),
// and a taken piece's value leaves with it.
[[gnu::always_inline]] inline int16_t positional_after(int16_t score, const MadeStep& made) {
  const EvalTables& t = eval_tables;
  const Square f = made.from, to = made.to, x = made.middle;
  switch (made.mover) {
    case BLACK_MAN: score = int16_t(score + t.black_man_value[f] - t.black_man_value[to]); break;
    case BLACK_KING: score = int16_t(score + t.black_king_value[f] - t.black_king_value[to]); break;
    case WHITE_MAN: score = int16_t(score + t.white_man_value[to] - t.white_man_value[f]); break;
    case WHITE_KING: score = int16_t(score + t.white_king_value[to] - t.white_king_value[f]); break;
  }
  switch (made.taken) {
    case BLACK_MAN: score = int16_t(score + t.black_man_value[x]); break;
    case BLACK_KING: score = int16_t(score + t.black_king_value[x]); break;
    case WHITE_MAN: score = int16_t(score - t.white_man_value[x]); break;
    case WHITE_KING: score = int16_t(score - t.white_king_value[x]); break;
  }
  return score;
}
