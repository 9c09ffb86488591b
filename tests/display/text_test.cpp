/*
 * Checks the text-mode output routines by what ends up on the screen. The screen tests begin with
 * start_text, which gives a blank screen with the cursor at column 1, row 1, then write something
 * and read the row back through text_row. The second result is text.output_count, shared by the
 * routines: put_char raises it, even for a zero, and pad_to compares it with its target, so some
 * tests preset it to a known value. find_char alone needs no screen.
 */
#include <climits>
#include <cstring>
#include <string>

#include "board/geometry.h"
#include "board/setup.h"
#include "display_fixture.h"

namespace {

// Text mode: the characters written show up in the text screen.
void start_text() {
  reset_machine();
  pc::set_mode(pc::MODE_TEXT);
  set_cursor(1, 1);
}

std::string row_prefix(int row, size_t n) { return text_row(row).substr(0, n); }

TEST(PutLong, WritesSignedDecimals) {
  struct Case {
    int32_t value;
    const char* shown;
  };
  // INT32_MIN is the hard case: its magnitude, 2147483648, does not fit in an int32_t, so negating
  // it as one would overflow.
  const Case cases[] = {{0, "0"},          {-45, "-45"},        {1000000, "1000000"},  {7, "7"},
                        {-1, "-1"},        {INT32_MAX, "2147483647"}, {INT32_MIN, "-2147483648"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    start_text();
    text.output_count = 0;
    put_long(c.value);
    const std::string shown = c.shown;
    // One character more than the number is compared, so a stray digit after it would show.
    EXPECT_EQ(row_prefix(1, shown.size() + 1), shown + " ");
    EXPECT_EQ(text.output_count, int16_t(shown.size()));
  }
}

TEST(PutInt, WidensWithTheSign) {
  start_text();
  put_int(-32768);
  put_char(' ');
  put_int(32767);
  EXPECT_EQ(row_prefix(1, 13), "-32768 32767 ");
}

TEST(PutText, FollowsEachLineFeedWithACarriageReturn) {
  start_text();
  set_cursor(10, 3);
  put_text("A\nB");
  EXPECT_EQ(text_row(3)[9], 'A');
  // A line feed alone keeps the column, so without the carriage return B would land in column 11,
  // just right of where A was written.
  EXPECT_EQ(text_row(4)[0], 'B');
  EXPECT_EQ(text_row(4)[9], ' ');
  EXPECT_EQ(text.output_count, 4); // the carriage return counts as a character
}

TEST(PutChar, WritesZeroAsASpaceAndCountsIt) {
  start_text();
  put_char('x');
  put_char(0);
  put_char('y');
  EXPECT_EQ(row_prefix(1, 3), "x y");
  EXPECT_EQ(text.output_count, 3);
}

TEST(SetCursor, IgnoresPositionsOffTheGrid) {
  struct Case {
    int16_t column, row;
    bool taken;
  };
  const Case cases[] = {{1, 1, true},   {80, 24, true}, {0, 5, false}, {81, 5, false},
                        {5, 0, false},  {5, -2, false}, {-1, 3, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.column << "," << c.row);
    start_text();
    set_cursor(7, 9);
    set_cursor(c.column, c.row);
    put_char('Q');
    const int column = c.taken ? c.column : 7, row = c.taken ? c.row : 9;
    // These fields hold the position last accepted by set_cursor: writing the Q does not move them
    // on.
    EXPECT_EQ(text.text_column, column);
    EXPECT_EQ(text.text_row, row);
    EXPECT_EQ(text_row(row)[size_t(column - 1)], 'Q');
  }
}

TEST(PadTo, WritesSpacesUpToTheCount) {
  start_text();
  put_text("xxxxxxxxxx");
  set_cursor(1, 1);
  // Padding goes by the count, not the column: 3 plus the 'a' makes 4, so pad_to(7) writes three
  // spaces, and the 'b' brings the count to 8.
  text.output_count = 3;
  put_char('a');
  pad_to(7);
  put_char('b');
  EXPECT_EQ(row_prefix(1, 10), "a   bxxxxx");
  pad_to(2); // already past: nothing
  EXPECT_EQ(text.output_count, 8);
}

TEST(PanelLine, ClearsThePanelUpToColumn79) {
  start_text();
  for (int i = 0; i < 80; ++i) put_char('x');
  screen.panel_column = 52;
  panel_line("Hi", 1);
  const std::string row = text_row(1);
  EXPECT_EQ(row.substr(0, 51), std::string(51, 'x'));
  // Columns 52 to 79 are 28 cells: two letters and 26 spaces.
  EXPECT_EQ(row.substr(51, 28), "Hi" + std::string(26, ' '));
  EXPECT_EQ(row[79], 'x'); // column 80 keeps what it had
  EXPECT_EQ(text_row(2), std::string(80, ' '));
}

TEST(PanelLine, ValueAndTextVariants) {
  start_text();
  screen.panel_column = 60;
  for (int i = 0; i < 80; ++i) put_char('x');
  panel_text("ab", 1);
  // panel_text clears nothing after its text, so the x in column 62 survives; panel_line_value
  // below blanks up to column 79.
  EXPECT_EQ(text_row(1).substr(58, 4), "xabx");
  panel_line_value("IQ:", -7, 1);
  EXPECT_EQ(text_row(1).substr(58, 22), "xIQ:-7" + std::string(15, ' ') + "x");
}

TEST(PutSquareName, LetterRowAndSpace) {
  struct Case {
    int16_t column, row;
    const char* shown;
  };
  const Case cases[] = {{1, 1, "A1 "}, {3, 5, "C5 "}, {10, 10, "J10 "}};
  for (const Case& c : cases) {
    start_text();
    put_square_name(c.column, c.row);
    EXPECT_EQ(row_prefix(1, 5), std::string(c.shown) + std::string(5 - strlen(c.shown), ' '));
  }
}

TEST(PutMoveText, NumbersJoinedAndPaddedToFive) {
  struct Case {
    int from, to;
    const char* shown;
  };
  const Case cases[] = {{9, 13, "9-13 "}, {22, 31, "22-31"}, {1, 5, "1-5  "}, {0, 0, "0-0  "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    start_text();  // the board's state too: the standard game is set up after it
    setup_new_game();
    for (int i = 0; i < 8; ++i) put_char('x');
    set_cursor(1, 1);
    // The preset 40 must not survive: put_move_text restarts the count, so its padding ends at 5
    // whatever was written before.
    text.output_count = 40;
    // Number 0 stands for the square -1 of an abandoned search's best move.
    const Square from = c.from ? geometry.numbered_square[c.from] : Square(-1);
    // The second argument is the step from the origin, not the destination square.
    put_move_text(from, c.from ? int16_t(geometry.numbered_square[c.to] - from) : 0);
    EXPECT_EQ(row_prefix(1, 6), std::string(c.shown) + "x");
    EXPECT_EQ(text.output_count, 5);
  }
}

TEST(FindChar, FirstIndexOrMinusOne) {
  struct Case {
    const char* s;
    char c;
    int16_t index;
  };
  // Searching for '\0' gives -1, so the terminator does not count as part of the string, unlike
  // with strchr.
  const Case cases[] = {{"kewbWBx)", 'k', 0}, {"kewbWBx)", 'z', -1}, {"kewbWBx)", ')', 7},
                        {"kewbWBx)", 'W', 4}, {"abab", 'b', 1},      {"kewbWBx)", '\0', -1},
                        {"", 'a', -1}};
  for (const Case& c : cases) EXPECT_EQ(find_char(c.s, c.c), c.index) << c.s << " " << c.c;
}

} // namespace
