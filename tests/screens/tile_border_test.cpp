/*
 * Draws the tile border on an emulated graphics screen and reads it back cell by cell as colour
 * indices. The drawing and animation tests call the border code directly after start_tiles, while
 * the page pause needs input and so goes through run_screen. Tiles are picked at random, so the
 * tests check what holds for every pick: which cells are lit, which match, and how far the random
 * generator moved.
 */
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "screens_fixture.h"

namespace screens_test {
namespace {

// A blank graphics screen with the decoration tiles loaded.
void start_tiles(VideoMode kind) {
  // The reset goes first, as it would undo the mode that the later calls set up.
  reset_all(kind);
  set_graphics_mode();
  load_palette();
  load_sprites(1);
}

// The pixels of border cell (c, r), from 1, as colour indices.
std::vector<uint8_t> cell_pixels(const pc::Frame& f, int c, int r) {
  // Cells are 24 pixels wide from x 8. On VGA they are 18 high from y 18, otherwise 10 high from y
  // 2. Cell (2, 3) on VGA thus covers x 32 to 55 and y 54 to 71.
  const bool vga = f.mode == pc::MODE_VGA_HI;
  const int h = vga ? 18 : 10, top = vga ? 18 : 2;
  std::vector<uint8_t> out;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < 24; ++x) out.push_back(uint8_t(pixel_at(f, 8 + (c - 1) * 24 + x, top + (r - 1) * h + y)));
  return out;
}

bool lit(const std::vector<uint8_t>& pixels) {
  for (uint8_t p : pixels)
    if (p) return true;
  return false;
}

TEST(TileBorder, RingOfTilesAndNothingInside) {
  struct Case {
    VideoMode kind;
    int rows;
  };
  for (const Case& c : {Case{CGA, 19}, Case{EGA, 19}, Case{VGA, 25}}) {
    SCOPED_TRACE(c.kind);
    start_tiles(c.kind);
    EXPECT_EQ(border_rows(), c.rows);
    draw_random_border();
    const pc::Frame f = m().frame();
    std::set<std::string> kinds;
    for (int r = 1; r <= c.rows; ++r)
      for (int col = 1; col <= BORDER_COLUMNS; ++col) {
        const bool ring = r == 1 || r == c.rows || col == 1 || col == BORDER_COLUMNS;
        const std::vector<uint8_t> p = cell_pixels(f, col, r);
        // Works both ways: a ring cell needs at least one lit pixel, an inner cell must have none.
        EXPECT_EQ(lit(p), ring) << col << "," << r;
        if (ring) kinds.insert(std::string(p.begin(), p.end()));
      }
    EXPECT_EQ(kinds.size(), 3u); // each of the three tiles somewhere on the ring
    // Nothing below the ring's last row.
    const int below = (c.kind == VGA ? 18 + 25 * 18 : 2 + 19 * 10);
    // The first row checked is 468 on VGA and 192 otherwise. ASSERT stops at the first stray pixel
    // instead of reporting thousands.
    for (int y = below; y < f.height; ++y)
      for (int x = 0; x < f.width; ++x) ASSERT_EQ(pixel_at(f, x, y), 0) << x << "," << y;
    EXPECT_TRUE(snap(f, c.kind == VGA ? "border_vga" : "border_cga"));
  }
}

TEST(TileBorder, ChangeDrawsOneMatchingPairOfOppositeCells) {
  for (VideoMode kind : {CGA, VGA}) {
    SCOPED_TRACE(kind);
    start_tiles(kind);
    const int rows = border_rows();
    bool column_pair = false, row_pair = false;
    // The kind of pair varies from round to round, so it takes many rounds for both kinds to turn
    // up.
    for (int round = 0; round < 40; ++round) {
      SCOPED_TRACE(round);
      // Each round needs a blank screen, or cells from earlier rounds would be counted in drawn.
      prepare_screen(1);
      prepare_screen(0);
      change_border_cell();
      const pc::Frame f = m().frame();
      std::vector<std::pair<int, int>> drawn;
      for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= BORDER_COLUMNS; ++c)
          if (lit(cell_pixels(f, c, r))) drawn.push_back({c, r});
      ASSERT_EQ(drawn.size(), 2u);
      // The scan runs row by row from the left, so the first cell is the upper one of a column
      // pair or the left one of a row pair.
      const auto [c1, r1] = drawn[0];
      const auto [c2, r2] = drawn[1];
      if (c1 == c2) {
        column_pair = true;
        EXPECT_EQ(r1, 1);
        EXPECT_EQ(r2, rows);
      } else {
        row_pair = true;
        EXPECT_EQ(r1, r2);
        EXPECT_EQ(c1, 1);
        EXPECT_EQ(c2, BORDER_COLUMNS);
      }
      EXPECT_EQ(cell_pixels(f, c1, r1), cell_pixels(f, c2, r2));
    }
    EXPECT_TRUE(column_pair);
    EXPECT_TRUE(row_pair);
  }
}

