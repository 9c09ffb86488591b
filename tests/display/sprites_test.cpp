/*
 * Checks the sprite sets that load_sprites provides: their measurements, the smaller set for large
 * boards, and what the images look like once drawn. The video mode and board size must be set
 * before loading, because they decide which set and size result, and the sizes then stay in the
 * global sprites and screen state. Most image tests go through cell_pixels, which draws one image
 * into cell (1, 1) and returns its pixels row by row, so pixel (x, y) is at y * width + x. The
 * piece tests use the full-size cells, 48 pixels wide on the VGA and 56 on the CGA.
 */
#include <cmath>
#include <set>

#include "display/graphics.h"
#include "display_fixture.h"

namespace {

TEST(LoadSprites, SizesFollowTheKindAndTheBoard) {
  struct Case {
    VideoMode kind;
    int16_t flag, width, height;
    int16_t cell_width, cell_height, sprite_size, panel_column;
  };
  // The size is width times height, times four planes on the VGA: 6 * 48 * 4 = 1152, against 7 *
  // 23 = 161 on the CGA. VGA cells shrink when either side is 10, CGA cells from 9 on. The panel
  // starts four columns past the board but not before 52: 9 * 6 + 4 = 58, while 4 * 6 + 4 = 28
  // becomes 52. The decorations ignore the board size.
  const Case cases[] = {
      {VGA, 0, 8, 8, 6, 48, 1152, 52},  {VGA, 0, 9, 9, 6, 48, 1152, 58},
      {VGA, 0, 10, 10, 5, 40, 800, 54}, {VGA, 0, 10, 4, 5, 40, 800, 54},
      {VGA, 0, 4, 10, 5, 40, 800, 52},  {VGA, 0, 4, 4, 6, 48, 1152, 52},
      {CGA, 0, 8, 8, 7, 23, 161, 60},   {CGA, 0, 9, 9, 6, 19, 114, 58},
      {CGA, 0, 8, 9, 6, 19, 114, 52},   {CGA, 0, 10, 10, 6, 19, 114, 64},
      {CGA, 0, 4, 4, 7, 23, 161, 52},   {EGA, 0, 8, 8, 7, 23, 161, 60},
      {VGA, 1, 10, 10, 3, 18, 216, 52}, {CGA, 1, 10, 10, 3, 10, 30, 52},
      {EGA, 1, 8, 8, 3, 10, 30, 52},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " flag " << c.flag << " " << c.width
                                    << " x " << c.height);
    reset_machine();
    display.video_mode = c.kind;
    variant.width = c.width;
    variant.height = c.height;
    // Loading reads the mode and the board size, so both are assigned first; the previous case's
    // values are gone after the reset.
    load_sprites(c.flag);
    set_graphics_mode();
    EXPECT_EQ(sprites.cell_width, c.cell_width);
    EXPECT_EQ(sprites.cell_height, c.cell_height);
    EXPECT_EQ(sprites.sprite_size, c.sprite_size);
    EXPECT_EQ(screen.panel_column, c.panel_column);
  }
}

TEST(ShrinkBlock, TakesPixelsFourOnOfTheChosenRows) {
  // Two bytes a row: the output byte is the low nibble of the first and the
  // high nibble of the second.
  const uint8_t src[6] = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC};
  uint8_t out[2] = {};
  // Starts at row 1 and takes two rows. 0x56 0x78 loses four pixels at either end and becomes
  // 0x67; 0x9A 0xBC becomes 0xAB. Each row comes out one byte shorter.
  shrink_block(src, 2, 1, 2, out);
  EXPECT_EQ(out[0], 0x67);
  EXPECT_EQ(out[1], 0xAB);
  // In place, as the loader does it.
  uint8_t same[6] = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC};
  // Working in place is possible because the output stays behind the input: row 1 is read from
  // bytes 2 and 3 while only byte 0 has been written.
  shrink_block(same, 2, 0, 3, same);
  EXPECT_EQ(same[0], 0x23);
  EXPECT_EQ(same[1], 0x67);
  EXPECT_EQ(same[2], 0xAB);
}

// The picture of board image k drawn into cell (1, 1).
std::vector<int> cell_pixels(int16_t k) {
  // Pattern 0 blanks the cell, so nothing of the image drawn before can show up in the result.
  fill_rect(screen.board_left, screen.board_top, sprites.cell_width, sprites.cell_height, 0, 0);
  draw_cell_image(1, 1, k);
  const pc::Frame f = pc::machine().frame();
  std::vector<int> px;
  for (int y = 0; y < sprites.cell_height; ++y)
    for (int x = 0; x < sprites.cell_width * 8; ++x)
      px.push_back(pixel_at(f, 8 + x, screen.board_top + y));
  return px;
}

