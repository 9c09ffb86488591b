// The evaluation's tables: material by piece count, the king bonus, and the
// four per-square tables rebuilt from the geometry and the root position
// before every search.
#pragma once

#include <cstdint>

#include "board/position.h"

inline constexpr int MATERIAL_ENTRIES = 33;  // counts 0 to 32

struct EvalTables {
  int16_t material_value[MATERIAL_ENTRIES] = {};
  int16_t king_bonus[MATERIAL_ENTRIES] = {};
  int16_t white_man_value[BOARD_SIZE] = {};
  int16_t black_man_value[BOARD_SIZE] = {};
  int16_t white_king_value[BOARD_SIZE] = {};
  int16_t black_king_value[BOARD_SIZE] = {};
  int16_t material_phase = 0;    // all pieces x 50 / men_per_side: 100 at the start
  int16_t material_balance = 0;  // White's pieces minus Black's at build time
};

extern EvalTables eval_tables;

void build_material_tables();
// Needs piece_count current.
void build_square_tables();
int16_t add_king_square_bonus(Square square, int16_t value);
