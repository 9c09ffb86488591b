#include <string>
#include <vector>

#include "screens/help.h"
#include "screens_fixture.h"

namespace screens_test {
namespace {

// The help pages as they must read, word for word.
const std::vector<std::string> RULES = {
    "        DRAUGHTS is traditionally played on the BLACK squares of an 8 by 8",
    "      chess board - you can re-size the board, but for clarity let us",
    "      discuss the 8 by 8 game. The squares are numbered from 1 to 32 (hit",
    "      . to view), with black men on squares 1-12 and white on squares",
    "      21-32. Men move diagonally forward onto empty squares, or jump over",
    "      and capture an opponent if there's a clear space behind it. One VERY",
    "      important rule - IF YOU CAN JUMP, YOU MUST! If, after jumping, the",
    "      same piece can jump again, IT MUST! One exception to this rule - when",
    "      a man reaches the KING-ROW (the 8th), and is made into a KING, it",
    "      may NOT make any futher jumps - until the next move! When a man",
    "      becomes a KING, it can move in all 4 diagonal directions. When one",
    "      side has no legal moves left, that side loses the game!",
    "        In ITALIAN DRAUGHTS there are some extra restrictions - first, a",
    "      man is not allowed to capture a king. When you have a choice of",
    "      jumps, you MUST take the route that captures the MAXIMUM number of",
    "      pieces. You MUST capture kings in preference to men, and you must",
    "      capture with kings in preference to men - see ZORB.DOC for more.",
};
const std::vector<std::string> PLAYING = {
    "        When playing, move your cursor by using the numbers around the",
    "      '5' on the numeric keypad and hit RETURN to select piece. If that",
    "      piece can move in more than one direction, you will then need to",
    "      select a direction key (1,3,7,9) - ie. 7 moves up-left. If you have",
    "      a MOUSE you can simply click the left button on source and",
    "      destination squares. To abort the computers thinking, hit the ESC",
    "      key ONCE - you may have to wait a bit before the cursor appears.",
    "        Mouse users can also access pull-down menus by using the RIGHT",
    "      button, and then selecting the desired function.",
};
// The heading and the empty line take two rows, so the first command stands two rows below the
// page's start.
const std::vector<std::string> SUMMARY = {
    "                    +     C O M M A N D   S U M M A R Y     +",
    "",
    "       ESC - Abort back to main menu.",
    "       -,+ - Alter average response time in seconds. (Zero for EASYMODE)",
    "       F1  - Show moves, ie. all of your movable pieces.",
    "       F2  - Make me take your go.  F3 - Auto-play. (ESC to end)",
    "       F5  - Toggle TWO-PLAYER/SET-UP mode, Enter moves without comp reply.",
    "       F6  - Invert board top/bottom.  m - Toggle alt colours for MONO VGA.",
    "       F7  - Toggle SOUND off and on.  F9 - Hide/show flashing cursor.",
    "       .   - Show board numbers.       CTRL-B - Toggle Best line display.",
    "        u  - Undo a move - do this TWICE to get back to your last move.",
};

// Text columns 2 to 4 and 77 to 79 lie under the tile border; the pages'
// lines keep clear of them.
constexpr int FIRST_FREE = 5, LAST_FREE = 76;

// Pads to the full 80 columns, then keeps columns 5 to 76, which are 72 characters. s may not be
// longer than 80, or the unsigned subtraction would wrap to a huge count.
std::string free_part(const std::string& s) {
  std::string padded = s + std::string(80 - s.size(), ' ');
  return padded.substr(FIRST_FREE - 1, LAST_FREE - FIRST_FREE + 1);
}

// first_row is the row of lines[0]. The rows from the end of the text down to the prompt, row 26
// on VGA and row 22 on CGA, have to be blank.
void expect_page(const pc::Frame& f, const std::vector<std::string>& lines, int first_row) {
  for (size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(lines[i]);
    // Checked before free_part pads the line. A failed ASSERT leaves only this helper, and the
    // calling test goes on.
    ASSERT_LE(lines[i].size(), size_t(LAST_FREE));
    // For an empty line find_first_not_of gives npos, the largest size_t, so the check holds there
    // too.
    EXPECT_EQ(lines[i].find_first_not_of(' ') >= size_t(FIRST_FREE - 1), true);
    EXPECT_EQ(free_part(row_text(f, first_row + int(i))), free_part(lines[i]));
  }
  // Nothing else between the page and the prompt.
  for (int r = first_row + int(lines.size()); r < (f.mode == pc::MODE_VGA_HI ? 26 : 22); ++r)
    EXPECT_EQ(free_part(row_text(f, r)), free_part(""));
}

// Each ring cell of the border shows a tile, and nothing lies inside the
// ring's columns left of the text.
void expect_border(const pc::Frame& f) {
  const bool vga = f.mode == pc::MODE_VGA_HI;
  // The ring is 26 tiles wide and fits the screen: 8 + 26 * 24 = 632 of 640 pixels across, and
  // down to 18 + 25 * 18 = 468 of 480 on VGA or 2 + 19 * 10 = 192 of 200 on CGA.
  const int rows = vga ? 25 : 19, tile_h = vga ? 18 : 10, top = vga ? 18 : 2;
  // Counts the lit pixels of the tile in column c, row r, both from 1. Tile 1 covers x from 8 to
  // 31, which is text columns 2 to 4; tile 26 starts at 608, which is text column 77.
  auto lit = [&](int c, int r) {
    int n = 0;
    for (int y = 0; y < tile_h; ++y)
      for (int x = 0; x < 24; ++x) n += pixel_at(f, 8 + (c - 1) * 24 + x, top + (r - 1) * tile_h + y) != 0;
    return n;
  };
  // One lit pixel is enough for a tile to count, so its pattern is left to the snapshots. The
  // corners are covered by both loops.
  for (int c = 1; c <= 26; ++c) {
    EXPECT_GT(lit(c, 1), 0) << c;
    EXPECT_GT(lit(c, rows), 0) << c;
  }
  for (int r = 1; r <= rows; ++r) {
    EXPECT_GT(lit(1, r), 0) << r;
    EXPECT_GT(lit(26, r), 0) << r;
  }
}

// pages holds the screens as they stood while waiting, after the screen once the run was over.
struct HelpRun {
  Outcome outcome;
  std::vector<pc::Frame> pages;
  pc::Frame after;
};

HelpRun run_help(VideoMode kind) {
  reset_all(kind);
  set_graphics_mode();
  HelpRun run;
  // run is captured by reference, which holds because run_screen calls the callbacks before this
  // function returns.
  auto next_page = [&run] {
    run.pages.push_back(m().frame());
    m().push_key(' ', 57);
  };
  // Three callbacks for three pages: a further page would leave returned false, and a missing one
  // would leave pages short.
  run.outcome = run_screen([] { show_help(); return int16_t(0); },
                           {idle(next_page), idle(next_page), idle(next_page)});
  run.after = m().frame();
  return run;
}

// Each mode's three pages: where each page's text starts (on CGA there is
// no headline, and the rules start on row 3), where the prompt stands, and
// the name of its pictures.
TEST(ShowHelp, ThreePagesInEachMode) {
  struct Case {
    VideoMode kind;
    int first_rows[3];  // rules, playing, summary
    int prompt_row;
    const char* snap_name;
  };
  const std::vector<std::string>* pages[3] = {&RULES, &PLAYING, &SUMMARY};
  for (const Case& c : {Case{CGA, {3, 3, 3}, 22, "help_cga_"}, Case{VGA, {7, 5, 5}, 26, "help_vga_"}}) {
    SCOPED_TRACE(c.kind);
    const HelpRun run = run_help(c.kind);
    ASSERT_TRUE(run.outcome.returned);
    ASSERT_EQ(run.pages.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      expect_page(run.pages[i], *pages[i], c.first_rows[i]);
      EXPECT_EQ(row_text(run.pages[i], c.prompt_row).substr(5, 57), CONTINUE_PROMPT);
      expect_border(run.pages[i]);
      EXPECT_TRUE(snap(run.pages[i], c.snap_name + std::to_string(i + 1)));
    }
  }
}

TEST(ShowHelp, VgaHasTheHeadlineAndColouredText) {
  const HelpRun run = run_help(VGA);
  ASSERT_TRUE(run.outcome.returned);
  ASSERT_EQ(run.pages.size(), 3u);
  // The headline's lettering stands on its ground colour 9 in row 5 from
  // column 29, and only on the first page.
  const pc::Frame& first = run.pages[0];
  int ground = 0;
  for (int y = 4 * 16; y < 5 * 16; ++y)
    for (int x = 28 * 8; x < 47 * 8; ++x) ground += pixel_at(first, x, y) == 9;
  EXPECT_GT(ground, 19 * 8 * 16 / 3);
  // Row 3 lies under the border's top cells.
  EXPECT_EQ(free_part(row_text(first, 4)), free_part(""));
  EXPECT_EQ(free_part(row_text(first, 6)), free_part(""));
  EXPECT_EQ(pixel_at(run.pages[1], 30 * 8, 4 * 16 + 8), 0);
  // Rules and playing text in yellow, the summary's heading white and its
  // lines green, the prompt white.
  EXPECT_EQ(cell_colour(run.pages[0], 9, 7), 14);
  EXPECT_EQ(cell_colour(run.pages[1], 9, 5), 14);
  EXPECT_EQ(cell_colour(run.pages[2], 21, 5), 15);
  EXPECT_EQ(cell_colour(run.pages[2], 8, 7), 10);
  for (const pc::Frame& page : run.pages) EXPECT_EQ(cell_colour(page, 14, 26), 15);
}

TEST(ShowHelp, LeavesABlankScreenWithTheBoardSet) {
  struct Case {
    VideoMode kind;
    int16_t cell_width;
  };
  for (const Case& c : {Case{CGA, 7}, Case{VGA, 6}}) {
    SCOPED_TRACE(c.kind);
    const HelpRun run = run_help(c.kind);
    ASSERT_TRUE(run.outcome.returned);
    // show_help has to leave the cell width at the board's value for the display kind, 7 on CGA
    // and 6 on VGA.
    EXPECT_EQ(sprites.cell_width, c.cell_width);
    int lit = 0;
    // The tiles and the prompt of the last page have to be gone as well, so not one pixel may be
    // lit.
    for (uint8_t p : run.after.pixels) lit += p != 0;
    EXPECT_EQ(lit, 0);
  }
}

TEST(ShowHelp, EachPageWaitsForSpaceOrALeftClick) {
  reset_all(CGA);
  set_graphics_mode();
  int pages_seen = 0;
  auto count = [&pages_seen] { ++pages_seen; };
  // The first two counts both fall on page one, with the letter, ESC and a right click between
  // them. The left click turns to page two and is released before that page is counted, and a
  // space each ends pages two and three. Had one of the ignored inputs turned the page, the help
  // would have ended before the fourth count.
  const Outcome o = run_screen([] { show_help(); return int16_t(0); },
                               {idle(count), key('x'), key(27), buttons(MOUSE_RIGHT), buttons(0),
                                idle(count), buttons(MOUSE_LEFT), buttons_later(0), idle(count), key(' '),
                                idle(count), key(' ')});
  ASSERT_TRUE(o.returned);
  EXPECT_EQ(pages_seen, 4); // the first page twice: x, ESC and the right button did not leave it
}

} // namespace
} // namespace screens_test
