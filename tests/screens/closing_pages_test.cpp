/*
 * Plays the closing pages on a simulated PC and checks what is on the screen and which input leads
 * on. A test that draws or runs a page first calls reset_all for a display kind, because m(),
 * session and text are shared state. run_screen then feeds the page function a list of Steps and
 * gives back an Outcome, whose returned is false when the steps run out while the page still
 * waits. Idle callbacks copy frames while a page stands, and the checks read them by rows and
 * columns counted from 1.
 */
#include <string>
#include <vector>

#include "display/graphics.h"
#include "screens/closing_pages.h"
#include "screens/page_texts.h"
#include "screens_fixture.h"

namespace screens_test {
namespace {

// Puts the key in at the moment of the call, for use inside a callback; 57 is the space bar's scan
// code.
void press_space() { m().push_key(' ', 57); }

// ---- layout of the coded pages -------------------------------------------------

// Lights the bottom-right pixel: a page that scrolls the screen moves it up.
void mark_bottom_corner() {
  // Column 79 counts bytes of eight pixels and 0x01 picks the last one: 79 * 8 + 7 = 639, the
  // pixel the layout test reads back.
  fill_rect(79, int16_t(is_vga() ? 479 : 199), 1, 1, 0x01, 0);
}

TEST(ClosingPages, CodedPagesFitTheScreenAndLeaveTheLastRowForThePrompt) {
  struct Page {
    const char* name;
    const char* text;
  };
  const Page pages[] = {{"first advert", ADVERT_PAGES[0]}, {"second advert", ADVERT_PAGES[1]}, {"offer", OFFER_PAGE}};
  for (const Page& p : pages)
    for (VideoMode kind : {CGA, EGA, VGA}) {
      SCOPED_TRACE(testing::Message() << p.name << ", display kind " << kind);
      reset_all(kind);
      set_graphics_mode();
      mark_bottom_corner();
      set_cursor(1, 1);
      show_coded_text(p.text);
      const pc::Frame f = m().frame();
      const int rows = text_rows(f), h = cell_height(f);
      // On VGA, 30 rows of 16 pixels give y = 479, the very pixel that was lit. One scroll would
      // carry it up a row and leave 0 here.
      EXPECT_NE(pixel_at(f, 639, rows * h - 1), 0) << "the page scrolled the screen";
      // Only 79 columns are compared, because the lit corner pixel lies in column 80 of this row.
      EXPECT_EQ(trim_right(row_text(f, rows).substr(0, 79)), "") << "the prompt's row is taken";
      int used = 0;
      // The last row is left out, as it belongs to the prompt; used ends up as the lowest row that
      // holds text.
      for (int r = 1; r < rows; ++r) {
        EXPECT_EQ(cell_char(f, 80, r), ' ') << "row " << r << " reaches column 80";
        if (trim_right(row_text(f, r)) != "") used = r;
      }
      // The 30-row screen shows the passages that the others hide.
      EXPECT_GE(used, kind == VGA ? 25 : 20);
    }
}

TEST(ClosingPages, OfferPromptFitsOneRow) {
  // At most 79 characters, so the prompt also stays clear of column 80.
  EXPECT_LT(std::string(OFFER_PROMPT).size(), 80u);
  const std::string prompt = OFFER_PROMPT;
  for (const char* named : {"SPACE", "MOUSE", "ESC"}) EXPECT_NE(prompt.find(named), std::string::npos) << named;
}

// ---- advertising pages ---------------------------------------------------------

TEST(ClosingPages, AdvertPagesEachWaitForSpaceOrALeftClick) {
  struct Case {
    VideoMode kind;
    int title_row; // VGA shows a spare row above the title
  };
  for (const Case& c : {Case{CGA, 1}, Case{VGA, 2}}) {
    SCOPED_TRACE(c.kind);
    reset_all(c.kind);
    std::vector<pc::Frame> shown;
    // The first callback stores page one. The letter, ESC and a right click follow, and the second
    // callback stores the screen again, which must still be page one, before it presses space. The
    // third stores page two and clicks left. The lambda returns 0 only to give run_screen a
    // result.
    const Outcome o = run_screen([] { show_advert_pages(); return int16_t(0); },
                                 {idle([&] { shown.push_back(m().frame()); }), key('x'), key(27),
                                  buttons(MOUSE_RIGHT), buttons(0),
                                  idle([&] { shown.push_back(m().frame()); press_space(); }),
                                  idle([&] { shown.push_back(m().frame()); m().set_mouse_buttons(MOUSE_LEFT); }),
                                  buttons_later(0)});
    EXPECT_EQ(o.error, "");
    ASSERT_TRUE(o.returned);
    ASSERT_EQ(shown.size(), 3u);
    const int last = c.kind == VGA ? 30 : 25;
    const std::string first_title = trim_right(row_text(shown[0], c.title_row));
    EXPECT_NE(first_title.find("M A N Y"), std::string::npos) << first_title;
    EXPECT_EQ(trim_right(row_text(shown[1], c.title_row)), first_title) << "x, ESC or the right button left the page";
    EXPECT_NE(trim_right(row_text(shown[2], c.title_row)).find("O P P O N E N T"), std::string::npos);
    for (const pc::Frame& f : shown) EXPECT_EQ(trim_right(row_text(f, last)), CONTINUE_PROMPT);
    const std::string kind = c.kind == VGA ? "vga" : "cga";
    EXPECT_TRUE(snap(shown[0], "advert_" + kind + "_1"));
    EXPECT_TRUE(snap(shown[2], "advert_" + kind + "_2"));
  }
}

// ---- offer page ----------------------------------------------------------------

TEST(ClosingPages, OfferPageIsLeftWithEscSpaceOrALeftClick) {
  struct Case {
    const char* name;
    std::vector<Step> input;
    bool returned;
    int16_t result;
    int16_t last_key;
  };
  // ESC gives 1, space and a left click give 0, and a click leaves last_key at 0. Both buttons
  // together do not count as a left click. In the last case no step lifts the right button, so ESC
  // has to work while it is down.
  const std::vector<Case> cases = {
      {"ESC", {key(27)}, true, 1, 27},
      {"space", {key(' ')}, true, 0, ' '},
      {"left click", {buttons(MOUSE_LEFT)}, true, 0, 0},
      {"letters and Enter", {key('q'), key('\r')}, false, 0, 0},
      {"right button", {buttons(MOUSE_RIGHT)}, false, 0, 0},
      {"both buttons", {buttons(MOUSE_LEFT | MOUSE_RIGHT)}, false, 0, 0},
      {"right button, then ESC", {buttons(MOUSE_RIGHT), key(27)}, true, 1, 27},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_all(VGA);
    const Outcome o = run_screen(show_offer_page, c.input);
    EXPECT_EQ(o.error, "");
    ASSERT_EQ(o.returned, c.returned);
    // A page that still waits has given no result to compare.
    if (!c.returned) continue;
    EXPECT_EQ(o.result, c.result);
    EXPECT_EQ(session.last_key, c.last_key);
  }
}

TEST(ClosingPages, OfferPageShowsItsPromptOnTheLastRow) {
  for (VideoMode kind : {CGA, VGA}) {
    SCOPED_TRACE(kind);
    reset_all(kind);
    pc::Frame shown;
    // The frame is copied while the page waits, before ESC can change the screen.
    const Outcome o = run_screen(show_offer_page, {idle([&] { shown = m().frame(); }), key(27)});
    ASSERT_TRUE(o.returned);
    const int last = kind == VGA ? 30 : 25;
    EXPECT_EQ(trim_right(row_text(shown, last)), OFFER_PROMPT);
    // CGA graphics have the single colour 1; on VGA the prompt is white.
    EXPECT_EQ(cell_colour(shown, 3, last), kind == VGA ? 15 : 1);
    if (kind == VGA) {
      // The palette is loaded again after the page was drawn on a blank one.
      EXPECT_NE(shown.rgb[10], 0u);
      // Two different entries rule out a palette filled with one colour.
      EXPECT_NE(shown.rgb[14], shown.rgb[10]);
    }
    EXPECT_TRUE(snap(shown, kind == VGA ? "offer_vga" : "offer_cga"));
  }
}

// ---- free-typing page ------------------------------------------------------------

std::vector<Step> typed(const std::string& s) {
  std::vector<Step> steps;
  // The cast keeps bytes from 0x80 up positive where char is signed.
  for (char ch : s) steps.push_back(key(uint8_t(ch)));
  return steps;
}

// Joins two scripts, so that a table row can write its input as a sum; a is taken by value because
// it is extended and returned.
std::vector<Step> operator+(std::vector<Step> a, const std::vector<Step>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The parentheses pick the constructor that takes a count and a value. n must not be negative, or
// size_t would turn it into a huge count.
std::vector<Step> repeated(const Step& s, int n) { return std::vector<Step>(size_t(n), s); }

// Scan codes of the arrow keys, to be sent with extended(): as plain characters 75, 77, 72 and 80
// would be the letters K, M, H and P.
constexpr uint8_t LEFT = 75, RIGHT = 77, UP = 72, DOWN = 80;

// result is compared only if the page returned, the rows in either case.
struct TypingCase {
  const char* name;
  std::vector<Step> input;
  bool returned;
  int16_t result;
  std::vector<std::pair<int, std::string>> rows; // row, its text without trailing spaces
};

TEST(FreeTypingPage, TypingEditingAndLeaving) {
  // Typing starts in row 10, column 1. After "ab" the cursor is in column 3, so Up and "c" give
  // two blanks and a c in row 9. Twelve Ups and twenty Downs are more than the 9 and 15 rows there
  // are, which proves that the cursor stops at the edge.
  const std::vector<TypingCase> cases = {
      {"letters from row 10", typed("Hi there"), false, 0, {{10, "Hi there"}, {11, ""}}},
      {"RETURN starts a new line", typed("ab\rcd"), false, 0, {{10, "ab"}, {11, "cd"}}},
      {"BACKSPACE rubs out", typed("abc\bX"), false, 0, {{10, "abX"}}},
      {"CTRL-G is a character like any other", typed("a\a" "b"), false, 0, {{10, "a\a" "b"}}},
      {"BACKSPACE twice, then type", typed("abc\b\bZ"), false, 0, {{10, "aZ"}}},
      {"Left at column 1 stays", repeated(extended(LEFT), 2) + typed("Q"), false, 0, {{10, "Q"}}},
      {"Right moves over cells", repeated(extended(RIGHT), 3) + typed("R"), false, 0, {{10, "   R"}}},
      {"Up follows the typed text", typed("ab") + std::vector<Step>{extended(UP)} + typed("c"), false, 0,
       {{9, "  c"}, {10, "ab"}}},
      {"Up stops at row 1", repeated(extended(UP), 12) + typed("U"), false, 0, {{1, "U"}}},
      {"Down stops at the last row", repeated(extended(DOWN), 20) + typed("D"), false, 0, {{24, ""}, {25, "D"}}},
      {"other extended keys do nothing", {extended(59), extended(68)}, false, 0, {{10, ""}}},
      {"! asks for the pages again", typed("ok!"), true, 1, {{10, "ok"}}},
      {"ESC leaves", typed("x") + std::vector<Step>{key(27)}, true, 0, {{11, ""}}},
      {"left button leaves", typed("y") + std::vector<Step>{buttons(MOUSE_LEFT)}, true, 0, {{10, "y"}}},
      {"right button leaves", typed("z") + std::vector<Step>{buttons(MOUSE_RIGHT)}, true, 0, {{10, "z"}}},
  };
  for (const TypingCase& c : cases) {
    SCOPED_TRACE(c.name);
    reset_all(VGA);
    const Outcome o = run_screen(free_typing_page, c.input);
    EXPECT_EQ(o.error, "");
    ASSERT_EQ(o.returned, c.returned);
    if (c.returned) {
      EXPECT_EQ(o.result, c.result);
    }
    // Read after the run, so it shows the page as the last step left it, even when the page has
    // returned.
    const pc::Frame f = m().frame();
    ASSERT_EQ(f.mode, pc::MODE_TEXT);
    for (const auto& [row, shown] : c.rows) EXPECT_EQ(trim_right(row_text(f, row)), shown) << "row " << row;
    // The cursor never leaves the screen.
    EXPECT_GE(text.text_row, 1);
    EXPECT_LE(text.text_row, 25);
    // The page's own text never moves.
    EXPECT_NE(row_text(f, 2).find("N O T E P A D"), std::string::npos);
  }
}

TEST(FreeTypingPage, PageTextLeavesTheTypingRowsFreeAndTypedTextIsYellow) {
  reset_all(CGA);
  pc::Frame fresh;
  const Outcome o = run_screen(free_typing_page, {idle([&] { fresh = m().frame(); }), key('W')});
  EXPECT_FALSE(o.returned);
  for (int r = 10; r <= 25; ++r) EXPECT_EQ(trim_right(row_text(fresh, r)), "") << r;
  // Index 79 is column 80, which the page's own lines leave blank.
  for (int r = 1; r < 10; ++r) EXPECT_EQ(row_text(fresh, r)[79], ' ') << r;
  EXPECT_TRUE(snap(fresh, "free_typing"));
  // The typed W lands in the first typing cell. This page is in text mode, so it has its yellow
  // even on CGA.
  EXPECT_EQ(cell_colour(m().frame(), 1, 10), 14);
}

TEST(FreeTypingPage, AButtonHeldFromBeforeIsNotTaken) {
  reset_all(VGA);
  // Pressed before the page starts, so the page finds the button already down.
  m().set_mouse_buttons(MOUSE_LEFT);
  Outcome o = run_screen(free_typing_page, {after(20, [] {})});
  EXPECT_FALSE(o.returned);

  reset_all(VGA);
  m().set_mouse_buttons(MOUSE_RIGHT);
  // The release comes first, then a letter, then a new press. The "a" in row 10 shows that the
  // page went on taking keys until that second press.
  o = run_screen(free_typing_page, {buttons_later(0), key('a'), buttons(MOUSE_RIGHT)});
  ASSERT_TRUE(o.returned);
  EXPECT_EQ(trim_right(row_text(m().frame(), 10)), "a");
}

// ---- the sequence --------------------------------------------------------------

// Which page is on the screen: A and B the advertising pages, O the offer
// page, T the free-typing page.
char page_shown() {
  // Titles are looked for in row 1, where the advertising pages have them on CGA; on VGA theirs
  // stand one row lower. A '?' matches no expected path, so an unknown screen fails the test.
  const pc::Frame f = m().frame();
  if (f.mode == pc::MODE_TEXT) return row_text(f, 2).find("N O T E P A D") != std::string::npos ? 'T' : '?';
  const std::string title = row_text(f, 1);
  if (title.find("M A N Y") != std::string::npos) return 'A';
  if (title.find("O P P O N E N T") != std::string::npos) return 'B';
  if (title.find("Y O U R S") != std::string::npos) return 'O';
  return '?';
}

// With stop_on_escape at 1, ESC on the offer page ends the sequence; with 0 it leads on to the
// free-typing page.
struct SequenceCase {
  const char* name;
  int16_t stop_on_escape;
  std::string input; // one key for each page in turn; "L" is a left click
  std::string pages;
};

TEST(ClosingSequence, PathsThroughThePages) {
  // Each character of input answers one page, so input and pages are equally long. In the last
  // case two spaces pass A and B, ESC passes O, ! on T starts again, three spaces pass A, B and O,
  // and the click ends T: ABOTABOT.
  const SequenceCase cases[] = {
      {"leaving: ESC on the offer page ends", 1, "  \x1b", "ABO"},
      {"leaving: SPACE leads to the free-typing page", 1, " L \x1b", "ABOT"},
      {"leaving: a click on the offer page too", 1, "  L\x1b", "ABOT"},
      {"leaving: ! shows the pages again", 1, "   !  \x1b", "ABOTABO"},
      {"about: ESC on the offer page still leads on", 0, "  \x1b\x1b", "ABOT"},
      {"about: ! repeats, a click ends", 0, "  \x1b!   L", "ABOTABOT"},
  };
  for (const SequenceCase& c : cases) {
    SCOPED_TRACE(c.name);
    reset_all(CGA);
    // Static, so the callbacks reach it without a capture; it therefore has to be emptied for each
    // case.
    static std::string pages;
    pages.clear();
    std::vector<Step> steps;
    for (char k : c.input) {
      // k is captured by value, because the callbacks run after this loop has ended. The page is
      // noted before its key goes in, as the key changes the screen.
      steps.push_back(idle([k] {
        pages += page_shown();
        if (k == 'L') m().set_mouse_buttons(MOUSE_LEFT);
        else m().push_key(uint8_t(k), 0);
      }));
      // Without the release the button would still be down on the next page, where a held button
      // does not count as a click.
      if (k == 'L') steps.push_back(buttons_later(0));
    }
    static int16_t stop;
    stop = c.stop_on_escape;
    const Outcome o = run_screen([] { show_closing_pages(stop); return int16_t(0); }, steps);
    EXPECT_EQ(o.error, "");
    EXPECT_TRUE(o.returned);
    EXPECT_EQ(pages, c.pages);
  }
}

} // namespace
} // namespace screens_test
