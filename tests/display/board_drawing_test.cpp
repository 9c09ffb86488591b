#include "display/board_drawing.h"

#include "board/board.h"
#include "display/graphics.h"
#include "display/panel.h"
#include "display_fixture.h"

namespace {

// A display kind with a fresh game of the given size laid out.
void start_board(VideoMode kind, int16_t width = 8, int16_t height = 8, int16_t inverted = 1) {
  start_graphics(kind, width, height);
  setup_new_game();
  session.board_inverted = inverted;
}

// Pixel of screen cell (c, r) at (dx, dy) inside it.
int cell_pixel(const pc::Frame& f, int c, int r, int dx, int dy) {
  return pixel_at(f, (screen.board_left + (c - 1) * sprites.cell_width) * 8 + dx,
                  screen.board_top + (r - 1) * sprites.cell_height + dy);
}

int cell_centre(const pc::Frame& f, int c, int r) {
  return cell_pixel(f, c, r, sprites.cell_width * 4, sprites.cell_height / 2);
}

// Whether a glyph of the 8 x 16 set is drawn in white at byte column x, row y.
bool shows_glyph(const pc::Frame& f, int x, int y, char ch) {
  const uint8_t* g = pc::font(16) + uint8_t(ch) * 16;
  for (int k = 0; k < 16; ++k)
    for (int bit = 0; bit < 8; ++bit)
      if ((g[k] >> (7 - bit) & 1) != (pixel_at(f, x * 8 + bit, y + k) == 15)) return false;
  return true;
}

TEST(DrawBoard, InvertedBoardTurnsHalfATurn) {
  struct Case {
    int16_t inverted;
    int white_man_cell, black_man_cell; // screen cell (n, n) showing board (1, 1), (8, 8)
  };
  for (const Case& c : {Case{1, 8, 1}, Case{0, 1, 8}}) {
    SCOPED_TRACE(c.inverted);
    start_board(VGA, 8, 8, c.inverted);
    draw_board();
    draw_square_numbers();
    const pc::Frame f = pc::machine().frame();
    // Board (1, 1) holds a White man and is number 32; (8, 8) a Black man, number 1.
    EXPECT_EQ(cell_centre(f, c.white_man_cell, c.white_man_cell), 7);
    EXPECT_EQ(cell_centre(f, c.black_man_cell, c.black_man_cell), 6);
    auto x_of = [](int cell) { return screen.board_left + (cell - 1) * sprites.cell_width; };
    auto y_of = [](int cell) { return screen.board_top + (cell - 1) * sprites.cell_height; };
    EXPECT_TRUE(shows_glyph(f, x_of(c.white_man_cell), y_of(c.white_man_cell), '3'));
    EXPECT_TRUE(shows_glyph(f, x_of(c.white_man_cell) + 1, y_of(c.white_man_cell), '2'));
    EXPECT_TRUE(shows_glyph(f, x_of(c.black_man_cell) + 1, y_of(c.black_man_cell), '1'));
    // One digit leaves the cell's first byte column as it was: the piece's ground.
    EXPECT_EQ(cell_pixel(f, c.black_man_cell, c.black_man_cell, 3, 5), 3);
  }
}

TEST(DrawSquare, CodesOnBothKinds) {
  struct Case {
    VideoMode kind;
    int16_t code;
    int centre, corner;  // colours at the cell's centre and top-left pixel
    bool alternate;      // pixels alternate along a row
  };
  const Case cases[] = {
      {VGA, EMPTY, 3, 3, false},           {VGA, UNPLAYABLE_LOOK, 9, 9, false},
      {VGA, CURSOR_LOOK, 3, 8, false},     {VGA, BLACK_KING, 0, 3, false},
      {VGA, WHITE_MAN, 7, 3, false},       {CGA, EMPTY, 0, 0, false},
      {CGA, UNPLAYABLE_LOOK, -1, 1, true}, {CGA, CURSOR_LOOK, 1, 1, false},
      {CGA, WHITE_MAN, 1, 0, false},       {EGA, UNPLAYABLE_LOOK, -1, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " code " << c.code);
    start_board(c.kind, 8, 8, 0);
    fill_rect(0, 0, 80, 200, 0xFF, 0);
    draw_square(3, 2, c.code);
    const pc::Frame f = pc::machine().frame();
    if (c.centre >= 0) {
      EXPECT_EQ(cell_centre(f, 3, 2), c.centre);
    }
    EXPECT_EQ(cell_pixel(f, 3, 2, 0, 0), c.corner);
    EXPECT_EQ(cell_pixel(f, 3, 2, 1, 10) != cell_pixel(f, 3, 2, 2, 10), c.alternate);
    // The neighbours are untouched.
    EXPECT_EQ(cell_pixel(f, 2, 2, 0, 0), c.kind == VGA ? 15 : 1);
    EXPECT_EQ(cell_pixel(f, 4, 3, 0, 0), c.kind == VGA ? 15 : 1);
  }
}

TEST(DrawBoardSquare, BoardContentAndTheCursorOverAPiece) {
  for (VideoMode kind : {VGA, CGA}) {
    SCOPED_TRACE(kind);
    start_board(kind, 8, 8, 0);
    draw_board();
    pc::Frame f = pc::machine().frame();
    // Board (2, 1) is not playable; (1, 1) holds a White man; (2, 4) is empty.
    EXPECT_EQ(cell_pixel(f, 2, 1, 0, 0), 1 + (kind == VGA) * 8);
    EXPECT_EQ(cell_pixel(f, 2, 4, 10, 10), kind == VGA ? 3 : 0);
    EXPECT_NE(cell_centre(f, 1, 1), kind == VGA ? 3 : 0);
    draw_board_square(1, 1, CURSOR_LOOK);
    f = pc::machine().frame();
    EXPECT_EQ(cell_centre(f, 1, 1), kind == VGA ? 3 : 1); // the piece is hidden
    draw_square_index(square_at(1, 1), BOARD_CONTENT);
    f = pc::machine().frame();
    EXPECT_EQ(cell_centre(f, 1, 1), kind == VGA ? 7 : 1);
    EXPECT_EQ(cell_pixel(f, 1, 1, 0, 0), kind == VGA ? 3 : 0);
  }
}

TEST(DrawBoardFrame, LinesAroundTheBoard) {
  struct Case {
    VideoMode kind;
    int16_t width, height;
  };
  const Case cases[] = {{VGA, 8, 8}, {VGA, 10, 10}, {CGA, 8, 8}, {CGA, 4, 4}, {CGA, 10, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << " " << c.width << " x " << c.height);
    start_board(c.kind, c.width, c.height);
    draw_board_frame();
    const pc::Frame f = pc::machine().frame();
    const int lit = c.kind == VGA ? 9 : 1;
    const int left = 8, right = (1 + c.width * sprites.cell_width) * 8;
    const int top = screen.board_top, bottom = top + c.height * sprites.cell_height;
    for (int y : {top, top + 7, bottom - 1}) {
      // VGA: the left line touches the board; CGA keeps one black pixel.
      EXPECT_EQ(pixel_at(f, left - 1, y), c.kind == VGA ? lit : 0) << y;
      EXPECT_EQ(pixel_at(f, left - 2, y), c.kind == VGA ? 0 : lit) << y;
      EXPECT_EQ(pixel_at(f, right, y), lit) << y;
      EXPECT_EQ(pixel_at(f, right + 1, y), 0) << y;
    }
    for (int y : {top - 1, bottom}) {
      EXPECT_EQ(pixel_at(f, left, y), lit);
      EXPECT_EQ(pixel_at(f, left + 1, y), c.kind == VGA ? lit : 0); // dotted on CGA
      EXPECT_EQ(pixel_at(f, right - 2, y), lit);
      // The lines do not meet at the corners.
      EXPECT_EQ(pixel_at(f, left - 1, y), 0);
      EXPECT_EQ(pixel_at(f, left - 2, y), 0);
      EXPECT_EQ(pixel_at(f, right, y), 0);
    }
  }
}

TEST(RepaintBoardArea, RedrawsTheCoveredCellsOnly) {
  struct Case {
    VideoMode kind;
    int16_t width, height, inverted;
    int columns, rows; // screen cells redrawn
  };
  const Case cases[] = {{VGA, 8, 4, 1, 4, 4}, {VGA, 8, 8, 0, 4, 5}, {CGA, 8, 8, 1, 3, 5},
                        {CGA, 4, 4, 0, 3, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << " " << c.width << " x " << c.height);
    start_board(c.kind, c.width, c.height, c.inverted);
    fill_rect(0, 0, 80, c.kind == VGA ? 480 : 200, 0xFF, 10); // colour 5 everywhere
    repaint_board_area(20, 12);
    const pc::Frame f = pc::machine().frame();
    const int untouched = c.kind == VGA ? 5 : 1;
    for (int sc = 1; sc <= c.width; ++sc)
      for (int sr = 1; sr <= c.height; ++sr) {
        const bool redrawn = sc <= c.columns && sr <= c.rows;
        // Pixel (1, 1) of any drawn cell is the ground: colour 3 or 9 on VGA,
        // black on CGA (pieces, empty squares and the alternate pixels alike).
        EXPECT_EQ(cell_pixel(f, sc, sr, 1, 1) == untouched, !redrawn) << sc << "," << sr;
      }
    // Nothing below the board's frame line.
    const int below = screen.board_top + c.height * sprites.cell_height + 1;
    EXPECT_EQ(pixel_at(f, 20, below), untouched);
  }
}

TEST(DrawBoard, EgaGivesTheSamePictureAsCga) {
  std::vector<uint8_t> pictures[2];
  for (VideoMode kind : {CGA, EGA}) {
    start_board(kind);
    draw_board();
    draw_board_square(4, 4, CURSOR_LOOK);
    set_text_colour(12);
    panel_line("White Wins!", 12);
    set_text_colour(3);
    set_cursor(screen.panel_column, 1);
    put_headline("   ZORBELMANTIKO   ");
    pictures[kind == EGA] = pc::machine().frame().pixels;
  }
  EXPECT_EQ(pictures[0], pictures[1]);
}

// On the two-colour screen a 10-wide board puts the panel at column 64, so
// the title's padding meets the screen's right edge; the panel redraws must
// leave the board, its top-left cell and its frame line as they were.
TEST(DrawPanel, TitleOnAWideBoardStaysOffTheBoard) {
  for (VideoMode kind : {CGA, EGA, VGA}) {
    SCOPED_TRACE(kind);
    start_board(kind, 10, 10);
    draw_board();
    const pc::Frame before = pc::machine().frame();
    for (int i = 0; i < 2; ++i) draw_panel(20, 4);
    const pc::Frame after = pc::machine().frame();
    const int panel_x = (screen.panel_column - 1) * 8;
    for (int y = 0; y < after.height; ++y)
      for (int x = 0; x < panel_x; ++x)
        ASSERT_EQ(pixel_at(after, x, y), pixel_at(before, x, y)) << x << "," << y;
    if (kind == VGA) continue;
    ASSERT_EQ(screen.panel_column, 64);
    // All the letters are there: the last "O" in text column 79.
    const uint8_t* o = pc::font(8) + 'O' * 8;
    for (int k = 0; k < 8; ++k)
      for (int bit = 0; bit < 8; ++bit)
        EXPECT_EQ(pixel_at(after, 78 * 8 + bit, k) != 0, (o[k] >> (7 - bit) & 1) != 0) << k << "," << bit;
  }
}

TEST(InstallBoardDisplay, MakeMoveAnimatesAndSounds) {
  start_board(VGA, 8, 8, 0);
  install_board_display();
  draw_board();
  // White's man on board (3, 3), number 23, steps to (4, 4).
  const Square from = square_at(3, 3), to = square_at(4, 4);
  ASSERT_EQ(position.board[from], WHITE_MAN);
  ASSERT_EQ(make_move(from, to, 1), 0);
  const pc::Frame f = pc::machine().frame();
  EXPECT_EQ(cell_centre(f, 3, 3), 3);
  EXPECT_EQ(cell_centre(f, 4, 4), 7);
  // Three flashes of two tones each.
  EXPECT_EQ(pc::machine().tone_log().size(), 6u);
  board_display = BoardDisplay{};
}

} // namespace
