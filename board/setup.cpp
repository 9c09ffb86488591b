/*
 * Holds the game's shared state and puts it into its starting form. setup_new_game clears the
 * record and the session's counters, builds the geometry, then lays men on the squares that this
 * left empty. count_pieces goes the other way, deriving the piece counts and piece sets from
 * whatever the board holds.
 */
#include "board/setup.h"

#include "board/game_record.h"
#include "board/game_session.h"
#include "board/geometry.h"
#include "board/piece_sets.h"

VariantSettings variant;
Position position;
GameSession session;
GameRecord record;

void count_pieces() {
  int16_t* count = position.piece_count;
  for (int code = 0; code < 6; ++code) count[code] = 0;
  for (int c = 1; c <= variant.width; ++c)
    for (int r = 1; r <= variant.height; ++r) {
      const int16_t code = position.board[square_at(c, r)];
      // Empty squares are skipped, so count[0] stays 0.
      if (code > 0) ++count[code];
    }
  load_piece_sets();
}

// White fills upward from index 1 and Black downward from the last square of
// the top row, each stopping short of the middle index.
void place_men(int16_t* board) {
  const Square middle = Square(geometry.last_square / 2);
  int placed = 0;
  // If the empty squares below the middle run out first, the side simply gets fewer than
  // men_per_side.
  for (Square s = 1; s < middle && placed < variant.men_per_side; ++s)
    if (board[s] == EMPTY) {
      board[s] = WHITE_MAN;
      ++placed;
    }
  placed = 0;
  for (Square s = square_at(variant.width, variant.height); s > middle && placed < variant.men_per_side; --s)
    if (board[s] == EMPTY) {
      board[s] = BLACK_MAN;
      ++placed;
    }
}

void setup_new_game() {
  session.auto_play = 0;
  session.thinking_seconds = 0;
  session.moves_made = 0;
  record.standard_start = 0;
  record.record_length = 0;
  record.capture_pending = 0;
  record.last_destination = 0;
  build_geometry();
  place_men(position.board);
  record.standard_start = 1;
  position.side_to_move = WHITE;
  build_anchors();
}
