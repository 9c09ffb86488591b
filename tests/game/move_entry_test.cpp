// The human's move: messages, the direction keys in both orientations,
// clicks, jumps by the second try, continued captures and leaving one.
#include "game_fixture.h"

#include "game/move_entry.h"

namespace {

using namespace game_test;

class MoveEntry : public ::testing::Test {
 protected:
  void SetUp() override { set_up = GameSetUp{}; }
};

// White at 4,4 may take the man on 3,5 or the one on 5,5.
const Layout TWO_CAPTURES = {{
    "........",
    "........",
    "........",
    "..b.b...",
    "...w....",
    "........",
    "........",
    "w.......",
}};

// White at 4,4 takes 5,5 and then 7,7, one way each, crowning on 8,8.
const Layout TWO_JUMPS = {{
    ".b......",
    "......b.",
    "........",
    "....b...",
    "...w....",
    "........",
    "........",
    "w.......",
}};

// White at 2,2 takes 3,3 and then has the choice of 3,5 and 5,5.
const Layout CHOICE_AFTER_A_JUMP = {{
    ".b......",
    "........",
    "........",
    "..b.b...",
    "........",
    "..b.....",
    ".w......",
    "........",
}};

std::string panel_row_now(int row) { return panel_row(frame(), row); }

TEST_F(MoveEntry, MessagesForSquaresWithoutAMove) {
  struct Case {
    const char* what;
    bool capture_layout;
    int c, r;
    const char* message;
  } cases[] = {
      {"empty square", false, 4, 4, "BAD MOVE!"},
      {"opponent's man", false, 2, 6, "BAD MOVE!"},
      {"unplayable square", false, 4, 5, "BAD MOVE!"},
      {"blocked man", false, 1, 1, "BAD MOVE!"},
      {"man that cannot capture while another can", true, 1, 1, "YOU MUST JUMP!"},
  };
  for (const Case& c : cases) {
    Script s;
    s.select(c.c, c.r);
    const RunResult run = c.capture_layout ? play_from(TWO_CAPTURES, s.text) : play(s.text);
    ASSERT_EQ(run.error, "") << c.what;
    EXPECT_TRUE(contains(panel_row_now(21), c.message)) << c.what << ": " << panel_row_now(21);
    EXPECT_EQ(record.record_length, 0) << c.what;
    EXPECT_EQ(position.side_to_move, WHITE) << c.what;
  }
}

TEST_F(MoveEntry, APieceWithOneMoveMovesOnEnter) {
  Script s;
  s.key("F5").select(1, 3);  // its only step is to 2,4
  ASSERT_EQ(play(s.text).error, "");
  EXPECT_EQ(at(2, 4), WHITE_MAN);
  EXPECT_EQ(at(1, 3), EMPTY);
  ASSERT_EQ(record.record_length, 1);
  EXPECT_EQ(record.game_record[1], record_word(square_at(1, 3), square_at(2, 4)));
  EXPECT_EQ(position.side_to_move, BLACK);
}

// The man on 3,3 may step to 2,4 or 4,4; the keys follow the picture.
TEST_F(MoveEntry, DirectionKeysFollowTheScreen) {
  struct Case {
    bool inverted;
    const char* key;
    int c, r;  // where the man lands; 0 for no move
  } cases[] = {
      {true, "7", 4, 4},  {true, "9", 2, 4},  {true, "Home", 4, 4}, {true, "PgUp", 2, 4},
      {false, "1", 2, 4}, {false, "3", 4, 4}, {false, "End", 2, 4}, {false, "PgDn", 4, 4},
      {true, "1", 0, 0},  {true, "2", 0, 0},  {false, "7", 0, 0},   {true, "8", 0, 0},
  };
  for (const Case& c : cases) {
    Script s;
    s.key("F5");
    if (!c.inverted) {
      s.key("F6");
      s.inverted = false;
    }
    s.select(3, 3).key(c.key);
    ASSERT_EQ(play(s.text).error, "") << c.key;
    if (c.c == 0) {
      EXPECT_EQ(at(3, 3), WHITE_MAN) << c.key;
      EXPECT_EQ(record.record_length, 0) << c.key;
      EXPECT_EQ(position.side_to_move, WHITE) << c.key;
    } else {
      EXPECT_EQ(at(3, 3), EMPTY) << c.key;
      EXPECT_EQ(at(c.c, c.r), WHITE_MAN) << c.key << " inverted " << c.inverted;
      EXPECT_EQ(position.side_to_move, BLACK) << c.key;
    }
  }
}

TEST_F(MoveEntry, EscOrEnterLetsThePieceGo) {
  for (const char* key : {"Esc", "Enter"}) {
    Script s;
    s.key("F5").select(3, 3).key(key);
    ASSERT_EQ(play(s.text).error, "") << key;
    EXPECT_EQ(at(3, 3), WHITE_MAN) << key;
    EXPECT_EQ(record.record_length, 0) << key;
    EXPECT_EQ(position.side_to_move, WHITE) << key;
  }
}

TEST_F(MoveEntry, JumpByADiagonalKeyNamesTheJumpedSquare) {
  Script s;
  s.key("F5").select(4, 4).toward(-1, +1);
  ASSERT_EQ(play_from(TWO_CAPTURES, s.text).error, "");
  EXPECT_EQ(at(2, 6), WHITE_MAN);
  EXPECT_EQ(at(3, 5), EMPTY);
  EXPECT_EQ(at(4, 4), EMPTY);
  EXPECT_EQ(at(5, 5), BLACK_MAN);
  const std::string expected = "Move:" + std::to_string(geometry.square_number[square_at(4, 4)]) + "-" +
                               std::to_string(geometry.square_number[square_at(3, 5)]);
  EXPECT_TRUE(contains(panel_row_now(21), expected)) << panel_row_now(21) << " / " << expected;
}

TEST_F(MoveEntry, AClickOnTheJumpedManOrOnTheLandingSquareJumps) {
  struct Case {
    int c, r;
  } cases[] = {{5, 5}, {6, 6}};
  for (const Case& c : cases) {
    Script s;
    s.key("F5").click_select(4, 4).click(c.c, c.r);
    ASSERT_EQ(play_from(TWO_CAPTURES, s.text).error, "");
    EXPECT_EQ(at(6, 6), WHITE_MAN) << c.c << "," << c.r;
    EXPECT_EQ(at(5, 5), EMPTY) << c.c << "," << c.r;
    EXPECT_EQ(at(3, 5), BLACK_MAN) << c.c << "," << c.r;
    EXPECT_EQ(position.side_to_move, BLACK);
  }
}

// A click far from the piece: the step doubled would point outside the
// board, and nothing may move there.
TEST_F(MoveEntry, AClickFarAwayMovesNothing) {
  Script s;
  s.key("F5").select(3, 3).click(1, 1).key("Esc");
  ASSERT_EQ(play(s.text).error, "");
  EXPECT_EQ(at(3, 3), WHITE_MAN);
  EXPECT_EQ(at(1, 1), WHITE_MAN);
  EXPECT_EQ(record.record_length, 0);
  count_pieces();
  EXPECT_EQ(pieces_of(WHITE), 12);
}

TEST_F(MoveEntry, ATwoJumpCaptureCompletesAfterOneEnter) {
  Script s;
  s.key("F5").select(4, 4);
  ASSERT_EQ(play_from(TWO_JUMPS, s.text).error, "");
  EXPECT_EQ(at(8, 8), WHITE_KING);
  EXPECT_EQ(at(5, 5), EMPTY);
  EXPECT_EQ(at(7, 7), EMPTY);
  EXPECT_EQ(record.record_length, 2);
  EXPECT_EQ(position.side_to_move, BLACK);
}

TEST_F(MoveEntry, ACaptureGoesOnWithTheChoiceOfTheNextJump) {
  Script s;
  // The first jump is the only one and made at once; the cursor follows it.
  // A straight key matches no jump and is asked again.
  s.key("F5").select(2, 2).cursor_now(4, 4).key("2").toward(+1, +1);
  ASSERT_EQ(play_from(CHOICE_AFTER_A_JUMP, s.text).error, "");
  EXPECT_EQ(at(6, 6), WHITE_MAN);
  EXPECT_EQ(at(3, 3), EMPTY);
  EXPECT_EQ(at(5, 5), EMPTY);
  EXPECT_EQ(at(3, 5), BLACK_MAN);
  EXPECT_EQ(record.record_length, 2);
  EXPECT_EQ(position.side_to_move, BLACK);
}

// Leaving a capture half way takes its jumps back: the same piece would have
// to finish it, so no other move may follow a half capture.
TEST_F(MoveEntry, EscOrEnterInTheMiddleOfACaptureTakesItBack) {
  for (const char* key : {"Esc", "Enter"}) {
    Script s;
    s.key("F5").select(2, 2).key(key);
    ASSERT_EQ(play_from(CHOICE_AFTER_A_JUMP, s.text).error, "") << key;
    EXPECT_EQ(at(2, 2), WHITE_MAN) << key;
    EXPECT_EQ(at(3, 3), BLACK_MAN) << key;
    EXPECT_EQ(at(4, 4), EMPTY) << key;
    EXPECT_EQ(record.record_length, 0) << key;
    EXPECT_EQ(record.capture_pending, 0) << key;
    EXPECT_EQ(position.side_to_move, WHITE) << key;
    count_pieces();
    EXPECT_EQ(pieces_of(BLACK), 4) << key;
  }
}

TEST_F(MoveEntry, TheWaitingToneIsPitchedByTheCursorSquare) {
  Script s;
  s.key("F5").select(3, 3).line("frames 30").key("Esc");  // (3 + 3) x 50 + 100
  ASSERT_EQ(play(s.text).error, "");
  EXPECT_TRUE(heard_nominal(400));
}

TEST(DirectionStep, NegatedOnTheTurnedBoard) {
  session = GameSession{};
  for (int16_t i = 0; i < 8; ++i) {
    session.board_inverted = 0;
    const ScreenStep plain = direction_step(i);
    session.board_inverted = 1;
    const ScreenStep turned = direction_step(i);
    EXPECT_EQ(plain.dx, DIRECTION_STEPS[i].dx);
    EXPECT_EQ(plain.dy, DIRECTION_STEPS[i].dy);
    EXPECT_EQ(turned.dx, -plain.dx);
    EXPECT_EQ(turned.dy, -plain.dy);
  }
}

} // namespace
