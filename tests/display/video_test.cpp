/*
 * Checks mode setting, the panel's position, text colour and the palette by reading back program
 * state, video registers, screen memory and the displayed colours. The video kind in
 * display.video_mode decides what the routines do: VGA has its own geometry and a loadable
 * palette, while CGA and EGA share a two-colour mode in which palette calls have no effect.
 * display.alt_colours picks the colour set, but a change shows only after load_palette.
 */
#include "display_fixture.h"

namespace {

TEST(SetGraphicsMode, SetsTheGeometryOfEachKind) {
  struct Case {
    VideoMode kind;
    int mode;
    int16_t rows, char_height, board_top;
    uint16_t frame_buffer;
  };
  const Case cases[] = {
      {CGA, pc::MODE_CGA_HI, 25, 8, 2, 0xB800},
      {EGA, pc::MODE_CGA_HI, 25, 8, 2, 0xB800},
      {VGA, pc::MODE_VGA_HI, 30, 16, 18, 0xA000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    start_graphics(c.kind);
    EXPECT_EQ(pc::current_mode(), c.mode);
    EXPECT_EQ(screen.screen_rows, c.rows);
    EXPECT_EQ(screen.char_height, c.char_height);
    EXPECT_EQ(screen.board_top, c.board_top);
    EXPECT_EQ(screen.board_left, 1);
    EXPECT_EQ(screen.frame_buffer, c.frame_buffer);
  }
}

TEST(SetGraphicsMode, VgaLeavesPlainWritesReachingAllPlanes) {
  start_graphics(VGA);
  // Sequencer register 2 is the map mask, and 0x0F enables all four planes. Graphics controller
  // registers 0 and 1 are set/reset and its enable; with the enable at 0, the byte written by the
  // CPU reaches the planes instead of a fixed colour.
  EXPECT_EQ(read_register(0x3C4, 2), 0x0F);
  EXPECT_EQ(read_register(0x3CE, 0), 0);
  EXPECT_EQ(read_register(0x3CE, 1), 0);
  EXPECT_EQ(display.text_colour, 15);
}

TEST(PanelColumn, ClampsTheBoardsRightEdge) {
  struct Case {
    int16_t square_width, board_width, column;
  };
  // The column is the product of both widths plus 4, held within 52 to 64: 7 x 8 gives 56 + 4 =
  // 60, 6 x 4 gives 28 and is raised to 52, and 7 x 10 gives 74 and is cut to 64.
  const Case cases[] = {{6, 8, 52}, {5, 10, 54}, {6, 4, 52}, {7, 8, 60},
                        {6, 9, 58}, {7, 10, 64}, {6, 10, 64}, {7, 4, 52}};
  for (const Case& c : cases)
    EXPECT_EQ(panel_column_for(c.square_width, c.board_width), c.column)
        << c.square_width << " x " << c.board_width;
}

// EGA takes the new colour even though it runs in the same graphics mode as CGA.
TEST(SetTextColour, IgnoredOnlyOnCga) {
  for (VideoMode kind : {CGA, EGA, VGA}) {
    SCOPED_TRACE(kind);
    reset_machine();
    display.video_mode = kind;
    display.text_colour = 7;
    set_text_colour(12);
    EXPECT_EQ(display.text_colour, kind == CGA ? 7 : 12);
  }
}

// Colours as red, green, blue on the 0 to 63 scale.
struct Rgb {
  int r, g, b;
};

uint32_t rgb888(Rgb c) {
  // Integer division rounds down, so 63 becomes 255, 42 becomes 170 and 25 becomes 101; the
  // expected values match only if the frame scales the same way.
  auto s = [](int v) { return uint32_t(v * 255 / 63); };
  return s(c.r) << 16 | s(c.g) << 8 | s(c.b);
}

const Rgb NORMAL_COLOURS[16] = {
    {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 25, 25},  {42, 0, 0},   {42, 0, 42},
    {40, 20, 5},  {42, 42, 42}, {21, 21, 21}, {0, 35, 35},  {21, 63, 21}, {21, 63, 63},
    {63, 21, 21}, {58, 40, 20}, {58, 29, 7},  {60, 60, 60}};

TEST(LoadPalette, BothSetsGiveTheirColours) {
  Rgb alternative[16];
  // The alternative set differs from the normal one only in colours 3, 6, 9 and 14.
  std::copy(std::begin(NORMAL_COLOURS), std::end(NORMAL_COLOURS), alternative);
  alternative[6] = {30, 15, 2};
  alternative[14] = {45, 22, 2};
  alternative[3] = {0, 15, 15};
  alternative[9] = {0, 25, 25};
  struct Case {
    int16_t alt;
    const Rgb* colours;
  };
  for (const Case& c : {Case{0, NORMAL_COLOURS}, Case{16, alternative}}) {
    SCOPED_TRACE(c.alt);
    start_graphics(VGA);
    display.alt_colours = c.alt;
    load_palette();
    const pc::Frame f = pc::machine().frame();
    for (int k = 0; k < 16; ++k) EXPECT_EQ(f.rgb[k], rgb888(c.colours[k])) << "colour " << k;
  }
}

TEST(LoadPalette, ToggledTwiceGivesTheNormalColoursBack) {
  start_graphics(VGA);
  for (int i = 0; i < 2; ++i) {
    // Subtracting from 16 flips between the two valid values, 0 and 16. The test relies on
    // start_graphics leaving 0, so that two flips end on the normal set.
    display.alt_colours = int16_t(16 - display.alt_colours);
    load_palette();
  }
  const pc::Frame f = pc::machine().frame();
  for (int k = 0; k < 16; ++k) EXPECT_EQ(f.rgb[k], rgb888(NORMAL_COLOURS[k])) << "colour " << k;
}

TEST(PrepareScreen, BlanksWhileDrawingThenReveals) {
  start_graphics(VGA);
  prepare_screen(1);
  pc::Frame f = pc::machine().frame();
  for (int k = 0; k < 16; ++k) EXPECT_EQ(f.rgb[k], 0u) << "colour " << k;
  prepare_screen(0);
  f = pc::machine().frame();
  for (int k = 0; k < 16; ++k) EXPECT_EQ(f.rgb[k], rgb888(NORMAL_COLOURS[k])) << "colour " << k;
}

TEST(PaletteOperations, DoNothingOnTheTwoColourKinds) {
  for (VideoMode kind : {CGA, EGA}) {
    SCOPED_TRACE(kind);
    reset_machine();
    display.video_mode = kind;
    // The hardware in its sixteen-colour mode shows any palette change.
    pc::set_mode(pc::MODE_VGA_HI);
    const pc::Frame before = pc::machine().frame();
    // The routines must go by display.video_mode, not by the mode the hardware is in, or one of
    // these three calls could alter the colours.
    blank_palette();
    set_dac_register(63, 1, 2, 3);
    load_palette();
    const pc::Frame after = pc::machine().frame();
    for (int k = 0; k < 16; ++k) EXPECT_EQ(after.rgb[k], before.rgb[k]) << "colour " << k;
  }
}

TEST(SetTextScreen, ColoursTheWholeScreenOrOneRow) {
  reset_machine();
  pc::set_mode(pc::MODE_CGA_HI);
  set_text_screen(14, 0);
  EXPECT_EQ(pc::current_mode(), pc::MODE_TEXT);
  // A cell is two bytes, character then attribute, so the odd offsets of the 80 x 25 = 2000 cells
  // hold the colours. Row 0 in the call above means the whole screen.
  for (int i = 0; i < 2000; ++i) ASSERT_EQ(pc::peek(0xB800, uint16_t(i * 2 + 1)), 14) << i;
  pc::poke(0xB800, 24 * 160, 'Z');
  set_text_screen(15, 25);
  EXPECT_EQ(pc::current_mode(), pc::MODE_TEXT);
  // Row 25 begins at cell 24 * 80 = 1920, so only the last 80 cells change colour.
  for (int i = 0; i < 2000; ++i)
    ASSERT_EQ(pc::peek(0xB800, uint16_t(i * 2 + 1)), i >= 24 * 80 ? 15 : 14) << i;
  EXPECT_EQ(pc::peek(0xB800, 24 * 160), 'Z'); // characters stay
  // Rows outside the screen touch nothing.
  set_text_screen(1, 26);
  set_text_screen(1, -1);
  EXPECT_EQ(pc::peek(0xB800, 1), 14);
  EXPECT_EQ(pc::peek(0xB800, 24 * 160 + 1), 15);
}

} // namespace
