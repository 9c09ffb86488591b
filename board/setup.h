// Starting a game: geometry from the variant and the men in their places.
#pragma once

#include <cstdint>

// Builds all geometry from the variant, lays out the start position with
// White to move, and clears the record and the session's per-game counters.
void setup_new_game();

// Lays the variant's men on `board`, whose playable squares read EMPTY (the
// geometry built): White from the lowest index up, Black from the last
// square of the top row down.
void place_men(int16_t* board);
