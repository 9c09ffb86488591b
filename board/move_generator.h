// The legal steps and single jumps of the side to move, before the choice
// among captures. Men step and capture forward only and take men only; kings
// step and capture one square in all four directions. Once any capture is
// found the list holds captures only.
#pragma once

#include "board/move_list.h"
#include "board/piece_sets.h"
#include "board/position.h"

// Appends the moves of the piece on `square` (a piece of side_to_move).
void add_piece_moves(Square square);

// Lists every move of side_to_move. The caller sets capture_found (0, or 1
// for captures only) and pieces_to_visit first. The scan reads the piece
// sets, which this refills from the board first.
void generate_moves();

// Returns the number of entries generate_moves would list, and leaves the
// same list when it holds captures; ordinary steps are counted only
// (move_count stays 0). Sets capture_found and pieces_to_visit as
// generate_moves does.
int16_t count_moves();

// The same scans for callers that keep the piece sets in step with the
// board themselves as they make and take back moves (toggle_piece), so that
// no refill is needed: the search and perft.
void generate_moves_from_sets();
int16_t count_moves_from_sets();

// The captures alone, when the side has any (capture_found becomes 1);
// otherwise an empty list and capture_found left as it was: count_moves
// without the count, for a node that is a leaf unless it must capture.
void list_captures_from_sets();

// Lists the moves of the one piece on `square`, or nothing when it is not a
// piece of side_to_move.
void generate_piece_moves(Square square);

// Lists the captures alone of the piece on `square`.
inline void list_piece_captures(Square square) {
  moves.capture_found = 1;
  moves.move_count = 0;
  add_piece_moves(square);
}

// After a jump: lists the moves of the piece on `square` (of side_to_move)
// from the piece sets, which the caller keeps in step; it must jump again
// exactly when capture_found is then 1.
void list_continuation(Square square);
