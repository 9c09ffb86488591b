// What each game type decides, over the same positions: the winner that the
// rules give, and check_game_end's result and announcement for it.
#include "tests/board/board_fixture.h"

namespace {

using GameTypes = BoardTest;

// Plays every position through all three game types and holds game_winner and check_game_end to
// the same expected winner. The move list has to be built before either is asked, since its length
// is an argument of game_winner.
struct Situation {
  const char* name;
  const char* position;
  Side winner[3];  // NORMAL, KAMIKAZI, KING_RACE
};

// Same order as Situation's winner array, because t indexes both.
constexpr GameType TYPES[] = {NORMAL, KAMIKAZI, KING_RACE};

TEST_F(GameTypes, EachTypeDecidesItsWinner) {
  // With kings on both sides and black to move, KING_RACE expects white, the side not on move.
  const Situation situations[] = {
      {"moves and no king", "W:W22:B9", {NO_WINNER, NO_WINNER, NO_WINNER}},
      {"black to move, blocked", "B:W1:B32", {WHITE, BLACK, WHITE}},
      {"white to move, blocked", "W:W29:B22,25,26", {BLACK, WHITE, BLACK}},
      {"white has no pieces", "W:W:B5", {BLACK, WHITE, BLACK}},
      {"black has no pieces", "B:W22:B", {WHITE, BLACK, WHITE}},
      {"a white king, black to move", "B:WK1:B20", {NO_WINNER, NO_WINNER, WHITE}},
      {"a black king, white to move", "W:W25:BK32", {NO_WINNER, NO_WINNER, BLACK}},
      {"both own a king", "B:WK1:BK32", {NO_WINNER, NO_WINNER, WHITE}},
      {"a black king, white blocked", "W:W29:BK22,25,26", {BLACK, WHITE, BLACK}},
  };
  for (const Situation& s : situations)
    for (int t = 0; t < 3; ++t) {
      SCOPED_TRACE(std::string(s.name) + ", type " + std::to_string(t));
      // Comes before lay_out: it sets up a new game, which would replace the position.
      start_variant(8, 8, 1, 12, TYPES[t]);
      lay_out(s.position);
      list_legal_moves();
      count_pieces();
      EXPECT_EQ(game_winner(position.side_to_move, moves.move_count), s.winner[t]);
      // Result codes: 2 for white, 1 for black, 0 while the game goes on.
      EXPECT_EQ(check_game_end(), s.winner[t] == WHITE ? 2 : s.winner[t] == BLACK ? 1 : 0);
    }
}

} // namespace
