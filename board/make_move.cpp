/*
 * Checks a from-to pair against freshly listed legal moves, then plays and records it as one step
 * or one jump. make_move relies on the list state is_legal_move leaves behind, where capture_found
 * tells a jump from a step. After a jump, capture_pending tells the caller whether the same piece
 * must go on.
 */
#include "board/after_jump.h"
#include "board/board_display.h"
#include "board/capture_precedence.h"
#include "board/game_record.h"
#include "board/geometry.h"
#include "board/legal_moves.h"
#include "board/move_generator.h"
#include "board/moves.h"
#include "board/step.h"

// Returns the 1-based list index of the first match, or 0; a negative `to` accepts any
// destination.
int16_t is_legal_move(Square from, Square to) {
  MoveList& m = moves;
  list_legal_moves();
  // While a capture is under way only the piece that made the last jump counts.
  if (m.capture_found && record.record_length > 0 && record.last_destination == from) generate_piece_moves(from);
  if (m.move_count <= 0) return 0;
  if (m.capture_found)
    keep_best_captures_from(from);
  else
    generate_piece_moves(from);
  if (m.move_count <= 0) return 0;
  for (int16_t i = 1; i <= m.move_count; ++i)
    if (m.move_from[i] == from && (to < 0 || m.move_step[i] == to - from)) return i;
  return 0;
}

// Call after make_step: position.board[to] shows the arrived piece, while code_before supplies the
// picture on `from`, which the board no longer holds.
static void animate(Square from, Square to, int16_t code_before, int16_t show) {
  const BoardDisplay& d = board_display;
  const int flashes = show == 1 ? 3 : 1;
  for (int n = 0; n < flashes; ++n) {
    if (d.wait_retrace) d.wait_retrace();
    if (d.draw_square_index) {
      d.draw_square_index(from, code_before);
      d.draw_square_index(to, EMPTY);
    }
    if (d.play_tone) d.play_tone(int16_t(10 * from + 200), 1);
    if (d.wait_retrace) d.wait_retrace();
    if (d.draw_square_index) {
      d.draw_square_index(from, EMPTY);
      d.draw_square_index(to, position.board[to]);
    }
    if (d.play_tone) d.play_tone(int16_t(10 * to + 500), 1);
  }
}

// Returns 0 once the move is made, 1 when it is refused.
int16_t make_move(Square from, Square to, int16_t show) {
  // A negative destination asks is_legal_move for "any step"; a move needs a
  // real one.
  if (to < 0 || to >= BOARD_SIZE || is_legal_move(from, to) == 0) return 1;
  // Saved now because jumps_on can reset capture_found while listing further jumps.
  const bool jump = moves.capture_found != 0;
  const MadeStep made = make_step(from, int16_t(to - from), jump);
  record.capture_pending = jump && jumps_on<true>(made) ? 1 : 0;
  if (show != 0) {
    animate(from, to, made.mover, show);
    if (jump && board_display.draw_square_index) board_display.draw_square_index(made.middle, EMPTY);
  }
  if (record.record_length < MAX_RECORD) record.game_record[++record.record_length] = record_word(from, to);
  record.last_destination = to;
  return 0;
}
