// Starting a game: geometry from the variant and the men in their places.
#pragma once

// Builds all geometry from the variant, lays out the start position with
// White to move, and clears the record and the session's per-game counters.
void setup_new_game();
