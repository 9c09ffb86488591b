// Pictures of what this folder draws, written to the build folder's
// snapshots/ for looking at; each case also checks what the picture must show.
#include <set>
#include <string>

#include "board/board.h"
#include "display/board_drawing.h"
#include "display/graphics.h"
#include "display_fixture.h"

namespace {

// A part of the frame enlarged s times, for looking at small images; the
// rows of the two-colour mode are drawn 2.4 times as tall, as a 4:3 screen
// shows them.
pc::Frame enlarged(const pc::Frame& f, int x0, int y0, int w, int h, int s) {
  // A 640-pixel line on a 4:3 screen calls for 480 rows, and 480 / 200 = 2.4.
  const double sy = f.mode == pc::MODE_CGA_HI ? s * 2.4 : s;
  pc::Frame out;
  out.width = w * s;
  // Rounding down keeps the source row inside the part: 46 rows at 9.6 give 441, and the last one,
  // 440 / 9.6, still reads row 45.
  out.height = int(h * sy);
  out.mode = f.mode;
  std::copy(std::begin(f.rgb), std::end(f.rgb), out.rgb);
  out.pixels.resize(size_t(out.width) * size_t(out.height));
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x)
      out.pixels[size_t(y) * size_t(out.width) + size_t(x)] = uint8_t(pixel_at(f, x0 + x / s, y0 + int(y / sy)));
  return out;
}

TEST(Snapshot, VgaShowsSixteenColours) {
  start_graphics(VGA);
  for (int16_t k = 0; k < 16; ++k) {
    // The mask is the complement of the colour: k = 5 gives mask 10, which leaves planes 0 and 2.
    // Bars of four bytes every five bytes end at column 79, the last on the screen.
    fill_rect(int16_t(1 + k * 5), 40, 4, 100, 0xFF, uint8_t(15 & ~k));
    // The number under bar 0 would be black on black, so it is written in 15.
    set_text_colour(k == 0 ? 15 : k);
    set_cursor(int16_t(2 + k * 5), 10);
    put_int(k);
  }
  set_text_colour(15);
  set_cursor(2, 2);
  put_text("Sixteen colours, normal set");
  const pc::Frame f = pc::machine().frame();
  // Equal palette entries would collapse in the set, so a size of 16 proves that the colours
  // differ on screen and not just by number.
  std::set<uint32_t> rgb;
  for (int k = 0; k < 16; ++k) {
    EXPECT_EQ(pixel_at(f, (1 + k * 5) * 8 + 10, 100), k);
    rgb.insert(f.rgb[k]);
  }
  EXPECT_EQ(rgb.size(), 16u);
  EXPECT_TRUE(snap(f, "vga_colours"));
}

TEST(Snapshot, TwoColourScreen) {
  start_graphics(CGA);
  set_cursor(2, 2);
  put_text("Two-colour mode 6: 640 x 200, odd rows in the second bank");
  fill_rect(2, 30, 20, 20, 0xAA, 0);
  fill_rect(24, 30, 20, 20, 0xFF, 0);
  for (int16_t k = 0; k < 4; ++k) {
    fill_rect(int16_t(1 + k * 7), 100, 7, 23, k % 2 ? 0xAA : 0x00, 0);
    // Moving the board's top to row 100 places the cells of row 1 exactly over the strips just
    // filled, which have the normal CGA cell size of 7 bytes by 23 rows.
    screen.board_top = 100;
    draw_cell_image(int16_t(k + 1), 1, k);
  }
  const pc::Frame f = pc::machine().frame();
  // Row 31 is odd, so both probes read the second bank: one in the solid block, the other on a 0
  // bit of 0xAA.
  EXPECT_EQ(pixel_at(f, 24 * 8, 31), 1);
  EXPECT_EQ(pixel_at(f, 2 * 8 + 1, 31), 0);
  EXPECT_TRUE(snap(f, "cga_screen"));
}

TEST(Snapshot, TextPage) {
  reset_machine();
  // The whole page is set before the last row, since the other order would overwrite the last
  // row's attribute.
  set_text_screen(14, 0);
  set_text_screen(15, 25);
  set_cursor(1, 1);
  put_text("Text mode 3, attribute 14 on the page and 15 on the last row.\n");
  for (int ch = 32; ch < 256; ++ch) {
    // Starts a new line at 32, 96, 160 and 224, so the last line holds only 32 characters.
    if ((ch - 32) % 64 == 0) put_text("\n");
    put_char(uint8_t(ch));
  }
  set_cursor(6, 25);
  put_text("        Hit SPACE or click LEFT MOUSE BUTTON to Continue.");
  const pc::Frame f = pc::machine().frame();
  // Text from column 6 with eight leading blanks puts the H in column 14, which is index 13.
  EXPECT_EQ(text_row(25).substr(13, 9), "Hit SPACE");
  EXPECT_EQ(f.height, 400);
  EXPECT_TRUE(snap(f, "text_page"));
}

