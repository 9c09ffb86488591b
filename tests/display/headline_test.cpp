#include <string>

#include "display/graphics.h"
#include "display_fixture.h"

namespace {

bool glyph_bit(uint8_t ch, int k, int bit) {
  if (bit < 0) return false;
  return pc::font(16)[ch * 16 + k] >> (7 - bit) & 1;
}

// What one headline cell must show, pixel by pixel: glyph white; with the
// shadow, black where the pixel up and to the left is glyph (the top row
// looks at itself) except in the cell's leftmost column; else the ground.
int expected_colour(uint8_t ch, int k, int bit, int style) {
  if (glyph_bit(ch, k, bit)) return 15;
  if ((style & 0x10) && bit > 0 && glyph_bit(ch, k == 0 ? 0 : k - 1, bit - 1)) return 0;
  return style & 15;
}

void paint_ground(int colour) {
  fill_rect(0, 0, 80, 480, 0xFF, uint8_t(15 & ~colour));
}

TEST(PutHeadline, VgaLetteringWithShadowOnABand) {
  struct Case {
    int16_t style;
    const char* s;
    int16_t column, row;
  };
  const Case cases[] = {{0x19, " +ZORB+ ", 27, 4}, {0x13, "WqM", 53, 1}, {0x0C, "Ag", 10, 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.s);
    start_graphics(VGA);
    paint_ground(5);
    text.text_column = c.column;
    text.text_row = c.row;
    text.headline_style = c.style;
    put_headline(c.s);
    const int n = int(std::string(c.s).size());
    const pc::Frame f = pc::machine().frame();
    const int top = (c.row - 1) * 16;
    bool some_shadow = false;
    for (int k = 0; k < 16; ++k) {
      // The band is exactly the width of the string.
      EXPECT_EQ(pixel_at(f, c.column * 8 - 1, top + k), 5);
      EXPECT_EQ(pixel_at(f, (c.column + n) * 8, top + k), 5);
      for (int i = 0; i < n; ++i)
        for (int bit = 0; bit < 8; ++bit) {
          const int want = expected_colour(uint8_t(c.s[i]), k, bit, c.style);
          some_shadow = some_shadow || want == 0;
          ASSERT_EQ(pixel_at(f, (c.column + i) * 8 + bit, top + k), want)
              << "char " << i << " row " << k << " bit " << bit;
        }
    }
    EXPECT_EQ(some_shadow, (c.style & 0x10) != 0);
    if (top > 0) {
      EXPECT_EQ(pixel_at(f, c.column * 8, top - 1), 5);
    }
    EXPECT_EQ(text.text_column, c.column + n);
    EXPECT_EQ(text.text_row, c.row);
  }
}

TEST(PutHeadline, ControlsAndTheEndOfTheRow) {
  start_graphics(VGA);
  text.headline_style = 0x13;
  text.text_column = 78;
  text.text_row = 2;
  put_headline("ab");
  EXPECT_EQ(text.text_column, 0);
  EXPECT_EQ(text.text_row, 3);
  text.text_column = 5;
  put_headline("\n");
  EXPECT_EQ(text.text_column, 5);
  EXPECT_EQ(text.text_row, 4);
  put_headline("\r");
  EXPECT_EQ(text.text_column, 0);
  EXPECT_EQ(text.text_row, 4);
  // Neither control draws anything.
  const pc::Frame f = pc::machine().frame();
  for (int y = 48; y < 80; ++y)
    for (int x = 0; x < 640; ++x) ASSERT_EQ(pixel_at(f, x, y), 0) << x << "," << y;
}

TEST(DrawGlyph, LeavesTheMapMaskAtPlaneThree) {
  start_graphics(VGA);
  draw_glyph(3, 40, 'x', 0x13);
  EXPECT_EQ(read_register(0x3C4, 2), 0x08);
  // The next primitive sets its own planes again.
  fill_rect(0, 0, 1, 1, 0xFF, 0);
  EXPECT_EQ(pixel_at(pc::machine().frame(), 0, 0), 15);
}

TEST(PutHeadline, TwoColourFallsBackToText) {
  for (VideoMode kind : {CGA, EGA}) {
    SCOPED_TRACE(kind);
    start_graphics(kind);
    text.text_column = 6;
    text.text_row = 31; // below the screen: the last row is used
    text.headline_style = 0x19;
    put_headline("Hi");
    const pc::Frame f = pc::machine().frame();
    const uint8_t* font = pc::font(8);
    for (int i = 0; i < 2; ++i)
      for (int k = 0; k < 8; ++k)
        for (int bit = 0; bit < 8; ++bit)
          ASSERT_EQ(pixel_at(f, (5 + i) * 8 + bit, 24 * 8 + k), font["Hi"[i] * 8 + k] >> (7 - bit) & 1)
              << i << " " << k << " " << bit;
    EXPECT_EQ(text.text_column, 8);
    EXPECT_EQ(text.text_row, 25);
  }
}

} // namespace
