/*
 * Draws rectangles, raw images and board cells in the planar VGA mode and the two-colour CGA mode,
 * then reads the screen back pixel by pixel. Horizontal positions and widths are byte columns of
 * eight pixels, so column 10 starts at pixel 80, while vertical ones are pixel rows.
 * start_graphics comes first, since it sets the mode and the screen and sprite measurements that
 * the tests use; the frame is taken after the drawing. The probes reach one pixel past the edges
 * to catch spills. The VGA registers are shared by the primitives, so some tests also check the
 * state left for the next call.
 */
#include "display/graphics.h"

#include <algorithm>

#include "display_fixture.h"

namespace {

// Paints a ground of colour 5 so that untouched pixels can be told apart.
void paint_ground() {
  // With set/reset enabled on the four planes, the VGA ignores the byte written and stores colour
  // 5 in eight pixels per poke, which is why writing 0 paints. Both registers must go back to 0,
  // or later writes would paint 5 as well.
  set_map_mask(0x0F);
  set_set_reset(5);
  set_enable_set_reset(0x0F);
  for (uint16_t i = 0; i < 80 * 480; ++i) pc::poke(pc::SEGMENT_VGA, i, 0);
  set_set_reset(0);
  set_enable_set_reset(0);
}

TEST(FillRect, VgaClearsTheMaskedPlanes) {
  struct Case {
    uint8_t pattern, mask;
    int set_colour, clear_colour; // pixels whose pattern bit is 1, and 0
  };
  // The mask names the planes left out of the colour: mask 6 gives 15 & ~6 = 9. Pattern bits that
  // are 0 give colour 0, not the ground, so 0xAA with mask 6 alternates 9 and 0.
  const Case cases[] = {
      {0xFF, 12, 3, 3}, {0xFF, 6, 9, 9}, {0xFF, 1, 14, 14}, {0xFF, 0, 15, 15},
      {0x00, 0, 0, 0},  {0xAA, 6, 9, 0}, {0x0F, 15, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.pattern) << " mask " << int(c.mask));
    start_graphics(VGA);
    paint_ground();
    fill_rect(10, 20, 2, 3, c.pattern, c.mask);
    const pc::Frame f = pc::machine().frame();
    for (int y = 19; y <= 23; ++y)
      for (int x = 79; x <= 96; ++x) {
        const bool inside = y >= 20 && y < 23 && x >= 80 && x < 96;
        // Bit 7 is the leftmost pixel: x = 80 shifts by 7, so 0xAA lights the even columns.
        const bool bit = c.pattern >> (7 - x % 8) & 1;
        ASSERT_EQ(pixel_at(f, x, y), inside ? (bit ? c.set_colour : c.clear_colour) : 5)
            << x << "," << y;
      }
    EXPECT_EQ(read_register(0x3C4, 2), 0x0F);
    EXPECT_EQ(read_register(0x3CE, 0), 0);
    EXPECT_EQ(read_register(0x3CE, 1), 0);
  }
}

TEST(FillRect, TwoColourIgnoresTheMask) {
  start_graphics(CGA);
  fill_rect(3, 10, 2, 2, 0xAA, 6);
  const pc::Frame f = pc::machine().frame();
  for (int y = 9; y <= 12; ++y)
    for (int x = 23; x <= 40; ++x) {
      const bool inside = y >= 10 && y < 12 && x >= 24 && x < 40;
      EXPECT_EQ(pixel_at(f, x, y), inside && x % 2 == 0 ? 1 : 0) << x << "," << y;
    }
}

TEST(FillRect, HeightOneAboveTheBoardDrawsOneRow) {
  for (VideoMode kind : {CGA, VGA}) {
    SCOPED_TRACE(kind);
    start_graphics(kind);
    fill_rect(screen.board_left, int16_t(screen.board_top - 1), 6, 1, 0xFF, 6);
    const pc::Frame f = pc::machine().frame();
    const int lit = kind == VGA ? 9 : 1;
    // The CGA board starts at row 2, so three rows above it would be -1; the clamp keeps the probe
    // on the screen.
    for (int y = std::max(0, screen.board_top - 3); y <= screen.board_top + 1; ++y)
      for (int x : {7, 8, 30, 55, 56})
        EXPECT_EQ(pixel_at(f, x, y), y == screen.board_top - 1 && x >= 8 && x < 56 ? lit : 0)
            << x << "," << y;
  }
}

