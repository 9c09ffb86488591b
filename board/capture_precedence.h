// The choice among captures: the route that takes the most pieces, then the
// one made by a king, then the one that takes the most kings, then the one
// whose first captured piece is a king. Every sequence that a listed jump
// starts is walked on the piece sets, kept in step with the board by every
// caller, and scored with fixed points.
#pragma once

#include <cstdint>

#include "board/move_list.h"  // MAX_WALK_LEVEL
#include "board/position.h"

// Points: 40 a man, 42 a king; on the first jump of a walk 20 more when a
// king captures and 1 more when the piece taken is a king. Up to nine
// captures these order the routes exactly as the rule above.
inline constexpr int16_t MAN_POINTS = 40;
inline constexpr int16_t KING_POINTS = 42;
inline constexpr int16_t KING_MOVER_POINTS = 20;
inline constexpr int16_t KING_FIRST_POINTS = 1;

// Fills capture_value for every jump of the current list (captures of the
// side to move) and returns the best value. Leaves the board, the list, its
// count and the ply counter as it found them.
int16_t score_capture_sequences();

// Keeps, in order, the jumps that begin a best route. Lists of fewer than
// two jumps are left alone.
void keep_best_captures();

// Keeps the jumps that begin a best route of the whole list and start on
// `square`; may leave the list empty.
void keep_best_captures_from(Square square);
