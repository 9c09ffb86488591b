// The mouse over the board and the menu box, drawn on a fresh VGA screen.
#include "game_fixture.h"

#include "game/menu.h"

namespace {

using namespace game_test;

// Puts the game's shared globals into a known state, then compares what its drawing and lookup
// code returns or leaves on the VGA frame with exact values. Each test calls this helper first,
// because the machine, the variant, the session and the text state are globals that an earlier
// test may have changed. The order matters here: the state is reset before the display kind and
// board size are chosen, and both are in place before the sprites, the graphics mode and the new
// game are set up.
void fresh_vga_board(int16_t width = 8, int16_t height = 8) {
  pc::MachineConfig cfg;
  cfg.clock = pc::ClockKind::Script;
  pc::machine().reset(cfg);
  reset_game_state();
  display.video_mode = VGA;
  variant.width = width;
  variant.height = height;
  load_sprites(0);
  set_graphics_mode();
  setup_new_game();
}

TEST(SquareAtPixel, EdgesOfTheBoardInBothOrientations) {
  fresh_vga_board();
  // The pixel cases rest on these four numbers. The horizontal ones count bytes of 8 pixels, the
  // vertical ones pixels, so column 1 covers x 8 to 55 and row 1 covers y 18 to 65.
  ASSERT_EQ(screen.board_left, 1);
  ASSERT_EQ(sprites.cell_width, 6);
  ASSERT_EQ(screen.board_top, 18);
  ASSERT_EQ(sprites.cell_height, 48);
  struct Case {
    int16_t inverted, x, y;
    int column, row;  // 0: no square
  } cases[] = {
      {0, 8, 18, 1, 1},     {0, 7, 18, 0, 0},     {0, 8, 17, 0, 0},     {0, 55, 65, 1, 1},
      {0, 56, 66, 2, 2},    {0, 391, 401, 8, 8},  {0, 392, 401, 0, 0},  {0, 391, 402, 0, 0},
      {1, 8, 18, 8, 8},     {1, 391, 401, 1, 1},  {1, 200, 200, 4, 5},  {0, -50, 100, 0, 0},
      {0, 100, -400, 0, 0}, {1, 639, 479, 0, 0},
  };
  for (const Case& c : cases) {
    session.board_inverted = c.inverted;
    // Column 0 marks a pixel outside the board, so square_at is not asked about it. Pixel 200,200
    // lies in the fifth column and fourth row of the picture, which on the turned board is square
    // 4,5.
    const Square want = c.column ? square_at(c.column, c.row) : 0;
    EXPECT_EQ(square_at_pixel(c.x, c.y), want) << c.x << "," << c.y << " inverted " << c.inverted;
  }
  // Unplayable squares count too; on a narrow board the panel side is no square.
  fresh_vga_board(5, 7);
  session.board_inverted = 0;
  EXPECT_EQ(square_at_pixel(8, 18), square_at(1, 1));
  EXPECT_EQ(square_at_pixel(8 + 5 * 48, 18), 0);
  EXPECT_EQ(square_at_pixel(8, 18 + 7 * 48), 0);
}

TEST(PrintCut, WritesExactlyNCharacters) {
  fresh_vga_board();
  struct Case {
    const char* text;
    char stop;
    int16_t n;
    const char* shown;
  } cases[] = {
      {"Label[x]", '[', 8, "Label   "}, {"Label[x]", '[', 3, "Lab"},   {"no stop", '[', 9, "no stop  "},
      {"[first", '[', 4, "    "},       {"", '[', 2, "  "},          {"abc", 'b', 3, "a  "},
  };
  for (const Case& c : cases) {
    set_cursor(1, 1);
    // The counter is cleared so that it holds this call's characters alone.
    text.output_count = 0;
    print_cut(c.text, c.stop, c.n);
    EXPECT_EQ(text.output_count, c.n) << c.text;
    EXPECT_EQ(screen_text(frame(), 1, 1, c.n), c.shown) << c.text;
  }
  // At most 39 characters.
  set_cursor(1, 2);
  text.output_count = 0;
  print_cut("x", '[', 60);
  EXPECT_EQ(text.output_count, 39);
}

TEST(DrawMenu, ItemsAndFrame) {
  fresh_vga_board();
  set_text_colour(10);
  draw_menu(MENU_WIDTH, MENU_ENTRIES, MENU_ITEMS);
  const pc::Frame f = frame();
  const char* labels[] = {" Help Screen (F10)", " Show Moves   (F1)", " Computer Go  (F2)", " Auto Play    (F3)",
                          " 2 Player Mode(F5)", " About..       (*)", " Board numbers (.)", " Q U I T     (ESC)"};
  // Column 2, a blank, the 18 characters of the label and a closing blank make up the 20 columns.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(screen_text(f, 2, i + 2, 20), std::string(" ") + labels[i] + " ") << i;
  // Frame in colour 14: the outer two pixels of byte columns 0 and 21, rows 0 and 160.
  const auto px = [&](int x, int y) { return f.pixels[size_t(y) * 640 + size_t(x)]; };
  EXPECT_EQ(px(0, 80), 14);
  EXPECT_EQ(px(1, 80), 14);
  EXPECT_NE(px(2, 80), 14);
  EXPECT_EQ(px(21 * 8 + 7, 80), 14);
  EXPECT_EQ(px(100, 0), 14);
  EXPECT_EQ(px(100, 10 * 16), 14);
  // The keys the items stand for.
  const int16_t keys[] = {'D', ';', 'g', '=', '?', '*', '.', 'q'};
  for (int16_t k = 1; k <= 8; ++k) EXPECT_EQ(menu_item_key(k), keys[k - 1]);
}

TEST(DrawMenu, AnItemWithoutItsBracketEndsTheBoxUnframed) {
  fresh_vga_board();
  const pc::Frame before = frame();
  draw_menu(10, 3, " one     [1] two");
  const pc::Frame f = frame();
  EXPECT_EQ(screen_text(f, 2, 2, 10), "  one     ");
  EXPECT_EQ(screen_text(f, 2, 3, 10), "  two     ");
  // The same pixel is compared with the picture from before the call, so whatever the background
  // colour is, an edge drawn there would show.
  EXPECT_EQ(f.pixels[size_t(80) * 640], before.pixels[size_t(80) * 640]);  // no left edge
}

} // namespace
