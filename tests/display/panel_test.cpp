// The side panel's fixed lines, read back from the text screen.
#include "display/panel.h"

#include "board/board.h"
#include "tests/display/display_fixture.h"

namespace {

// Gives each test a fresh one-player game on a reset machine, with the cursor on a playable
// square. Tests then change the globals, call draw_panel and read the rows back.
class PanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_machine();
    display.video_mode = EGA;  // plain-text title, and the text colour kept
    setup_new_game();
    session.two_player = 0;
    session.cursor_x = 3;
    session.cursor_y = 5;
  }

  // The panel column counts from 1 and the string from 0, hence the - 1.
  static std::string row(int r) { return text_row(r).substr(size_t(screen.panel_column - 1)); }
  static std::string row_start(int r, size_t n) { return row(r).substr(0, n); }
};

TEST_F(PanelTest, FixedLines) {
  draw_panel(20, 4);
  EXPECT_EQ(row_start(1, 19), "   ZORBELMANTIKO   ");
  EXPECT_EQ(row_start(14, 11), "           ");
  EXPECT_EQ(row_start(15, 9), "IQ:20    ");
  EXPECT_EQ(row_start(16, 16), "Level:4 (+/-)   ");
  EXPECT_EQ(row_start(18, 11), "WHITE move.");
  EXPECT_EQ(row_start(22, 17), "F1 for SHOW/PASS.");
  EXPECT_EQ(row_start(23, 13), "F10 for HELP.");
  EXPECT_EQ(display.text_colour, 14);
}

TEST_F(PanelTest, GameTypeRow) {
  struct Case { GameType type; int16_t two_player; const char* text; };
  // Two-player play takes precedence over the variant's name. The texts are padded to eleven
  // characters, so a shorter one wipes a longer one.
  const Case cases[] = {
      {NORMAL, 0, "           "}, {KAMIKAZI, 0, "Kamikazi!  "}, {KING_RACE, 0, "King Race! "},
      {KAMIKAZI, 1, "Two Player!"}, {NORMAL, 1, "Two Player!"},
  };
  for (const Case& c : cases) {
    variant.game_type = c.type;
    session.two_player = c.two_player;
    draw_panel(20, 4);
    EXPECT_EQ(row_start(14, 11), c.text) << c.type << " " << c.two_player;
  }
}

// Shorter values wipe longer ones: the rows are rewritten in place.
TEST_F(PanelTest, ValuesOverwriteInPlace) {
  variant.game_type = KING_RACE;
  draw_panel(12345, 10);
  EXPECT_EQ(row_start(15, 12), "IQ:12345    ");
  EXPECT_EQ(row_start(16, 17), "Level:10 (+/-)   ");
  variant.game_type = NORMAL;
  position.side_to_move = BLACK;
  // IQ:7 needs four blanks after it to cover IQ:12345, and Level:0 (+/-) needs one to cover the
  // bracket that stood one place further right.
  draw_panel(7, 0);
  EXPECT_EQ(row_start(14, 11), "           ");
  EXPECT_EQ(row_start(15, 12), "IQ:7        ");
  EXPECT_EQ(row_start(16, 17), "Level:0 (+/-)    ");
  EXPECT_EQ(row_start(18, 11), "BLACK move.");
}

TEST_F(PanelTest, CursorLine) {
  struct Case { int16_t x, y; const char* text; };
  // On the standard board (column 3, row 5) is square 15; (column 2, row 5)
  // is unplayable.
  const Case cases[] = {{3, 5, "Cursor:C5 =15 "}, {2, 5, "Cursor:B5     "}, {8, 8, "Cursor:H8 =1 "}};
  for (const Case& c : cases) {
    session.cursor_x = c.x;
    session.cursor_y = c.y;
    draw_panel(20, 4);
    EXPECT_EQ(row_start(20, std::string(c.text).size()), c.text) << c.x << "," << c.y;
  }
}

} // namespace
