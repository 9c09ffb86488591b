// The computer's whole move as the game shows it: book, forced moves,
// searched moves, capture sequences, the end of the game, ESC, and the panel
// report that the game draws through the engine's display hooks.
#include "game/search_report.h"
#include "tests/display/display_fixture.h"
#include "tests/engine/engine_fixture.h"

namespace {

class ComputerMoveTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    install_engine_display();
    engine_settings.time_per_move = 1;
  }

  // The panel row's text from the panel's column, without trailing spaces.
  static std::string panel_row(int row) {
    std::string s = text_row(row).substr(size_t(screen.panel_column - 1));
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }

  static std::vector<std::string> recorded() {
    std::vector<std::string> out;
    for (int i = 1; i <= record.record_length; ++i) {
      const uint16_t w = record.game_record[i];
      out.push_back(std::to_string(num(record_from(w))) + "-" + std::to_string(num(record_to(w))));
    }
    return out;
  }
};

TEST_F(ComputerMoveTest, ForcedMoveIsPlayedWithoutASearch) {
  lay_out("W:W22:B18");  // 22 must take 18, landing on 13
  search.positions_evaluated = 1234;
  computer_move();
  EXPECT_EQ(recorded(), std::vector<std::string>{"22-13"});
  EXPECT_EQ(search.positions_evaluated, 0u);
  EXPECT_EQ(session.moves_made, 1);
  EXPECT_EQ(panel_row(9), "Best: 22-13");
  EXPECT_EQ(panel_row(10), "Eval: 0");
  EXPECT_EQ(panel_row(5), "#Mov: 1");
  EXPECT_EQ(panel_row(7), "Sec: 0");
  EXPECT_EQ(panel_row(8), "Pos: 0");
}

TEST_F(ComputerMoveTest, OpeningBookAnswersTheStart) {
  computer_move();
  ASSERT_EQ(record.record_length, 1);
  const std::string first = recorded()[0];
  const std::vector<std::string> openings = {"23-19", "23-20", "21-18", "22-18", "22-19", "21-17", "24-20"};
  EXPECT_NE(std::find(openings.begin(), openings.end(), first), openings.end()) << first;
  EXPECT_EQ(panel_row(10), "Eval: 0");
}

TEST_F(ComputerMoveTest, SearchedMoveIsReportedAndMade) {
  engine_settings.book_mode = 0;
  computer_move();
  ASSERT_EQ(record.record_length, 1);
  EXPECT_EQ(panel_row(9), "Best: " + recorded()[0]);
  EXPECT_EQ(panel_row(8), "Pos: " + std::to_string(search.positions_evaluated));
  EXPECT_GT(search.positions_evaluated, 0u);
  EXPECT_EQ(panel_row(10), "Eval: " + std::to_string(search.best_score[1]));
  EXPECT_EQ(position.side_to_move, WHITE);  // the caller switches it
  EXPECT_EQ(session.moves_made, 1);
}

// 32 takes 28, 19 and 10: three decisions, three panel reports, one move.
TEST_F(ComputerMoveTest, ThreeJumpCaptureIsOneMove) {
  engine_settings.book_mode = 0;
  lay_out("W:W32,21:B28,19,10,4,12");
  computer_move();
  EXPECT_EQ(recorded(), (std::vector<std::string>{"32-23", "23-14", "14-5"}));
  EXPECT_EQ(session.moves_made, 1);
  EXPECT_EQ(panel_row(5), "#Mov: 1");
  EXPECT_EQ(position.board[sq(5)], WHITE_MAN);
  for (int n : {28, 19, 10}) EXPECT_EQ(position.board[sq(n)], EMPTY) << n;
}

TEST_F(ComputerMoveTest, CrowningEndsTheCapture) {
  engine_settings.book_mode = 0;
  position.side_to_move = BLACK;
  lay_out("B:W26,27:B21");  // 21 takes 26 and is crowned on 30; the king could take 27
  computer_move();
  EXPECT_EQ(recorded(), std::vector<std::string>{"21-30"});
  EXPECT_EQ(position.board[sq(30)], BLACK_KING);
  EXPECT_EQ(position.board[sq(27)], WHITE_MAN);
  EXPECT_EQ(record.capture_pending, 0);
}

TEST_F(ComputerMoveTest, NoMoveAnnouncesTheEnd) {
  struct Case { const char* position; GameType type; const char* result; };
  const Case cases[] = {
      {"W:W29:B22,25,26", NORMAL, "Black Wins!"},
      {"W:W29:B22,25,26", KAMIKAZI, "White Wins!"},
      {"W:W22:BK11", KING_RACE, "Black Wins!"},  // a king stands: no move even when 22 could go
  };
  for (const Case& c : cases) {
    start_variant(8, 8, 1, 12, c.type);
    board_display.panel_line = panel_line;
    board_display.set_text_colour = set_text_colour;
    lay_out(c.position);
    computer_move();
    board_display = BoardDisplay{};
    EXPECT_EQ(record.record_length, 0) << c.position;
    EXPECT_EQ(panel_row(12), c.result) << c.position;
    EXPECT_EQ(session.moves_made, 0) << c.position;
  }
}

TEST_F(ComputerMoveTest, EscapeGivesUpTheMove) {
  engine_settings.book_mode = 0;
  session.auto_play = 1;
  pc::machine().push_key(27, 0);
  pc::machine().push_key(27, 0);
  pc::machine().push_key('x', 0);
  pc::machine().push_key('y', 0);
  computer_move();
  EXPECT_EQ(record.record_length, 0);
  EXPECT_EQ(session.auto_play, 0);
  EXPECT_EQ(position.side_to_move, BLACK);  // the caller's switch gives White the move again
  EXPECT_EQ(session.moves_made, 0);
  // The second ESC was dropped, and 'x' ended the wait; 'y' is still there.
  EXPECT_EQ(pc::machine().keys_waiting(), 1u);
}

TEST_F(ComputerMoveTest, BestLineMessage) {
  show_best_line_state();
  EXPECT_EQ(text_row(25).substr(0, 79), std::string("Best-line OFF. (CTRL-B enables)") + std::string(48, ' '));
  time_control.best_line_on = 1;
  show_best_line_state();
  EXPECT_EQ(text_row(25).substr(0, 31), "Best-line ON. (CTRL-B disables)");
}

TEST_F(ComputerMoveTest, BestLineIsDrawnWhenOn) {
  engine_settings.book_mode = 0;
  time_control.best_line_on = 1;
  computer_move();
  // Pairs of square numbers, each padded to five columns; the first is the move played.
  const std::string row = text_row(25);
  const std::string played = recorded()[0];
  const std::string first = played.substr(0, played.find('-')) + played.substr(played.find('-') + 1);
  EXPECT_EQ(row.substr(0, first.size()), first);
  EXPECT_EQ(row.substr(first.size(), 5 - first.size()), std::string(5 - first.size(), ' '));
}

} // namespace
