// The teletype output that every character goes through, in all three modes.
#include <set>
#include <string>

#include "display_fixture.h"

namespace {

struct ModeCase {
  const char* name;
  VideoMode kind;
  bool text_mode;
  int rows, cell_height;
};

const ModeCase MODES[] = {
    {"text", VGA, true, 25, 16},
    {"two-colour", CGA, false, 25, 8},
    {"VGA", VGA, false, 30, 16},
};

void start(const ModeCase& m) {
  if (m.text_mode) {
    reset_machine();
    display.video_mode = m.kind;
    pc::set_mode(pc::MODE_TEXT);
  } else {
    start_graphics(m.kind);
  }
}

// Whether the character cell (from 1) shows ch: in text mode the cell's
// character, in graphics its glyph in `colour` with every other pixel 0.
bool cell_shows(const ModeCase& m, int column, int row, uint8_t ch, int colour) {
  if (m.text_mode) return text_row(row)[size_t(column - 1)] == char(ch);
  const pc::Frame f = pc::machine().frame();
  const uint8_t* glyph = pc::font(m.cell_height) + ch * m.cell_height;
  for (int k = 0; k < m.cell_height; ++k)
    for (int bit = 0; bit < 8; ++bit) {
      const int want = glyph[k] >> (7 - bit) & 1 ? colour : 0;
      if (pixel_at(f, (column - 1) * 8 + bit, (row - 1) * m.cell_height + k) != want) return false;
    }
  return true;
}

TEST(Teletype, DrawsInTheTextColour) {
  for (const ModeCase& m : MODES) {
    SCOPED_TRACE(m.name);
    start(m);
    // A cell full of colour first: the character must clear what it does not cover.
    set_cursor(5, 3);
    put_char(0xDB);
    set_text_colour(12);
    set_cursor(5, 3);
    put_char('g');
    const int colour = m.kind == VGA ? 12 : 1;
    EXPECT_TRUE(cell_shows(m, 5, 3, 'g', colour));
    if (m.text_mode) {
      EXPECT_EQ(pc::peek(0xB800, uint16_t((2 * 80 + 4) * 2 + 1)), 0x07); // the attribute stays
    }
  }
}

TEST(Teletype, WrapsAfterColumn80AndHandlesControls) {
  for (const ModeCase& m : MODES) {
    SCOPED_TRACE(m.name);
    start(m);
    const int colour = m.kind == VGA ? 15 : 1;
    set_cursor(80, 2);
    put_text("ab");
    EXPECT_TRUE(cell_shows(m, 80, 2, 'a', colour));
    EXPECT_TRUE(cell_shows(m, 1, 3, 'b', colour));
    put_char(8); // backspace: one column left
    put_char('c');
    EXPECT_TRUE(cell_shows(m, 1, 3, 'c', colour));
    put_char(13);
    put_char('d');
    EXPECT_TRUE(cell_shows(m, 1, 3, 'd', colour));
    put_char(10); // line feed alone keeps the column
    put_char('e');
    EXPECT_TRUE(cell_shows(m, 2, 4, 'e', colour));
  }
}

TEST(Teletype, ScrollsFromTheLastRow) {
  for (const ModeCase& m : MODES) {
    SCOPED_TRACE(m.name);
    start(m);
    const int colour = m.kind == VGA ? 15 : 1;
    set_cursor(1, int16_t(m.rows - 1));
    put_char('u');
    set_cursor(3, int16_t(m.rows));
    put_char('v');
    put_char(10);
    put_char('w');
    EXPECT_TRUE(cell_shows(m, 1, m.rows - 2, 'u', colour));
    EXPECT_TRUE(cell_shows(m, 3, m.rows - 1, 'v', colour));
    EXPECT_TRUE(cell_shows(m, 4, m.rows, 'w', colour));
    EXPECT_TRUE(cell_shows(m, 1, m.rows, ' ', colour));
    // Writing past the last column of the last row scrolls too.
    set_cursor(80, int16_t(m.rows));
    put_text("yz");
    EXPECT_TRUE(cell_shows(m, 80, m.rows - 1, 'y', colour));
    EXPECT_TRUE(cell_shows(m, 1, m.rows, 'z', colour));
  }
}

TEST(Font, PrintableAsciiAndThePoundSign) {
  for (int height : {8, 16}) {
    SCOPED_TRACE(height);
    const uint8_t* font = pc::font(height);
    auto glyph = [&](int ch) { return std::string(reinterpret_cast<const char*>(font) + ch * height, size_t(height)); };
    auto blank = [&](int ch) { return glyph(ch) == std::string(size_t(height), '\0'); };
    EXPECT_TRUE(blank(' '));
    std::set<std::string> seen;
    for (int ch = 33; ch <= 126; ++ch) {
      EXPECT_FALSE(blank(ch)) << char(ch);
      EXPECT_TRUE(seen.insert(glyph(ch)).second) << char(ch) << " repeats another glyph";
    }
    // The pound sign: drawn, unlike every ASCII glyph, and not mirror
    // symmetric as a stand-in box would be.
    EXPECT_FALSE(blank(0x9C));
    EXPECT_EQ(seen.count(glyph(0x9C)), 0u);
    bool symmetric = true;
    for (int k = 0; k < height; ++k) {
      const uint8_t b = font[0x9C * height + k];
      uint8_t mirrored = 0;
      for (int bit = 0; bit < 8; ++bit)
        if (b >> bit & 1) mirrored = uint8_t(mirrored | 0x80 >> bit);
      symmetric = symmetric && mirrored == b;
    }
    EXPECT_FALSE(symmetric);
  }
}

} // namespace
