// Video memory, the VGA write logic, the teletype and the picture.
#include <gtest/gtest.h>

#include "platform/font.h"
#include "platform/machine.h"
#include "platform/pc.h"

namespace {

using pc::machine;

class Video : public ::testing::Test {
 protected:
  void SetUp() override {
    pc::MachineConfig cfg;
    cfg.clock = pc::ClockKind::Script;
    machine().reset(cfg);
  }
  static uint8_t pixel(const pc::Frame& f, int x, int y) { return f.pixels[static_cast<size_t>(y * f.width + x)]; }
  static void set_gc(uint8_t index, uint8_t value) {
    pc::port_out(0x3CE, index);
    pc::port_out(0x3CF, value);
  }
  static void set_map_mask(uint8_t value) {
    pc::port_out(0x3C4, 2);
    pc::port_out(0x3C5, value);
  }
};

// A fill writes its pattern with all planes enabled and the planes of the
// mask forced to zero by set/reset: colour 15 AND NOT mask where the pattern
// has a 1, colour 0 where it has a 0.
TEST_F(Video, SetResetFillsGiveTheColoursTheBoardUses) {
  struct Case {
    uint8_t pattern, mask;
    uint8_t colours[8];
  } cases[] = {
      {0xFF, 12, {3, 3, 3, 3, 3, 3, 3, 3}},
      {0xFF, 6, {9, 9, 9, 9, 9, 9, 9, 9}},
      {0xFF, 1, {14, 14, 14, 14, 14, 14, 14, 14}},
      {0xFF, 0, {15, 15, 15, 15, 15, 15, 15, 15}},
      {0x00, 0, {0, 0, 0, 0, 0, 0, 0, 0}},
      {0xAA, 6, {9, 0, 9, 0, 9, 0, 9, 0}},
  };
  pc::set_mode(pc::MODE_VGA_HI);
  for (const auto& c : cases) {
    set_map_mask(0x0F);
    set_gc(0, 0);
    set_gc(1, c.mask);
    pc::poke(pc::SEGMENT_VGA, 80 * 10 + 3, c.pattern);
    set_gc(1, 0);
    pc::Frame f = machine().frame();
    for (int i = 0; i < 8; ++i)
      EXPECT_EQ(pixel(f, 24 + i, 10), c.colours[i]) << "pattern " << int(c.pattern) << " mask " << int(c.mask);
  }
}

TEST_F(Video, MapMaskSelectsThePlanesAPlainWriteReaches) {
  pc::set_mode(pc::MODE_VGA_HI);
  for (int p = 0; p < 4; ++p) {
    set_map_mask(uint8_t(1 << p));
    pc::poke(pc::SEGMENT_VGA, 0, p % 2 ? 0xF0 : 0x0F);
  }
  set_map_mask(0x0F);
  pc::Frame f = machine().frame();
  // Planes 0 and 2 hold 0x0F, planes 1 and 3 hold 0xF0.
  EXPECT_EQ(pixel(f, 0, 0), 2 + 8);
  EXPECT_EQ(pixel(f, 7, 0), 1 + 4);
  // Reading goes through the read map select register.
  set_gc(4, 3);
  EXPECT_EQ(pc::peek(pc::SEGMENT_VGA, 0), 0xF0);
  set_gc(4, 2);
  EXPECT_EQ(pc::peek(pc::SEGMENT_VGA, 0), 0x0F);
}

TEST_F(Video, TwoColourModeInterleavesOddRowsInTheSecondBank) {
  pc::set_mode(pc::MODE_CGA_HI);
  pc::poke(pc::SEGMENT_CGA, 0 * 80 + 1, 0x80);         // row 0
  pc::poke(pc::SEGMENT_CGA, 8192 + 0 * 80 + 1, 0x40);  // row 1
  pc::poke(pc::SEGMENT_CGA, 8192 + 99 * 80 + 79, 0x01);  // row 199, last pixel
  pc::Frame f = machine().frame();
  ASSERT_EQ(f.height, 200);
  EXPECT_EQ(pixel(f, 8, 0), 1);
  EXPECT_EQ(pixel(f, 9, 1), 1);
  EXPECT_EQ(pixel(f, 8, 1), 0);
  EXPECT_EQ(pixel(f, 639, 199), 1);
  EXPECT_EQ(f.rgb[1], 0xFFFFFFu);
}

TEST_F(Video, SettingAModeClearsTheScreenAndHomesTheCursor) {
  pc::set_mode(pc::MODE_VGA_HI);
  pc::poke(pc::SEGMENT_VGA, 100, 0xFF);
  pc::set_cursor(7, 5);
  pc::set_mode(pc::MODE_VGA_HI);
  pc::Frame f = machine().frame();
  for (uint8_t v : f.pixels) ASSERT_EQ(v, 0);
  int row, column;
  pc::get_cursor(column, row);
  EXPECT_EQ(row, 0);
  EXPECT_EQ(column, 0);
}

// The default colours of mode 0x12 are the sixteen EGA colours.
TEST_F(Video, VgaModeLoadsTheStandardPalette) {
  pc::set_mode(pc::MODE_VGA_HI);
  pc::Frame f = machine().frame();
  auto rgb6 = [](int r, int g, int b) { return uint32_t((r * 255 / 63) << 16 | (g * 255 / 63) << 8 | b * 255 / 63); };
  EXPECT_EQ(f.rgb[1], rgb6(0, 0, 42));
  EXPECT_EQ(f.rgb[6], rgb6(42, 21, 0));
  EXPECT_EQ(f.rgb[8], rgb6(21, 21, 21));
  EXPECT_EQ(f.rgb[10], rgb6(21, 63, 21));
  EXPECT_EQ(f.rgb[15], rgb6(63, 63, 63));
  // A colour shows the DAC register its palette register names.
  pc::set_dac_register(62, 58, 29, 7);
  EXPECT_EQ(machine().frame().rgb[14], rgb6(58, 29, 7));
  pc::set_palette_register(14, 0);
  EXPECT_EQ(machine().frame().rgb[14], 0u);
}

TEST_F(Video, FontHasPrintableAsciiAndThePoundSign) {
  for (int height : {8, 16}) {
    const uint8_t* font = pc::font(height);
    auto blank = [&](int c) {
      for (int k = 0; k < height; ++k)
        if (font[c * height + k]) return false;
      return true;
    };
    EXPECT_TRUE(blank(' '));
    for (int c = '!'; c <= '~'; ++c) EXPECT_FALSE(blank(c)) << "character " << c << " height " << height;
    EXPECT_FALSE(blank(0x9C));
    EXPECT_FALSE(pc::FONT_MISSING[0x9C]);
    // Different letters have different glyphs.
    EXPECT_NE(0, memcmp(font + 'A' * height, font + 'B' * height, static_cast<size_t>(height)));
  }
  int missing = 0;
  for (int c = 1; c < 256; ++c) missing += pc::FONT_MISSING[c];
  EXPECT_LE(missing, 4) << "the console fonts should cover nearly all of the PC set";
}

// Teletype in the three modes: glyph in the colour, rest of the cell 0,
// wrap after column 80, scroll from the last row, control characters.
struct TeletypeMode {
  int mode, rows, cell_height;
};

class Teletype : public Video, public ::testing::WithParamInterface<TeletypeMode> {};

TEST_P(Teletype, WrapsAfterColumn80AndScrollsFromTheLastRow) {
  const auto p = GetParam();
  pc::set_mode(p.mode);
  pc::set_cursor(79, p.rows - 1);
  pc::teletype('X', 15);
  int row, column;
  pc::get_cursor(column, row);
  // Writing in the last cell wrapped to the next row and scrolled: the X is
  // now one row up, and the cursor stands at column 0 of the last row.
  EXPECT_EQ(row, p.rows - 1);
  EXPECT_EQ(column, 0);
  pc::teletype('\b', 15);
  pc::get_cursor(column, row);
  EXPECT_EQ(column, 0) << "backspace stops at column 0";
  pc::teletype('A', 15);
  pc::teletype('B', 15);
  pc::teletype('\b', 15);
  pc::teletype('\r', 15);
  pc::get_cursor(column, row);
  EXPECT_EQ(column, 0);
  pc::teletype('\n', 15);
  pc::get_cursor(column, row);
  EXPECT_EQ(row, p.rows - 1) << "line feed on the last row scrolls instead";

  if (p.mode == pc::MODE_TEXT) {
    const auto text = machine().text_screen();
    auto at = [&](int line, int col) { return text[static_cast<size_t>(line * 81 + col)]; };
    EXPECT_EQ(at(p.rows - 3, 79), 'X');
    EXPECT_EQ(at(p.rows - 2, 0), 'A');
    EXPECT_EQ(at(p.rows - 2, 1), 'B');
  } else {
    pc::Frame f = machine().frame();
    const uint8_t* g = pc::font(p.cell_height) + 'X' * p.cell_height;
    int top = (p.rows - 3) * p.cell_height;
    for (int k = 0; k < p.cell_height; ++k)
      for (int bit = 0; bit < 8; ++bit) {
        int want = (g[k] >> (7 - bit)) & 1 ? (p.mode == pc::MODE_VGA_HI ? 15 : 1) : 0;
        ASSERT_EQ(pixel(f, 79 * 8 + bit, top + k), want) << "row " << k << " bit " << bit;
      }
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, Teletype,
                         ::testing::Values(TeletypeMode{pc::MODE_TEXT, 25, 16}, TeletypeMode{pc::MODE_CGA_HI, 25, 8},
                                           TeletypeMode{pc::MODE_VGA_HI, 30, 16}),
                         [](const auto& test) { return "mode" + std::to_string(test.param.mode); });

TEST_F(Video, TeletypeDrawsInTheColourAndClearsTheRestOfTheCell) {
  pc::set_mode(pc::MODE_VGA_HI);
  // A cell full of colour 5 first: the character must leave no trace of it.
  for (int k = 0; k < 16; ++k) pc::poke(pc::SEGMENT_VGA, uint16_t(k * 80), 0xFF);
  pc::teletype('o', 12);
  pc::Frame f = machine().frame();
  const uint8_t* g = pc::font(16) + 'o' * 16;
  for (int k = 0; k < 16; ++k)
    for (int bit = 0; bit < 8; ++bit) EXPECT_EQ(pixel(f, bit, k), (g[k] >> (7 - bit)) & 1 ? 12 : 0);
}

TEST_F(Video, TextModeKeepsTheAttributeOfTheCell) {
  pc::set_mode(pc::MODE_TEXT);
  pc::poke(pc::SEGMENT_CGA, 1, 0x1E);  // row 0, column 0: yellow on blue
  pc::teletype('Q', 3);
  EXPECT_EQ(pc::peek(pc::SEGMENT_CGA, 0), 'Q');
  EXPECT_EQ(pc::peek(pc::SEGMENT_CGA, 1), 0x1E);
  pc::Frame f = machine().frame();
  ASSERT_EQ(f.height, 400);
  // Glyph pixels in colour 14, the rest in colour 1.
  const uint8_t* g = pc::font(16) + 'Q' * 16;
  for (int k = 0; k < 16; ++k) EXPECT_EQ(pixel(f, 0, k), (g[k] & 0x80) ? 14 : 1);
}

TEST_F(Video, RetraceBitFollowsTheRefreshOfTheMode) {
  struct Case {
    int mode;
    double hz;
  } cases[] = {{pc::MODE_VGA_HI, 60}, {pc::MODE_CGA_HI, 60}, {pc::MODE_TEXT, 70}};
  for (const auto& c : cases) {
    pc::set_mode(c.mode);
    // Count the starts of retraces over one second of machine time.
    int64_t end = machine().now_us() + 1'000'000;
    int starts = 0;
    bool last = pc::port_in(0x3DA) & 8;
    while (machine().now_us() < end) {
      bool now = pc::port_in(0x3DA) & 8;
      starts += now && !last;
      last = now;
    }
    EXPECT_NEAR(starts, c.hz, 1.0) << "mode " << c.mode;
  }
}

TEST_F(Video, NoRetraceSignalWithoutOne) {
  pc::MachineConfig cfg;
  cfg.clock = pc::ClockKind::Script;
  cfg.has_retrace = false;
  machine().reset(cfg);
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(pc::port_in(0x3DA) & 8, 0);
}

} // namespace
