// What the side panel and the bottom row show while the computer plays: the
// start of its move, the search's progress after each root move, the best
// line, and the report of the move it makes. The engine calls these through
// its display hooks (engine/engine_display.h).
#pragma once

// Fills the engine's display hooks with this file's drawing, the keyboard
// poll and the speaker's sounds.
void install_engine_display();

// Writes whether the best line is shown on the bottom text row.
void show_best_line_state();
