/*
 * Relists the legal moves and recounts the pieces, then returns 0 while play goes on, 1 when Black
 * has won and 2 when White has.
 */
#include "board/board_display.h"
#include "board/game_session.h"
#include "board/legal_moves.h"
#include "board/move_generator.h"
#include "board/moves.h"

int16_t check_game_end() {
  list_legal_moves();
  count_pieces();
  const int16_t* count = position.piece_count;
  Side winner;
  // Tested before the move count, so a king wins the race even while the side to move still has
  // moves.
  if (variant.game_type == KING_RACE && (count[WHITE_KING] > 0 || count[BLACK_KING] > 0)) {
    winner = count[WHITE_KING] > 0 ? WHITE : BLACK;
  } else {
    if (moves.move_count != 0) return 0;
    winner = opponent(position.side_to_move);
    // In a suicide game the side left without a move wins.
    if (variant.game_type == KAMIKAZI) winner = opponent(winner);
  }
  const BoardDisplay& d = board_display;
  if (d.set_text_colour) d.set_text_colour(12);
  if (d.panel_line) {
    d.panel_line(winner == WHITE ? "White Wins!" : "Black Wins!", 12);
    d.panel_line("Hit ESC..", 13);
  }
  session.auto_play = 0;
  return winner == WHITE ? 2 : 1;
}
