/*
 * Checks how coded text is drawn and how the prompt wait ends, on a simulated PC whose screen is
 * read back cell by cell. In such text the byte 0x80 makes the next byte a code: '+' turns hiding
 * on or off, other codes set the colour. start_page resets the shared machine and homes the
 * cursor, show_coded_text draws from there, and the checks read the resulting frame. The
 * wait_continue tests instead run a script of Steps and ask whether the wait returned.
 */
#include <string>
#include <vector>

#include "screens_fixture.h"

namespace screens_test {
namespace {

// A fresh graphics screen of a display kind with the cursor at the top left.
void start_page(VideoMode kind) {
  // The reset comes first, as it picks the display kind that the mode and the palette depend on.
  reset_all(kind);
  set_graphics_mode();
  load_palette();
  set_cursor(1, 1);
}

// Both ends are included and rows count from 1; trailing blanks are cut so that expected rows stay
// short.
std::vector<std::string> rows(int first, int last) {
  const pc::Frame f = m().frame();
  std::vector<std::string> out;
  for (int r = first; r <= last; ++r) out.push_back(trim_right(row_text(f, r)));
  return out;
}

// The pieces stay separate literals because a hex escape takes in every hex digit after it:
// "\x80b" would be one escape, not a code byte and a b.
#define HIDE "\x80" "+"

struct HideCase {
  const char* name;
  const char* text;
  VideoMode kind;
  std::vector<std::string> shown; // rows 1 to 3
};

TEST(ShowCodedText, HidesPassagesOnTheTwentyFiveRowScreens) {
  // A hidden line feed moves no row. With "one" and "two" hidden, "three" therefore lands in row 1
  // on CGA, while VGA ignores the hide code and shows it in row 3.
  const HideCase cases[] = {
      // The hidden line feed returns to column 1 of the same row, so "GH"
      // lands on "AB" and the next visible line stays on row 2.
      {"hidden line feed on CGA", "AB" HIDE "CD\nEF" HIDE "GH\nIJ\n", CGA, {"GH", "IJ", ""}},
      {"hidden line feed on EGA", "AB" HIDE "CD\nEF" HIDE "GH\nIJ\n", EGA, {"GH", "IJ", ""}},
      {"everything on VGA", "AB" HIDE "CD\nEF" HIDE "GH\nIJ\n", VGA, {"ABCD", "EFGH", "IJ"}},
      {"a first code hides until the next", HIDE "one\ntwo\n" HIDE "three\n", CGA, {"three", "", ""}},
      {"the same text on VGA", HIDE "one\ntwo\n" HIDE "three\n", VGA, {"one", "two", "three"}},
      {"hidden to the end", "top\n" HIDE "tail\nmore\n", CGA, {"top", "", ""}},
      {"each text starts visible", "\x80" "j" "x\n", CGA, {"x", "", ""}},
  };
  for (const HideCase& c : cases) {
    SCOPED_TRACE(c.name);
    start_page(c.kind);
    show_coded_text(c.text);
    EXPECT_EQ(rows(1, 3), c.shown);
  }
}

TEST(ShowCodedText, TextAfterAnOddHideCodeStartsVisibleNextTime) {
  start_page(CGA);
  show_coded_text("A" HIDE "B");
  // An odd number of hide codes leaves the flag at 0 after the call. "C" can only appear if the
  // next call sets it again at its start.
  EXPECT_EQ(coded_text.text_visible, 0);
  set_cursor(1, 2);
  show_coded_text("C");
  EXPECT_EQ(rows(1, 2), (std::vector<std::string>{"A", "C"}));
}

TEST(ShowCodedText, ColourCodesSetTheColourAndWriteNothing) {
  struct Case {
    char code;
    int colour;
  };
  // In each pair the colour equals the low four bits of the code: 'j' is 0x6A and gives 10, '7' is
  // 0x37 and gives 7.
  const Case cases[] = {{'7', 7}, {'b', 2}, {'j', 10}, {'m', 13}, {'n', 14}, {'o', 15}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    start_page(VGA);
    // Built as an array because the code varies, so it needs its own closing 0. The cast is
    // required where char is signed, since 0x80 does not fit and braces refuse to narrow it.
    const char t[] = {'A', char(0x80), c.code, 'B', 0};
    show_coded_text(t);
    const pc::Frame f = m().frame();
    EXPECT_EQ(trim_right(row_text(f, 1)), "AB");
    // "A" keeps the starting white: a code colours only what follows it.
    EXPECT_EQ(cell_colour(f, 1, 1), 15);
    EXPECT_EQ(cell_colour(f, 2, 1), c.colour);
    EXPECT_EQ(display.text_colour, c.colour);
  }
}

TEST(ShowCodedText, ColourCodesLeaveCgaInItsOneColour) {
  start_page(CGA);
  show_coded_text("\x80" "n" "A");
  const pc::Frame f = m().frame();
  // The code is still swallowed on CGA, so "A" stands in column 1.
  EXPECT_EQ(cell_char(f, 1, 1), 'A');
  EXPECT_EQ(cell_colour(f, 1, 1), 1);
}

TEST(ShowCodedText, WritesThePoundSignGlyph) {
  start_page(VGA);
  // Split because 5 is a hex digit and would join the escape.
  show_coded_text("\x9C" "5");
  const pc::Frame f = m().frame();
  // The font has 16 bytes for each character, so this glyph starts at byte 156 * 16 = 2496.
  const uint8_t* pound = pc::font(16) + 0x9C * 16;
  EXPECT_EQ(cell_bits(f, 1, 1), std::vector<uint8_t>(pound, pound + 16));
  EXPECT_EQ(cell_char(f, 2, 1), '5');
}

TEST(ShowCodedText, ACodeAtTheVeryEndStopsTheText) {
  // The bytes after the terminator must never be read as text.
  const char t[] = {'A', 'B', char(0x80), 0, 'X', 'Y', 0};
  start_page(VGA);
  show_coded_text(t);
  // Taking the 0 as a code byte would carry the reading on to "XY".
  EXPECT_EQ(rows(1, 1), std::vector<std::string>{"AB"});
}

TEST(ShowCodedText, ALineFeedAsCodeByteStillReturnsTheCursor) {
  // The code byte is handled like the byte it is: 10 sets colour 10 and,
  // being a line feed, brings its carriage return; it moves no row.
  start_page(VGA);
  show_coded_text("ABC\x80\nD");
  const pc::Frame f = m().frame();
  // "D" is written over the "A" in column 1, and "BC" stays.
  EXPECT_EQ(trim_right(row_text(f, 1)), "DBC");
  EXPECT_EQ(cell_colour(f, 1, 1), 10);
}

#undef HIDE

// ---- wait_continue -----------------------------------------------------------

struct ContinueCase {
  const char* name;
  bool mouse_driver;
  std::vector<Step> input;
  bool returned;
};

TEST(WaitContinue, ReturnsOnSpaceOrALeftClickOnly) {
  // A click is the left button alone, and without a mouse driver a pressed button does nothing.
  // Where returned is false the wait was still going on after the last step.
  const std::vector<ContinueCase> cases = {
      {"space", true, {key(' ')}, true},
      {"a letter is dropped", true, {key('a'), key('\r'), key(27)}, false},
      {"a letter, then space", true, {key('a'), key(' ')}, true},
      {"left click", true, {buttons(MOUSE_LEFT)}, true},
      {"right button", true, {buttons(MOUSE_RIGHT)}, false},
      {"both buttons", true, {buttons(MOUSE_LEFT | MOUSE_RIGHT)}, false},
      {"extended key with the scan code of space", true, {extended(' ')}, true},
      {"no mouse: space", false, {key(' ')}, true},
      {"no mouse: a held left button", false, {buttons(MOUSE_LEFT)}, false},
  };
  for (const ContinueCase& c : cases) {
    SCOPED_TRACE(c.name);
    reset_all(VGA, c.mouse_driver);
    set_graphics_mode();
    const Outcome o = run_screen([] { wait_continue(); return int16_t(0); }, c.input);
    EXPECT_EQ(o.error, "");
    EXPECT_EQ(o.returned, c.returned);
  }
}

TEST(WaitContinue, AButtonHeldFromBeforeCountsOnlyOnceClickedAgain) {
  struct Case {
    const char* name;
    std::vector<Step> input;
    bool returned;
  };
  // The button is down when the wait begins, and until it is released nothing is taken, not even
  // space. The release itself is no click either; that takes a new press.
  const std::vector<Case> cases = {
      {"still held", {after(30, [] {})}, false},
      {"released", {buttons_later(0), idle([] {})}, false},
      {"released and clicked", {buttons_later(0), buttons(MOUSE_LEFT)}, true},
      {"space while held", {after(10, [] { m().push_key(' ', 57); })}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_all(VGA);
    set_graphics_mode();
    m().set_mouse_buttons(MOUSE_LEFT);
    const Outcome o = run_screen([] { wait_continue(); return int16_t(0); }, c.input);
    EXPECT_EQ(o.error, "");
    EXPECT_EQ(o.returned, c.returned);
  }
}

TEST(WaitContinue, PlaysTonesAndWritesThePromptAtTheCursor) {
  reset_all(CGA);
  set_graphics_mode();
  set_cursor(6, 22);
  const Outcome o = run_screen([] { wait_continue(); return int16_t(0); }, {key(' ')});
  ASSERT_TRUE(o.returned);
  const pc::Frame f = m().frame();
  // From column 6 there are 5 blanks before the prompt's 57 characters, which leaves 18 to fill
  // the row of 80.
  EXPECT_EQ(row_text(f, 22), std::string(5, ' ') + CONTINUE_PROMPT + std::string(80 - 5 - 57, ' '));
  EXPECT_EQ(m().tone_log().size(), 5u);
}

TEST(Snapshot, CodedTextOnCgaAndVga) {
  const char t[] = "\x80" "o" "A coded page: white heading\n"
                   "\x80" "+" "  this line only on VGA\n" "\x80" "+"
                   "\x80" "j" "  green text, \x80" "n" "yellow, \x80" "m" "magenta, \x80" "7" "grey,"
                   " \x80" "b" "dark green, and a pound sign: \x9C" "1\n";
  for (VideoMode kind : {CGA, VGA}) {
    start_page(kind);
    show_coded_text(t);
    const pc::Frame f = m().frame();
    // On CGA the second line vanishes with its line feed, so the green text moves up into row 2.
    EXPECT_EQ(trim_right(row_text(f, 2)).substr(0, 7), kind == VGA ? "  this " : "  green");
    EXPECT_TRUE(snap(f, kind == VGA ? "coded_text_vga" : "coded_text_cga"));
  }
}

} // namespace
} // namespace screens_test
