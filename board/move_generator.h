// The legal steps and single jumps of the side to move, before the choice
// among captures. Men step and capture forward only and take men only; kings
// step and capture one square in all four directions. Once any capture is
// found the list holds captures only.
//
// Every scan reads the piece sets (piece_sets.h) rather than the board. The
// full-side scans and generate_piece_moves refill them from the board first;
// the others trust them to be in step with the board, which count_pieces
// and those refills leave them, and which the search and perft keep as they
// make and take back moves (move_in_sets, toggle_piece).
#pragma once

#include "board/move_list.h"
#include "board/piece_sets.h"
#include "board/position.h"

// Appends the moves of the piece on `square` (a piece of side_to_move): its
// jumps, which discard the ordinary steps listed so far, or its steps unless
// capture_found is 1.
void add_piece_moves(Square square);

// Lists every move of side_to_move. The caller sets capture_found (0, or 1
// for captures only) first. On the standard board White's pieces come row 1
// to row 8, each row from the highest column down; every other list follows
// the square numbers.
void generate_moves();

// Returns the number of entries generate_moves would list, and leaves the
// same list when it holds captures; ordinary steps are counted only
// (move_count stays 0). Sets capture_found as generate_moves does.
int16_t count_moves();

// The same scans without the refill, for callers that keep the sets in step.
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

// After a jump: lists the piece's moves; it must jump again exactly when
// capture_found is then 1.
inline void list_continuation(Square square) {
  moves.capture_found = 0;
  moves.move_count = 0;
  add_piece_moves(square);
}

// After a jump, for a caller that needs only the further jumps: lists them
// when the piece must jump again (capture_found 1), else leaves the list
// empty with capture_found 0.
void list_further_jumps(Square square);