TEST(TileBorder, AnimationChangesATileOnlyWhenTickBitOneChanges) {
  start_tiles(VGA);
  int changes = 0, waits = 0;
  for (int i = 0; i < 24; ++i) {
    const int16_t phase_before = tile_border.border_phase;
    const uint32_t state_before = random_generator.state;
    animate_border();
    const uint32_t state_after = random_generator.state;
    const bool changed = tile_border.border_phase != phase_before;
    // The phase is bit one of the tick count, worth 2: ticks 0 and 1 give 0, ticks 2 and 3 give 2,
    // ticks 4 and 5 give 0 again.
    EXPECT_TRUE(tile_border.border_phase == 0 || tile_border.border_phase == 2);
    if (i == 0) {
      EXPECT_TRUE(changed) << "the first wait changes a tile";
    }
    // A tile change draws four random numbers; a wait draws none.
    random_generator.state = state_before;
    // Replays the draws from the saved state, which must end where animate_border left the
    // generator. The real state is then put back so that the next round carries on from it.
    for (int k = 0; k < (changed ? 4 : 0); ++k) next_random();
    EXPECT_EQ(random_generator.state, state_after) << i;
    random_generator.state = state_after;
    changed ? ++changes : ++waits;
  }
  EXPECT_GT(changes, 1);
  EXPECT_GT(waits, 1);
}

TEST(TileBorder, PagePauseShowsBorderAndPromptThenAFreshScreen) {
  struct Case {
    VideoMode kind;
    int prompt_row, next_row;
  };
  // The prompt sits just inside the bottom of the ring: row 26 of 16 pixels starts at y 400 on
  // VGA, where the last tiles start at 450; row 22 of 8 pixels starts at 168 on CGA, where they
  // start at 182.
  for (const Case& c : {Case{CGA, 22, 3}, Case{VGA, 26, 5}}) {
    SCOPED_TRACE(c.kind);
    start_tiles(c.kind);
    set_text_colour(10);
    set_cursor(6, 8);
    put_text("page text\n");
    // Filled by the first step, before a key is pushed, because the pause wipes the page once it
    // ends.
    pc::Frame waiting;
    const Outcome o = run_screen([] { page_pause(); return int16_t(0); },
                                 {idle([&] { waiting = m().frame(); }), key('a'), key(' ')});
    ASSERT_TRUE(o.returned);
    // Column 6 is index 5 of the row. The text has nine characters, so the tenth must be blank.
    EXPECT_EQ(row_text(waiting, 8).substr(5, 10), "page text ");
    EXPECT_EQ(row_text(waiting, c.prompt_row).substr(5, 57), CONTINUE_PROMPT);
    EXPECT_TRUE(lit(cell_pixels(waiting, 1, 1)));
    EXPECT_TRUE(lit(cell_pixels(waiting, BORDER_COLUMNS, border_rows())));
    if (c.kind == VGA) {
      EXPECT_EQ(cell_colour(waiting, 14, c.prompt_row), 15);
      EXPECT_NE(waiting.rgb[15], 0u); // revealed while it waits
    }
    const pc::Frame after = m().frame();
    // Counts colour indices, not visible colours, so a blank palette cannot hide leftovers.
    int lit_pixels = 0;
    for (uint8_t p : after.pixels) lit_pixels += p != 0;
    EXPECT_EQ(lit_pixels, 0);
    EXPECT_EQ(text.text_column, 1);
    EXPECT_EQ(text.text_row, c.next_row);
    if (c.kind == VGA) {
      EXPECT_EQ(display.text_colour, 14);
      EXPECT_EQ(after.rgb[14], 0u); // the next page is drawn on a blank palette
    }
  }
}

} // namespace
} // namespace screens_test
