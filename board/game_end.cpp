/*
 * Tests the position for a finished game, announces the winner on any display hooks present and
 * stops automatic play.
 */
#include "board/board_display.h"
#include "board/game_session.h"
#include "board/game_types.h"
#include "board/legal_moves.h"
#include "board/move_generator.h"
#include "board/moves.h"

// Returns 0 while play continues, 1 for Black, 2 for White.
int16_t check_game_end() {
  list_legal_moves();
  // game_winner reads the piece counts, so they are refreshed first.
  count_pieces();
  const Side winner = game_winner(position.side_to_move, moves.move_count);
  if (winner == NO_WINNER) return 0;
  const BoardDisplay& d = board_display;
  if (d.set_text_colour) d.set_text_colour(12);
  if (d.panel_line) {
    d.panel_line(winner == WHITE ? "White Wins!" : "Black Wins!", 12);
    d.panel_line("Hit ESC..", 13);
  }
  session.auto_play = 0;
  return winner == WHITE ? 2 : 1;
}
