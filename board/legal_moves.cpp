/*
 * Generates moves from the piece sets and applies the capture precedence only if the generator
 * found a capture.
 */
#include "board/legal_moves.h"

#include "board/capture_precedence.h"
#include "board/move_generator.h"
#include "board/move_list.h"

void list_legal_moves_from_sets() {
  moves.capture_found = 0;
  generate_moves_from_sets();
  if (moves.capture_found) keep_best_captures();
}

void list_legal_moves() {
  reset_move_lists();
  load_piece_sets();
  list_legal_moves_from_sets();
}
