// The engine's entry point: one whole computer move for side_to_move.
#pragma once

// Plays one move (every jump of a capture sequence) for side_to_move, or shows
// the end of the game, or gives up on ESC. side_to_move is left unchanged after
// a move (the caller switches it); after ESC it is switched once, so that the
// caller's switch gives the same side the move again.
void computer_move();

// Builds the tables, generates the root and searches it: the move to play is
// left in search.killer_from[1] and killer_step[1], its score in
// search.best_score[1]. A forced move is taken without a search; no move
// leaves moves.move_count at 0.
void prepare_search();

// After prepare_search: true when the computer makes no move (no legal move,
// or a king already on the board in KING_RACE).
bool no_move_to_make();

// What computer_move does before each search or book probe: the start time,
// the open window, the killers cleared, no abort.
void start_search_clock();