TEST(LoadSprites, ShrinkCropsEveryImage) {
  struct Case {
    VideoMode kind;
    int16_t big;    // board side that shrinks
    int images;
    int first_row;  // rows and columns cropped at the top and left
  };
  const Case cases[] = {{VGA, 10, 5, 4}, {CGA, 9, 4, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    start_graphics(c.kind);
    // Kept from the normal set, because the second start_graphics changes sprites.cell_width,
    // while the normal pictures are still indexed by their old width.
    const int w = sprites.cell_width * 8;
    std::vector<std::vector<int>> normal;
    for (int16_t k = 0; k < c.images; ++k) normal.push_back(cell_pixels(k));
    // The larger board loads the cropped set. Its pixel (0, 0) must equal the normal image's (4,
    // 4) on the VGA and (4, 2) on the CGA, so the images are cut, not scaled.
    start_graphics(c.kind, c.big, c.big);
    const int sw = sprites.cell_width * 8, sh = sprites.cell_height;
    for (int16_t k = 0; k < c.images; ++k) {
      const std::vector<int> small = cell_pixels(k);
      for (int y = 0; y < sh; ++y)
        for (int x = 0; x < sw; ++x)
          ASSERT_EQ(small[size_t(y * sw + x)], normal[size_t(k)][size_t((y + c.first_row) * w + x + 4)])
              << "image " << k << " at " << x << "," << y;
    }
  }
}

TEST(VgaPieces, AreWholeDiscsOnTheSquaresColour) {
  struct Case {
    int16_t image;
    std::set<int> colours; // all that the image may use
    bool crown;
  };
  // Outline and crown 0, ground 3, body and rim: 6 and 14, or 7 and 15.
  const Case cases[] = {{IMAGE_BLACK_MAN, {0, 3, 6, 14}, false},
                        {IMAGE_BLACK_KING, {0, 3, 6, 14}, true},
                        {IMAGE_WHITE_MAN, {0, 3, 7, 15}, false},
                        {IMAGE_WHITE_KING, {0, 3, 7, 15}, true}};
  start_graphics(VGA);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.image);
    const std::vector<int> px = cell_pixels(c.image);
    auto at = [&](int x, int y) { return px[size_t(y * 48 + x)]; };
    std::set<int> used;
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 48; ++x) {
        used.insert(at(x, y));
        // The centre lies between pixels 23 and 24, which makes a disc of radius 16 cover exactly
        // 8 to 39. The box corner (8, 8) is about 21.9 away and so must be ground.
        const double d = std::hypot(x - 23.5, y - 23.5);
        // Ground outside the disc, whose box is pixels 8 to 39.
        const bool outside = d >= 16 || x < 8 || x > 39 || y < 8 || y > 39;
        if (outside) {
          ASSERT_EQ(at(x, y), 3) << x << "," << y;
        }
      }
    // Equality works both ways: no foreign colour may appear, and each listed one must be used
    // somewhere.
    EXPECT_EQ(used, c.colours);
    // The disc reaches its full 32 pixels, outlined in black.
    for (auto [x, y] : {std::pair{8, 23}, {39, 24}, {23, 8}, {24, 39}}) EXPECT_EQ(at(x, y), 0);
    // A man's centre is its body colour; a king's carries the black crown.
    const int body = c.image < IMAGE_WHITE_MAN ? 6 : 7;
    EXPECT_EQ(at(23, 24), c.crown ? 0 : body);
    EXPECT_EQ(at(24, 24), c.crown ? 0 : body);
  }
}

// What the player sees of each piece in the normal and the alternative
// colours: only black, the square's colour and the side's body and rim.
TEST(VgaPieces, ShowOnlyTheirSidesColoursInBothColourSets) {
  // Scales palette levels of 0 to 63 up to 0 to 255, rounding down, and packs them with red on
  // top: 42 becomes 170 and 60 becomes 242.
  auto rgb = [](int r, int g, int b) {
    auto s = [](int v) { return uint32_t(v * 255 / 63); };
    return s(r) << 16 | s(g) << 8 | s(b);
  };
  struct Case {
    int16_t alt, image;
    std::set<uint32_t> seen;
  };
  const uint32_t black = rgb(0, 0, 0), grey = rgb(42, 42, 42), white = rgb(60, 60, 60);
  // The alternative set changes the ground and the brown pieces; grey and white are the same in
  // both.
  const Case cases[] = {
      {0, IMAGE_BLACK_MAN, {black, rgb(0, 25, 25), rgb(40, 20, 5), rgb(58, 29, 7)}},
      {0, IMAGE_WHITE_KING, {black, rgb(0, 25, 25), grey, white}},
      {16, IMAGE_BLACK_KING, {black, rgb(0, 15, 15), rgb(30, 15, 2), rgb(45, 22, 2)}},
      {16, IMAGE_WHITE_MAN, {black, rgb(0, 15, 15), grey, white}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "alt " << c.alt << " image " << c.image);
    start_graphics(VGA);
    // The palette has to be loaded again after the switch, since start_graphics ran with the old
    // setting.
    display.alt_colours = c.alt;
    load_palette();
    fill_rect(screen.board_left, screen.board_top, sprites.cell_width, sprites.cell_height, 0, 0);
    draw_cell_image(1, 1, c.image);
    const pc::Frame f = pc::machine().frame();
    std::set<uint32_t> seen;
    for (int y = 0; y < sprites.cell_height; ++y)
      for (int x = 0; x < sprites.cell_width * 8; ++x) seen.insert(f.rgb[pixel_at(f, 8 + x, screen.board_top + y)]);
    EXPECT_EQ(seen, c.seen);
  }
}

