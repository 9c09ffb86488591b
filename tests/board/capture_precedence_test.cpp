#include <algorithm>
#include <cstring>

#include "tests/board/board_fixture.h"

namespace {

using Precedence = BoardTest;

void list_captures() {
  reset_move_lists();
  moves.capture_found = 0;
  generate_moves();
  ASSERT_EQ(moves.capture_found, 1);
}

struct PrecedenceCase {
  const char* name;
  const char* position;
  Steps listed;                 // before the filter, in generation order
  std::vector<int16_t> values;  // capture_value of each listed jump
  Steps kept;
};

TEST_F(Precedence, BestRoutesAreKept) {
  const PrecedenceCase cases[] = {
      {"two pieces in a row beat one", "W:W22,24:B18,10,20", {"22-13", "24-15"}, {80, 40}, {"22-13"}},
      {"a king's capture beats a man's (60 against 40)", "W:W22,K28:B18,23", {"28-19", "22-13"}, {60, 40},
       {"28-19"}},
      {"taking a king beats taking men (102 against 100)", "W:WK32,K17:B28,19,13,K5", {"32-23", "17-10"},
       {100, 102}, {"17-10"}},
      {"taking the king first wins a tie (103 against 102)", "W:WK32,K17:B28,K19,K13,5", {"32-23", "17-10"},
       {102, 103}, {"17-10"}},
      {"the same routes the other way round", "W:WK32,K17:BK28,19,13,K5", {"32-23", "17-10"}, {103, 102},
       {"32-23"}},
      {"fully equal routes all remain, in list order", "W:WK32,K17:B28,19,13,5", {"32-23", "17-10"},
       {100, 100}, {"32-23", "17-10"}},
      // Around a diamond and back to the start square, which the walk emptied;
      // the first piece taken is marked and cannot be jumped again.
      {"a circular route ends where it began", "W:WK23:B19,18,26,27", {"23-14", "23-30"}, {180, 180},
       {"23-14", "23-30"}},
  };
  for (const PrecedenceCase& c : cases) {
    SCOPED_TRACE(c.name);
    lay_out(c.position);
    list_captures();
    ASSERT_EQ(listed(), c.listed);
    reset_capture_values();
    const int16_t best = score_capture_sequences();
    std::vector<int16_t> values(moves.capture_value + 1, moves.capture_value + 1 + moves.move_count);
    EXPECT_EQ(values, c.values);
    EXPECT_EQ(best, *std::max_element(c.values.begin(), c.values.end()));
    keep_best_captures();
    EXPECT_EQ(listed(), c.kept);
    EXPECT_EQ(moves.capture_found, 1);
  }
}

TEST_F(Precedence, MoveOrderTravelsWithItsMove) {
  lay_out("W:WK32,K17:B28,K19,K13,5");
  list_captures();
  moves.move_order[1] = 5;
  moves.move_order[2] = 7;
  keep_best_captures();
  ASSERT_EQ(moves.move_count, 1);
  EXPECT_EQ(moves.move_order[1], 7);
}

TEST_F(Precedence, ASingleCaptureIsNotWalked) {
  lay_out("W:W22:B18");
  list_captures();
  reset_capture_values();
  moves.capture_value[1] = 777;
  keep_best_captures();
  EXPECT_EQ(moves.capture_value[1], 777);
  EXPECT_EQ(listed(), (Steps{"22-13"}));
}

TEST_F(Precedence, FilteringForOneStartSquare) {
  lay_out("W:W22,24:B18,10,20");
  list_captures();
  keep_best_captures_from(sq(24));
  EXPECT_EQ(moves.move_count, 0);  // that man may not capture now
  list_captures();
  keep_best_captures_from(sq(22));
  EXPECT_EQ(listed(), (Steps{"22-13"}));
  // No shortcut for a single jump: it is still checked against the square.
  lay_out("W:W22:B18");
  list_captures();
  keep_best_captures_from(sq(23));
  EXPECT_EQ(moves.move_count, 0);
}

// Where the published counts differ: the king-first preference looks at the
// first piece only, so both kings' captures of the king on 7 remain.
TEST_F(Precedence, OnlyTheFirstCapturedPieceDecidesBetweenKingRoutes) {
  lay_out("W:WK3,K4,5,17,20,K27,K28:BK7,K13,14,K15,21,24");
  EXPECT_EQ(legal_first_steps(), (Steps{"3-12", "4-11"}));
}

TEST_F(Precedence, TheWalkLeavesEverythingAsItFoundIt) {
  lay_out("W:WK3,K4,5,17,20,K27,K28:BK7,K13,14,K15,21,24");
  list_captures();
  moves.ply = 7;
  Board before;
  std::memcpy(before, position.board, sizeof before);
  const Steps list = listed();
  const int16_t* start = moves.move_from;
  const int16_t count = moves.move_count;
  score_capture_sequences();
  EXPECT_EQ(std::memcmp(before, position.board, sizeof before), 0);
  EXPECT_EQ(listed(), list);
  EXPECT_EQ(moves.move_from, start);
  EXPECT_EQ(moves.move_count, count);
  EXPECT_EQ(moves.ply, 7);
  EXPECT_EQ(moves.capture_found, 1);
}

// A route can only pass over squares off the edge rows and columns, 32 on the
// largest board, so a walk from a real game's position (level 0 or 1) stays
// far below level 67; the grid below lets a king take many of them.
TEST_F(Precedence, NoLegalPositionReachesTheLevelLimit) {
  int most_jumpable = 0;
  for (int width = 4; width <= 10; ++width)
    for (int height = 4; height <= 10; ++height)
      for (int corner = 0; corner <= 1; ++corner) {
        start_variant(width, height, corner, 1);
        int jumpable = 0;
        for (int n = 1; n <= geometry.playable_count; ++n) {
          const Square s = sq(n);
          if (row_of(s) > 1 && row_of(s) < height && column_of(s) > 1 && column_of(s) < width) ++jumpable;
        }
        most_jumpable = std::max(most_jumpable, jumpable);
      }
  EXPECT_EQ(most_jumpable, 32);
  EXPECT_LT(1 + most_jumpable, MAX_WALK_LEVEL);

  start_variant(10, 10, 1, 1);
  for (int n = 1; n <= geometry.playable_count; ++n) position.board[sq(n)] = EMPTY;
  for (int r = 2; r <= 8; r += 2)
    for (int c = 2; c <= 8; c += 2) position.board[square_at(c, r)] = BLACK_MAN;
  position.board[square_at(1, 1)] = WHITE_KING;
  position.side_to_move = WHITE;
  list_captures();
  reset_capture_values();
  const int16_t best = score_capture_sequences();
  // At least twelve of the sixteen men in one route.
  EXPECT_GE(best, 12 * MAN_POINTS + KING_MOVER_POINTS);
  EXPECT_LE(best, 16 * MAN_POINTS + KING_MOVER_POINTS);
}

struct Stop {
  static inline std::vector<std::string> calls;
  static inline int polls = 0;
  static void draw_board() { calls.push_back("draw_board"); }
  static void put_text(const char* text) { calls.push_back(std::string("put_text ") + text); }
  static int16_t poll_key() {
    ++polls;
    calls.push_back("poll_key");
    return polls < 3 ? int16_t(polls == 1 ? 0 : 'a') : int16_t(32);
  }
};

// Three jumps from level 65 reach level 67, the last one allowed.
int walk_from_level_65() {
  moves.ply = 65;
  keep_best_captures();
  return 42;
}

TEST_F(Precedence, TheLevelLimitStopsTheProgram) {
  board_display.draw_board = Stop::draw_board;
  board_display.put_text = Stop::put_text;
  board_display.poll_key = Stop::poll_key;
  Stop::calls.clear();
  Stop::polls = 0;

  // Three men in a zigzag for the king on 32, and a second capture to walk.
  lay_out("W:WK32,24:B28,27,26,20");
  list_captures();
  EXPECT_EQ(pc::run_program(walk_from_level_65), 42);
  EXPECT_TRUE(Stop::calls.empty());
  EXPECT_EQ(moves.move_count, 1);

  // A fourth man would need level 68.
  lay_out("W:WK32,24:B28,27,26,18,20");
  list_captures();
  EXPECT_EQ(pc::run_program(walk_from_level_65), 0);
  EXPECT_EQ(Stop::calls, (std::vector<std::string>{"draw_board", std::string("put_text ") + RECUR_OVERFLOW,
                                                   "poll_key", "poll_key", "poll_key"}));
}

} // namespace