// The board set of a kind on both square colours, for one board size.
void sprite_sheet(VideoMode kind, int16_t side, const std::string& name) {
  start_graphics(kind, side, side);
  // The VGA set has the cursor as a fifth image; the CGA set stops at the four pieces.
  const int images = kind == VGA ? 5 : 4;
  for (int16_t k = 0; k < images; ++k) {
    draw_cell_image(int16_t(k + 1), 1, k);
    const int16_t x = int16_t(screen.board_left + k * sprites.cell_width);
    const int16_t y = int16_t(screen.board_top + sprites.cell_height);
    // Below each image goes a plain square for comparison: colour 9 on the VGA (15 & ~6),
    // alternate pixels in two colours.
    if (kind == VGA) fill_rect(x, y, sprites.cell_width, sprites.cell_height, 0xFF, 6);
    else fill_rect(x, y, sprites.cell_width, sprites.cell_height, 0xAA, 0);
  }
  const pc::Frame f = pc::machine().frame();
  EXPECT_TRUE(snap(f, name));
  const int w = images * sprites.cell_width * 8, h = sprites.cell_height * 2;
  EXPECT_TRUE(snap(enlarged(f, 8, screen.board_top, w, h, 4), name + "_x4"));
}

TEST(Snapshot, SpriteSets) {
  sprite_sheet(VGA, 8, "sprites_vga");
  // The sprite sizes are global and hold the last set loaded, so each check must directly follow
  // its sheet. A side of 10 makes the cells one byte narrower in both modes.
  EXPECT_EQ(sprites.cell_width, 6);
  sprite_sheet(VGA, 10, "sprites_vga_shrunk");
  EXPECT_EQ(sprites.cell_width, 5);
  sprite_sheet(CGA, 8, "sprites_cga");
  EXPECT_EQ(sprites.cell_width, 7);
  sprite_sheet(CGA, 10, "sprites_cga_shrunk");
  EXPECT_EQ(sprites.cell_width, 6);
}

TEST(Snapshot, DecorationTiles) {
  for (VideoMode kind : {VGA, CGA}) {
    start_graphics(kind);
    // Replaces the board set that start_graphics loaded with the three decoration tiles. They are
    // 3 bytes wide, so the nine drawn below span 9 * 24 pixels.
    load_sprites(1);
    for (int16_t c = 1; c <= 9; ++c) draw_cell_image(c, 1, int16_t((c - 1) % 3));
    const pc::Frame f = pc::machine().frame();
    const std::string name = kind == VGA ? "decorations_vga" : "decorations_cga";
    EXPECT_TRUE(snap(f, name));
    EXPECT_TRUE(snap(enlarged(f, 8, screen.board_top, 9 * 24, sprites.cell_height, 4), name + "_x4"));
    EXPECT_EQ(sprites.cell_width, 3);
  }
}

TEST(Snapshot, Headlines) {
  start_graphics(VGA);
  load_sprites(1);
  // 26 tiles of 3 bytes fill 78 of the 80 columns.
  for (int16_t c = 1; c <= 26; ++c) draw_cell_image(c, 1, int16_t(c % 3));
  set_text_colour(15);
  text.text_column = 27;
  text.text_row = 4;
  text.headline_style = 0x19;
  put_headline("  +   ZORBELMANTIKO   +  ");
  set_text_colour(3);
  set_cursor(52, 8);
  text.headline_style = 0x13;
  put_headline("   ZORBELMANTIKO   ");
  text.text_column = 29;
  text.text_row = 12;
  text.headline_style = 0x19;
  put_headline(" + ZORBELMANTIKO + ");
  const pc::Frame f = pc::machine().frame();
  // Both probes fall on the blanks that open their strings, where no glyph or shadow can hide the
  // ground; its colour is the low four bits of the style, 9 and 3. Row 4 starts at pixel row 3 *
  // 16 = 48.
  EXPECT_EQ(pixel_at(f, 27 * 8, 48), 9);  // the band's first pixel
  EXPECT_EQ(pixel_at(f, 53 * 8, 7 * 16), 3);
  EXPECT_TRUE(snap(f, "headline"));
  EXPECT_TRUE(snap(enlarged(f, 26 * 8, 40, 30 * 8, 32, 4), "headline_x4"));
}

