// The legal moves of the side to move: every step, or where the side can
// capture, the jumps that begin a route the capture precedence allows.
#pragma once

// The list of the real position, at the starts of the regions, from the
// board (the piece sets are refilled first).
void list_legal_moves();

// The list at the current starts (a nested list), for callers that keep the
// piece sets in step with the board.
void list_legal_moves_from_sets();