TEST(PutImage, VgaWritesEachPlaneBlockAndRestoresTheMask) {
  start_graphics(VGA);
  paint_ground();
  // A stray set/reset state must not leak into the image.
  set_set_reset(0x05);
  set_enable_set_reset(0x0F);
  // One byte wide, two rows: four plane blocks of two bytes.
  const uint8_t image[8] = {0xF0, 0x0F, 0xCC, 0xCC, 0xAA, 0x00, 0xFF, 0x01};
  put_image(4, 7, 1, 2, image);
  const pc::Frame f = pc::machine().frame();
  for (int row = 0; row < 2; ++row)
    for (int bit = 0; bit < 8; ++bit) {
      int colour = 0;
      // Plane p supplies bit p of the colour. In row 0 the leftmost pixel has its bit set in 0xF0,
      // 0xCC, 0xAA and 0xFF, giving 15; the rightmost has it in 0xFF alone, giving 8.
      for (int p = 0; p < 4; ++p) colour |= (image[p * 2 + row] >> (7 - bit) & 1) << p;
      EXPECT_EQ(pixel_at(f, 32 + bit, 7 + row), colour) << row << "," << bit;
    }
  EXPECT_EQ(pixel_at(f, 31, 7), 5);
  EXPECT_EQ(pixel_at(f, 40, 8), 5);
  EXPECT_EQ(pixel_at(f, 32, 9), 5);
  EXPECT_EQ(read_register(0x3C4, 2), 0x0F);
  EXPECT_EQ(read_register(0x3CE, 0), 0);
  EXPECT_EQ(read_register(0x3CE, 1), 0);
}

TEST(PutImage, TwoColourRowsGoToTheirBanks) {
  struct Case {
    int16_t y;
    uint16_t first_offset, second_offset; // of the image's two rows
  };
  // Even rows lie in the first bank and odd rows 8192 bytes later, 80 bytes a row: row 5 is at
  // 8192 + 2 * 80 and row 6 at 3 * 80. Row 199 is the last, so that case draws one row and its
  // second offset is unused.
  const Case cases[] = {{4, 2 * 80, 8192 + 2 * 80}, {5, 8192 + 2 * 80, 3 * 80}, {199, 8192 + 99 * 80, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y);
    start_graphics(CGA);
    const uint8_t image[4] = {0x81, 0x42, 0x24, 0x18};
    put_image(10, c.y, 2, c.y == 199 ? 1 : 2, image);
    EXPECT_EQ(pc::peek(0xB800, uint16_t(c.first_offset + 10)), 0x81);
    EXPECT_EQ(pc::peek(0xB800, uint16_t(c.first_offset + 11)), 0x42);
    if (c.y != 199) {
      EXPECT_EQ(pc::peek(0xB800, uint16_t(c.second_offset + 10)), 0x24);
      EXPECT_EQ(pc::peek(0xB800, uint16_t(c.second_offset + 11)), 0x18);
    }
    const pc::Frame f = pc::machine().frame();
    EXPECT_EQ(pixel_at(f, 80, c.y), 1);
    EXPECT_EQ(pixel_at(f, 81, c.y), 0);
    EXPECT_EQ(pixel_at(f, 87, c.y), 1);
    if (c.y > 0) {
      EXPECT_EQ(pixel_at(f, 80, c.y - 1), 0);
    }
  }
}

TEST(DrawCellImage, PlacesTheImageAtTheCell) {
  struct Case {
    VideoMode kind;
    int16_t c, r;
    int x_px, y_px; // top-left pixel of the cell
  };
  const Case cases[] = {{VGA, 1, 1, 8, 18}, {VGA, 3, 2, 8 + 2 * 48, 18 + 48},
                        {CGA, 1, 1, 8, 2},  {CGA, 2, 3, 8 + 56, 2 + 2 * 23}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << " " << c.c << "," << c.r);
    start_graphics(c.kind);
    draw_cell_image(c.c, c.r, IMAGE_WHITE_MAN);
    const pc::Frame f = pc::machine().frame();
    const int w = sprites.cell_width * 8, h = sprites.cell_height;
    // The white disc is at the cell's centre; the pixels around the cell are untouched.
    EXPECT_NE(pixel_at(f, c.x_px + w / 2, c.y_px + h / 2), 0);
    if (c.kind == VGA) {
      EXPECT_EQ(pixel_at(f, c.x_px, c.y_px), 3);
      EXPECT_EQ(pixel_at(f, c.x_px + w - 1, c.y_px + h - 1), 3);
    }
    EXPECT_EQ(pixel_at(f, c.x_px - 1, c.y_px), 0);
    EXPECT_EQ(pixel_at(f, c.x_px + w, c.y_px + h - 1), 0);
    EXPECT_EQ(pixel_at(f, c.x_px, c.y_px + h), 0);
  }
}

TEST(DrawCellImage, IgnoresAnIndexOutsideTheStore) {
  start_graphics(VGA);
  draw_cell_image(1, 1, 7);
  draw_cell_image(1, 1, -1);
  const pc::Frame f = pc::machine().frame();
  for (uint8_t p : f.pixels) ASSERT_EQ(p, 0);
}

} // namespace
