// The engine's entry point: one whole computer move for side_to_move.
#pragma once

// Plays one move (every jump of a capture sequence) for side_to_move, or shows
// the end of the game, or gives up on ESC. side_to_move is left unchanged after
// a move (the caller switches it); after ESC it is switched once, so that the
// caller's switch gives the same side the move again.
void computer_move();

// Writes whether the best line is shown on the bottom text row.
void show_best_line_state();
