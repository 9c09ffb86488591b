// Positions written as "S:W<list>:B<list>": S the side to move, each list
// comma-separated square numbers of the variant's numbering, K before a
// number for a king.
#pragma once

#include <string>

// Lays the position out on the current variant's geometry (setup_new_game
// must have run). On failure returns false with a one-line reason and leaves
// the board unchanged: also for more pieces a side than the evaluation's
// material tables count (MATERIAL_ENTRIES - 1), and for a board without
// pieces.
bool set_position(const std::string& text, std::string& error);
