/*
 * Undoing shortens the record by one and plays the rest again from its start, so a record of 5
 * steps replays 4. Entries are numbered from 1, and undo_move redraws once the replay is done.
 */
#include "game/undo.h"

#include "board/game_record.h"
#include "board/game_session.h"
#include "board/geometry.h"
#include "board/moves.h"
#include "board/setup.h"
#include "display/board_drawing.h"
#include "display/devices.h"

void start_new_record() {
  save_start_position();
  record.start_side = position.side_to_move;
  session.thinking_seconds = 0;
  session.moves_made = 0;
  record.standard_start = 0;
  record.record_length = 0;
  play_tone(1000, 2);
}

void undo_move() {
  if (record.record_length == 0) return;
  --record.record_length;
  replay_record(record.record_length);
  draw_board();
}

void replay_record(int16_t n) {
  // Read before setup_new_game and put back after it, so the set-up cannot change which start the
  // replay uses.
  const int16_t standard_start = record.standard_start;
  setup_new_game();
  record.standard_start = standard_start;
  if (standard_start == 0) {
    for (int i = 0; i <= geometry.last_square; ++i) position.board[i] = record.start_position[i];
    position.side_to_move = record.start_side;
  }
  // With no steps the start's side stays to move; the flip at the end needs a last mover.
  if (n <= 0) return;
  for (int16_t i = 1; i <= n; ++i) {
    const uint16_t word = record.game_record[i];
    const Square from = record_from(word);
    // Each entry's owner is the piece that stands on its from-square.
    position.side_to_move = Side(position.board[from] & 6);
    if (make_move(from, record_to(word), 0) != 0) {
      play_random_tones();
      return;
    }
  }
  position.side_to_move = opponent(position.side_to_move);
}