TEST(VgaCursor, IsABevelledFrameAroundTheSquaresColour) {
  start_graphics(VGA);
  const std::vector<int> px = cell_pixels(IMAGE_CURSOR);
  auto at = [&](int x, int y) { return px[size_t(y * 48 + x)]; };
  struct Probe {
    int x, y, colour;
  };
  const Probe probes[] = {
      {0, 0, 8},   {24, 0, 8},  {47, 30, 8}, {3, 24, 7},  {24, 44, 7}, // rim, band
      {3, 3, 15},  {44, 3, 15}, {3, 44, 15}, {44, 44, 15},            // corner highlights
      {7, 24, 8},  {24, 40, 8},                                       // inner line
      {8, 8, 3},   {24, 24, 3}, {39, 39, 3},                          // inside
  };
  for (const Probe& p : probes) EXPECT_EQ(at(p.x, p.y), p.colour) << p.x << "," << p.y;
  // The opening is the same 32 by 32 box that a disc fills, so the frame lies entirely outside the
  // piece's area.
  for (int y = 8; y <= 39; ++y)
    for (int x = 8; x <= 39; ++x) ASSERT_EQ(at(x, y), 3) << x << "," << y;
}

TEST(CgaPieces, AreSlantedDiscsInTheirRows) {
  struct Case {
    int16_t image;
    int top, bottom;
    bool grey;
  };
  // A king starts three rows higher than a man and ends one row lower, with the same width.
  const Case cases[] = {{IMAGE_BLACK_MAN, 7, 17, true},
                        {IMAGE_BLACK_KING, 4, 18, true},
                        {IMAGE_WHITE_MAN, 7, 17, false},
                        {IMAGE_WHITE_KING, 4, 18, false}};
  start_graphics(CGA);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.image);
    const std::vector<int> px = cell_pixels(c.image);
    auto at = [&](int x, int y) { return px[size_t(y * 56 + x)]; };
    // The limits start beyond the cell on the wrong side, so the first lit pixel sets all four,
    // and a blank image would leave 99 and -1 and fail.
    int top = 99, bottom = -1, left = 99, right = -1;
    for (int y = 0; y < 23; ++y)
      for (int x = 0; x < 56; ++x)
        if (at(x, y)) {
          top = std::min(top, y), bottom = std::max(bottom, y);
          left = std::min(left, x), right = std::max(right, x);
        }
    EXPECT_EQ(top, c.top);
    EXPECT_EQ(bottom, c.bottom);
    EXPECT_EQ(left, 8);
    EXPECT_EQ(right, 48);
    // Grey is alternate pixels across the middle of the top face; white is solid.
    const int mid = c.top + 3;
    // Compares neighbours: in grey each pair must differ, in white each pair must match. The row
    // is 10 for a man and 7 for a king.
    for (int x = 20; x < 36; ++x)
      EXPECT_EQ(at(x, mid) != at(x + 1, mid), c.grey) << x;
  }
}

TEST(Decorations, HaveTheirCentresAndGrounds) {
  start_graphics(VGA);
  // start_graphics has loaded the board set, so the decorations must be loaded after it. The VGA
  // tile is 24 by 18 pixels, which puts its centre at (12, 9) and its last pixel at (23, 17) from
  // the cell's corner.
  load_sprites(1);
  const int centres[3] = {8, 7, 15};
  for (int16_t k = 0; k < 3; ++k) {
    draw_cell_image(1, 1, k);
    const pc::Frame f = pc::machine().frame();
    EXPECT_EQ(pixel_at(f, 8 + 12, 18 + 9), centres[k]) << k;
    EXPECT_EQ(pixel_at(f, 8, 18), 15) << k;          // lit upper-left edge
    EXPECT_EQ(pixel_at(f, 8 + 23, 18 + 17), 0) << k; // dark lower-right edge
  }
  start_graphics(CGA);
  load_sprites(1);
  for (int16_t k = 0; k < 3; ++k) {
    draw_cell_image(1, 1, k);
    const pc::Frame f = pc::machine().frame();
    // The dotted ground at the tile's corners.
    EXPECT_NE(pixel_at(f, 8, 2), pixel_at(f, 9, 2)) << k;
    // The CGA tile has ten rows, so this is its last row; a dotted ground shows as two neighbours
    // that differ.
    EXPECT_NE(pixel_at(f, 8 + 23, 2 + 9), pixel_at(f, 8 + 22, 2 + 9)) << k;
  }
}

} // namespace
