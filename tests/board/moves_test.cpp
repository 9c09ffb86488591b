/*
 * Checks the rules that judge, make and record moves and that end the game, through is_legal_move,
 * make_move and check_game_end. These work on the shared position, moves and record, so the tests
 * look at what a call leaves there as well as at its result. A capture is played one jump per
 * make_move call while record.capture_pending is set, and make_move leaves side_to_move alone, so
 * the caller passes the turn. Display output is observed by replacing the hooks of board_display
 * with functions that log each call as text.
 */
#include "tests/board/board_fixture.h"

namespace {

using Referee = BoardTest;

// Records every call the rules make to the display.
struct Recorder {
  // The hooks are static functions without an object, so the log is static too and shared by all
  // tests; attach empties it.
  static inline std::vector<std::string> calls;
  static void wait_retrace() { calls.push_back("wait"); }
  static void draw(Square s, int16_t code) { calls.push_back("draw " + std::to_string(s) + " " + std::to_string(code)); }
  static void tone(int16_t hz, int16_t frames) {
    calls.push_back("tone " + std::to_string(hz) + " " + std::to_string(frames));
  }
  static void colour(int16_t c) { calls.push_back("colour " + std::to_string(c)); }
  // The row is logged before the text, the reverse of the parameter order; expected strings have
  // to follow that.
  static void panel(const char* text, int16_t row) {
    calls.push_back("panel " + std::to_string(row) + " " + text);
  }
  // Call this after the set-up of a case, so that the log holds only what the tested call does.
  static void attach() {
    calls.clear();
    board_display.wait_retrace = wait_retrace;
    board_display.draw_square_index = draw;
    board_display.play_tone = tone;
    board_display.set_text_colour = colour;
    board_display.panel_line = panel;
  }
};

struct Request {
  const char* name;
  const char* position;
  int from, to;  // square numbers; to -1 asks for any step
  // 0 means refused; otherwise it is the 1-based place of the step in the list, and 1 for an
  // allowed "any step" request.
  int16_t result;
  int16_t capture_found;
  Steps listed;  // the list left behind
};

TEST_F(Referee, LegalityOfRequests) {
  // In the last two cases 22 jumps over 18 to 13 and can go on over 10, taking two men, while 24
  // takes only the man on 20. So 24-15 is refused although it is a capture, and nothing stays
  // listed. A refusal without captures, such as 22-17, still leaves the piece's own steps listed.
  const Request cases[] = {
      {"an empty square", nullptr, 17, -1, 0, 0, {}},
      {"the opponent's piece", nullptr, 9, 13, 0, 0, {}},
      {"any step of a piece with two", nullptr, 22, -1, 1, 0, {"22-19", "22-18"}},
      {"the second of two steps", nullptr, 22, 18, 2, 0, {"22-19", "22-18"}},
      {"a blocked step", nullptr, 22, 17, 0, 0, {"22-19", "22-18"}},
      {"a step while a capture exists elsewhere", "W:W22,24:B18", 24, 20, 0, 1, {}},
      {"a capture that is not among the best", "W:W22,24:B18,10,20", 24, 15, 0, 1, {}},
      {"the best capture", "W:W22,24:B18,10,20", 22, 13, 1, 1, {"22-13"}},
  };
  for (const Request& c : cases) {
    SCOPED_TRACE(c.name);
    setup_new_game();
    if (c.position) lay_out(c.position);
    // -1 is not a square number, so it must bypass sq().
    const Square to = c.to < 0 ? Square(-1) : sq(c.to);
    EXPECT_EQ(is_legal_move(sq(c.from), to), c.result);
    EXPECT_EQ(moves.capture_found, c.capture_found);
    EXPECT_EQ(listed(), c.listed);
  }
}

TEST_F(Referee, RefusedMoveChangesNothing) {
  Recorder::attach();
  Board before;
  std::copy(std::begin(position.board), std::end(position.board), before);
  // 1 means refused and 0 means made. Animation is asked for here, so the empty log below shows
  // that the refusal comes before any drawing.
  EXPECT_EQ(make_move(sq(22), sq(17), 1), 1);
  // "Any destination" is for the legality question only: no step is made.
  EXPECT_EQ(make_move(sq(22), -1, 1), 1);
  EXPECT_TRUE(std::equal(std::begin(before), std::end(before), position.board));
  EXPECT_EQ(record.record_length, 0);
  EXPECT_TRUE(Recorder::calls.empty());
}

TEST_F(Referee, StepIsMadeAndRecorded) {
  EXPECT_EQ(make_move(sq(22), sq(18), 0), 0);
  EXPECT_EQ(position.board[sq(22)], EMPTY);
  EXPECT_EQ(position.board[sq(18)], WHITE_MAN);
  EXPECT_EQ(record.capture_pending, 0);
  ASSERT_EQ(record.record_length, 1);
  // An entry packs both board indices, not square numbers: 35 * 256 + 46 = 9006. Entries start at
  // index 1.
  EXPECT_EQ(record.game_record[1], sq(22) * 256 + sq(18));
}

// A man with three captures must start; after his first jump the king's two
// would be worth more than his remaining two, yet he goes on.
constexpr const char* MAN_BEFORE_KING = "W:W32,K25:B28,19,10,21,13";

// The man's route is 32-23-14-5, taking 28, 19 and 10; the king's is 25-18-9, taking 21 and 13.
// After one jump both have two captures left, so choosing afresh among all pieces would switch to
// the king.
TEST_F(Referee, ACaptureContinuesWithTheSamePiece) {
  lay_out(MAN_BEFORE_KING);
  EXPECT_EQ(legal_first_steps(), (Steps{"32-23"}));
  ASSERT_EQ(make_move(sq(32), sq(23), 0), 0);
  EXPECT_EQ(position.board[sq(28)], EMPTY);
  EXPECT_EQ(record.capture_pending, 1);
  EXPECT_EQ(listed(), (Steps{"23-14"}));  // the further jumps, as make_move leaves them
  EXPECT_EQ(is_legal_move(sq(23), -1), 1);
  EXPECT_EQ(listed(), (Steps{"23-14"}));
  ASSERT_EQ(make_move(sq(23), sq(14), 0), 0);
  ASSERT_EQ(make_move(sq(14), sq(5), 0), 0);
  EXPECT_EQ(record.capture_pending, 0);
  // Each jump is a record entry of its own, so one capture of three men adds three.
  EXPECT_EQ(record.record_length, 3);
  EXPECT_EQ(position.board[sq(5)], WHITE_MAN);
}

// A jump onto the far row crowns the man and ends his move, although the new
// king could capture the man on 7 next.
TEST_F(Referee, CrowningEndsACapture) {
  // The man jumps from index 66 over 75 to 84 in row 8. From there a king could go over 73 to 62,
  // so only the crowning rule ends the move.
  lay_out("W:W10:B6,7");
  ASSERT_EQ(make_move(sq(10), sq(3), 0), 0);
  EXPECT_EQ(position.board[sq(3)], WHITE_KING);
  EXPECT_EQ(position.board[sq(6)], EMPTY);
  EXPECT_EQ(position.board[sq(7)], BLACK_MAN);
  EXPECT_EQ(record.capture_pending, 0);
  // Crowning by a plain step, for Black on row 1.
  lay_out("B:W29:B26");
  ASSERT_EQ(make_move(sq(26), sq(30), 0), 0);
  EXPECT_EQ(position.board[sq(30)], BLACK_KING);
}

TEST_F(Referee, TheStepAfterAFullRecordIsMadeButNotRecorded) {
  lay_out("W:WK32:BK1");
  const int route[2][2] = {{32, 28}, {1, 5}};
  for (int step = 1; step <= MAX_RECORD + 1; ++step) {
    const int side = (step - 1) % 2;
    // Each king goes out and back in a cycle of four steps: 32-28, 1-5, 28-32, 5-1. Step 1997 is
    // the first of a cycle and step 1998 the second.
    const bool back = (step - 1) % 4 >= 2;
    const int from = route[side][back ? 1 : 0], to = route[side][back ? 0 : 1];
    ASSERT_EQ(make_move(sq(from), sq(to), 0), 0) << "step " << step;
    position.side_to_move = opponent(position.side_to_move);
  }
  EXPECT_EQ(record.record_length, MAX_RECORD);
  // Step 1997 was White's 32-28; step 1998, Black's 1-5, is on the board only.
  EXPECT_EQ(record.game_record[MAX_RECORD], sq(32) * 256 + sq(28));
  EXPECT_EQ(position.board[sq(5)], BLACK_KING);
  EXPECT_EQ(position.board[sq(1)], EMPTY);
}

// Once the record is full its last entry no longer names the piece that is
// capturing; the capture must still go on with that piece alone.
TEST_F(Referee, ACaptureGoesOnAfterTheRecordIsFull) {
  lay_out(MAN_BEFORE_KING);
  record.record_length = MAX_RECORD;
  // Squares 1 and 5 are empty in this position, so a continuation that took its piece from the
  // last entry would not find the man on 23.
  for (int i = 1; i <= MAX_RECORD; ++i) record.game_record[i] = uint16_t(sq(1) * 256 + sq(5));
  ASSERT_EQ(make_move(sq(32), sq(23), 0), 0);
  EXPECT_EQ(record.capture_pending, 1);
  EXPECT_EQ(make_move(sq(23), sq(14), 0), 0);
  EXPECT_EQ(make_move(sq(14), sq(5), 0), 0);
  EXPECT_EQ(position.board[sq(10)], EMPTY);
}

TEST_F(Referee, AnimationFlashesAndTones) {
  struct Case {
    int16_t show;
    int flashes;
  };
  for (const Case c : {Case{1, 3}, Case{2, 1}, Case{5, 1}, Case{0, 0}}) {
    SCOPED_TRACE(testing::Message() << "show " << c.show);
    lay_out("W:W10:B6,7");
    Recorder::attach();
    const Square from = sq(10), to = sq(3), taken = sq(6);
    ASSERT_EQ(make_move(from, to, c.show), 0);
    std::vector<std::string> expected;
    auto draw = [](Square s, int16_t code) { return "draw " + std::to_string(s) + " " + std::to_string(code); };
    for (int i = 0; i < c.flashes; ++i) {
      // One flash shows the position before and then after the jump, each with its own tone: 10 *
      // 66 + 200 = 860 Hz and 10 * 84 + 500 = 1340 Hz. The landing square already shows the king.
      for (const std::string& call : {std::string("wait"), draw(from, WHITE_MAN), draw(to, EMPTY),
                                      "tone " + std::to_string(10 * from + 200) + " 1", std::string("wait"),
                                      draw(from, EMPTY), draw(to, WHITE_KING),
                                      "tone " + std::to_string(10 * to + 500) + " 1"})
        expected.push_back(call);
    }
    // The captured man is erased once, after the last flash; with show 0 nothing is drawn at all.
    if (c.flashes) expected.push_back(draw(taken, EMPTY));
    EXPECT_EQ(Recorder::calls, expected);
  }
}

struct EndCase {
  const char* name;
  int width, height, men;
  GameType type;
  const char* position;  // nullptr: the variant's start
  // 0 while the game goes on, 1 when Black has won, 2 when White has won.
  int16_t result;
};

TEST_F(Referee, EndOfTheGame) {
  // A man on its crowning row, like Black's on 32, cannot step, which loses normally but wins a
  // suicide game. In a king race White's king decides even when Black owns one too. On the full
  // 10x10 board White moves first and has no empty square to go to.
  const EndCase cases[] = {
      {"the game goes on", 8, 8, 12, NORMAL, nullptr, 0},
      {"black cannot move", 8, 8, 12, NORMAL, "B:W1:B32", 2},
      {"black cannot move in a suicide game", 8, 8, 12, KAMIKAZI, "B:W1:B32", 1},
      {"white has no pieces", 8, 8, 12, NORMAL, "W:W:B5", 1},
      {"a white king in a king race, black to move", 8, 8, 12, KING_RACE, "B:WK1:B20", 2},
      {"a white king in a king race, white to move", 8, 8, 12, KING_RACE, "W:WK1:B20", 2},
      {"both own a king in a king race", 8, 8, 12, KING_RACE, "B:WK1:BK32", 2},
      {"a black king in a king race", 8, 8, 12, KING_RACE, "W:W25:BK32", 1},
      {"a king race without kings goes on", 8, 8, 12, KING_RACE, nullptr, 0},
      {"a king race without kings ends like a normal game", 8, 8, 12, KING_RACE, "B:W1:B32", 2},
      {"a full 10 x 10 board leaves white no move", 10, 10, 25, NORMAL, nullptr, 1},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.name);
    start_variant(c.width, c.height, 1, c.men, c.type);
    if (c.position) lay_out(c.position);
    // Switched on so that the test can see a finished game turn it off and an unfinished one leave
    // it on.
    session.auto_play = 1;
    Recorder::attach();
    EXPECT_EQ(check_game_end(), c.result);
    if (c.result == 0) {
      EXPECT_TRUE(Recorder::calls.empty());
      EXPECT_EQ(session.auto_play, 1);
      continue;
    }
    EXPECT_EQ(Recorder::calls, (std::vector<std::string>{
                                   "colour 12", c.result == 2 ? "panel 12 White Wins!" : "panel 12 Black Wins!",
                                   "panel 13 Hit ESC.."}));
    EXPECT_EQ(session.auto_play, 0);
  }
}

} // namespace
