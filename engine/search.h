// The effort-limited alpha-beta search. White maximises, Black minimises.
// A quiet node becomes a leaf once the effort along its path exceeds
// iq_level; captures are always followed, one jump per ply.
#pragma once

#include <cstdint>

// Scores the node reached by the last move (the root at ply 1) into
// search.eval_score.
void search_node();
// Tries the current node's moves in order; search.eval_score = its score.
void search_moves();
// Brings the best-ordered remaining move to position i.
void select_next_move(int16_t i);
// Orders the current ply's killer move first among the unremembered moves.
void apply_killer();
// Effort a node with `count` moves adds to its path.
int16_t node_effort(int16_t count);
