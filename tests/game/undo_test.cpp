// Undo by replaying the record, one step or jump at a time, from the start
// of the variant or from a restarted record.
#include "game_fixture.h"

#include <array>

namespace {

using namespace game_test;

using Picture = std::array<int16_t, BOARD_SIZE>;

Picture board_now() {
  Picture p{};
  for (int i = 0; i < BOARD_SIZE; ++i) p[size_t(i)] = position.board[i];
  return p;
}

class Undo : public ::testing::Test {
 protected:
  void SetUp() override { set_up = GameSetUp{}; }
};

TEST_F(Undo, TwiceTakesBackTheHumanMoveAndTheReply) {
  ASSERT_EQ(play("idle\n").error, "");
  const Picture start = board_now();
  Script s;
  s.select(3, 3).key("7");  // White to 4,4, and the computer answers
  ASSERT_EQ(play(s.text).error, "");
  ASSERT_EQ(record.record_length, 2);
  ASSERT_EQ(position.side_to_move, WHITE);
  const uint16_t human = record.game_record[1];

  ASSERT_EQ(play(Script(s).key("u").text).error, "");
  EXPECT_EQ(record.record_length, 1);
  EXPECT_EQ(record.game_record[1], human);
  EXPECT_EQ(position.side_to_move, BLACK);
  EXPECT_EQ(at(4, 4), WHITE_MAN);

  ASSERT_EQ(play(Script(s).key("u").key("u").text).error, "");
  EXPECT_EQ(record.record_length, 0);
  EXPECT_EQ(position.side_to_move, WHITE);
  EXPECT_EQ(board_now(), start);
  EXPECT_EQ(record.standard_start, 1);

  // An empty record: "u" does nothing.
  ASSERT_EQ(play(Script(s).key("u").key("u").key("u").text).error, "");
  EXPECT_EQ(board_now(), start);
}

// White at 2,2 takes 3,3, 5,5 and 7,7, crowning on 8,8.
const Layout THREE_JUMPS = {{
    ".b......",
    "......b.",
    "........",
    "....b...",
    "........",
    "..b.....",
    ".w......",
    "........",
}};

TEST_F(Undo, AThreeJumpCaptureComesBackOneJumpAtATime) {
  Script s;
  s.key("F5").select(2, 2);
  ASSERT_EQ(play_from(THREE_JUMPS, s.text).error, "");
  ASSERT_EQ(record.record_length, 3);
  ASSERT_EQ(at(8, 8), WHITE_KING);
  struct Step {
    int16_t length;
    int c, r;  // where the white piece stands
    std::vector<std::pair<int, int>> black;
  } steps[] = {
      {2, 6, 6, {{7, 7}, {2, 8}}},
      {1, 4, 4, {{5, 5}, {7, 7}, {2, 8}}},
      {0, 2, 2, {{3, 3}, {5, 5}, {7, 7}, {2, 8}}},
  };
  for (const Step& step : steps) {
    s.key("u");
    ASSERT_EQ(play_from(THREE_JUMPS, s.text).error, "");
    EXPECT_EQ(record.record_length, step.length);
    EXPECT_EQ(at(step.c, step.r), WHITE_MAN) << step.length;
    count_pieces();
    EXPECT_EQ(pieces_of(WHITE), 1) << step.length;
    EXPECT_EQ(pieces_of(BLACK), int(step.black.size())) << step.length;
    for (const auto& [c, r] : step.black) EXPECT_EQ(at(c, r), BLACK_MAN) << c << "," << r;
  }
  EXPECT_EQ(position.side_to_move, WHITE);
}

TEST_F(Undo, AfterARestartTheUndoReplaysFromThatPosition) {
  Script s;
  // White to 4,4; then "x" makes it White's turn again from here.
  s.key("F5").select(3, 3).key("7").key("x");
  ASSERT_EQ(play(s.text).error, "");
  const Picture at_x = board_now();
  s.cursor_to(5, 3).key("Enter").key("9");  // White again: 5,3 to 4,4 is blocked, 6,4 it is
  ASSERT_EQ(play(s.text).error, "");
  ASSERT_EQ(record.record_length, 1);
  ASSERT_EQ(at(6, 4), WHITE_MAN);
  s.key("u");
  ASSERT_EQ(play(s.text).error, "");
  EXPECT_EQ(board_now(), at_x);
  EXPECT_EQ(position.side_to_move, WHITE);
  EXPECT_EQ(record.standard_start, 0);
}

TEST_F(Undo, AnEditedStartIsReplayedWithItsSideToMove) {
  const Layout black_to_move = {{
      ".b......",
      "........",
      "........",
      "....b...",
      "........",
      "........",
      "........",
      "w.......",
  }, BLACK};
  Script s;
  s.key("F5").select(2, 8).key("3");  // Black: 2,8 to 1,7 (down left on the turned board)
  ASSERT_EQ(play_from(black_to_move, s.text).error, "");
  ASSERT_EQ(record.record_length, 1);
  ASSERT_EQ(at(2, 8), EMPTY);
  s.key("u");
  ASSERT_EQ(play_from(black_to_move, s.text).error, "");
  EXPECT_EQ(record.record_length, 0);
  EXPECT_EQ(at(2, 8), BLACK_MAN);
  EXPECT_EQ(at(1, 7), EMPTY);
  EXPECT_EQ(at(5, 5), BLACK_MAN);
  EXPECT_EQ(at(1, 1), WHITE_MAN);
  EXPECT_EQ(position.side_to_move, BLACK);
}

TEST(ReplayRecord, StopsAtAStepThatCannotBeMade) {
  pc::MachineConfig cfg;
  cfg.clock = pc::ClockKind::Script;
  pc::machine().reset(cfg);
  reset_game_state();
  setup_new_game();
  const Square a = square_at(3, 3), b = square_at(4, 4), c = square_at(6, 6), d = square_at(5, 5);
  ASSERT_EQ(make_move(a, b, 0), 0);
  position.side_to_move = BLACK;
  ASSERT_EQ(make_move(c, d, 0), 0);
  // A third entry that no piece can make: a white man two rows forward.
  record.game_record[3] = record_word(square_at(1, 3), square_at(1, 5));
  record.record_length = 3;
  replay_record(3);
  EXPECT_EQ(record.record_length, 2);
  EXPECT_EQ(position.board[b], WHITE_MAN);
  EXPECT_EQ(position.board[d], BLACK_MAN);
  EXPECT_EQ(position.board[square_at(1, 3)], WHITE_MAN);
  EXPECT_FALSE(pc::machine().tone_log().empty());  // the random tones
}

} // namespace