// The side panel's rows as the status panel writes them.
void draw_panel_text() {
  // Writes fixed sample values rather than the state of a game, so the picture does not depend on
  // one. The caller must have started graphics, because the rows begin at screen.panel_column.
  set_text_colour(3);
  set_cursor(screen.panel_column, 1);
  text.headline_style = 0x13;
  put_headline("   ZORBELMANTIKO   ");
  set_text_colour(2);
  panel_line_value("#Mov: ", 12, 5);
  panel_line_value("#Sec: ", 3, 6);
  panel_line("Pos: ", 8);
  put_long(1234567);
  set_text_colour(12);
  panel_line("White Wins!", 12);
  panel_text("King Race! ", 14);
  set_text_colour(10);
  set_cursor(screen.panel_column, 15);
  put_label_int("IQ:", 80);
  put_text("    ");
  set_cursor(screen.panel_column, 16);
  put_label_long("Level:", 10);
  put_text(" (+/-)  ");
  panel_text("F1 for SHOW/PASS.", 22);
  panel_text("F10 for HELP.", 23);
  set_text_colour(15);
  set_cursor(screen.panel_column, 18);
  put_text("WHITE move.");
  set_text_colour(14);
  panel_text("Cursor:", 20);
  put_square_name(3, 5);
  put_label_int("=", 18);
  put_char(' ');
  set_cursor(screen.panel_column, 21);
  text.output_count = 0;
  put_text("Move: ");
  put_char(0x9C);
}

TEST(Snapshot, PanelOfText) {
  for (VideoMode kind : {VGA, CGA}) {
    start_graphics(kind);
    // A board of pieces and plain squares, as the board drawing shows it.
    for (int16_t c = 1; c <= 8; ++c)
      for (int16_t r = 1; r <= 8; ++r) {
        const int16_t x = int16_t(1 + (c - 1) * sprites.cell_width);
        const int16_t y = int16_t(screen.board_top + (r - 1) * sprites.cell_height);
        // Squares with an even sum of column and row are plain. The rest hold pieces in the outer
        // three rows at each end; the two middle rows get colour 3 on the VGA (15 & ~12) and stay
        // black on the CGA.
        if ((c + r) % 2 == 0) fill_rect(x, y, sprites.cell_width, sprites.cell_height, kind == VGA ? 0xFF : 0xAA, 6);
        else if (r < 4) draw_cell_image(c, r, r == 1 && c == 4 ? IMAGE_WHITE_KING : IMAGE_WHITE_MAN);
        else if (r > 5) draw_cell_image(c, r, r == 8 && c == 3 ? IMAGE_BLACK_KING : IMAGE_BLACK_MAN);
        else if (kind == VGA) fill_rect(x, y, sprites.cell_width, sprites.cell_height, 0xFF, 12);
      }
    draw_panel_text();
    const pc::Frame f = pc::machine().frame();
    // Four columns past the board's width in bytes: 8 * 6 + 4 = 52 and 8 * 7 + 4 = 60.
    EXPECT_EQ(screen.panel_column, kind == VGA ? 52 : 60);
    EXPECT_TRUE(snap(f, kind == VGA ? "panel_vga" : "panel_cga"));
  }
}

// The board of a fresh game with the cursor shown on one square.
pc::Frame board_picture(VideoMode kind, int16_t width, int16_t height, int16_t inverted, bool numbers) {
  start_graphics(kind, width, height);
  // The number of men follows the board size and must be in place before the new game is set up.
  // The inversion is set before draw_board, and the cursor square and the numbers come after it,
  // or the board would be painted over them.
  variant.men_per_side = default_men(width, height);
  setup_new_game();
  session.board_inverted = inverted;
  draw_board();
  draw_board_square(int16_t(width / 2), int16_t(height / 2), CURSOR_LOOK);
  if (numbers) draw_square_numbers();
  draw_panel_text();
  return pc::machine().frame();
}

TEST(Snapshot, Boards) {
  struct Case {
    const char* name;
    VideoMode kind;
    int16_t width, height, inverted;
    bool numbers;
  };
  const Case cases[] = {
      {"board_vga_inverted", VGA, 8, 8, 1, true}, {"board_vga_upright", VGA, 8, 8, 0, true},
      {"board_vga_10x10", VGA, 10, 10, 1, false}, {"board_cga_10x10", CGA, 10, 10, 1, false},
      {"board_cga_4x4", CGA, 4, 4, 1, false},     {"board_cga_8x8", CGA, 8, 8, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const pc::Frame f = board_picture(c.kind, c.width, c.height, c.inverted, c.numbers);
    // The frame line's top-left pixel sits just above the board's first cell.
    EXPECT_EQ(pixel_at(f, 8, screen.board_top - 1), c.kind == VGA ? 9 : 1);
    EXPECT_TRUE(snap(f, c.name));
  }
}

} // namespace
