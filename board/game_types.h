// What each game type decides: when the game is over and who has won. The
// moves, the compulsory capture and its precedence are the same in all
// three; the engine scores its leaves and turns its evaluation from these.
#pragma once

#include "board/position.h"

// No side has won (yet).
inline constexpr Side NO_WINNER = 0;

// In KAMIKAZI (the suicide game) the side left without a move, or without
// pieces, wins; in the other types it loses.
inline bool running_out_wins() { return variant.game_type == KAMIKAZI; }

// The winner once `stuck`, to move, has no move.
inline Side winner_without_move(Side stuck) { return running_out_wins() ? stuck : opponent(stuck); }

// In KING_RACE the first side to own a king wins, White when both own one;
// NO_WINNER while neither does, and in the other types. `count`: the piece
// counts by code.
inline Side king_race_winner(const int16_t* count) {
  if (variant.game_type != KING_RACE) return NO_WINNER;
  if (count[WHITE_KING] > 0) return WHITE;
  return count[BLACK_KING] > 0 ? BLACK : NO_WINNER;
}

// The result of the position, piece counts current, with `side` to move and
// `move_count` moves to choose from: NO_WINNER while the game goes on.
inline Side game_winner(Side side, int16_t move_count) {
  const Side king = king_race_winner(position.piece_count);
  if (king != NO_WINNER) return king;
  return move_count == 0 ? winner_without_move(side) : NO_WINNER;
}
