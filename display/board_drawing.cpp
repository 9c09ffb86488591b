// Cells, the frame, the partial repaint and the square numbers.
#include "display/board_drawing.h"

#include "board/game_session.h"
#include "board/geometry.h"
#include "display/graphics.h"
#include "display/sprites.h"
#include "display/text.h"
#include "display/video.h"

namespace {

int16_t cell_x(int16_t c) { return int16_t(screen.board_left + (c - 1) * sprites.cell_width); }
int16_t cell_y(int16_t r) { return int16_t(screen.board_top + (r - 1) * sprites.cell_height); }

// Board coordinates to screen cell: turned by half a turn when inverted.
void to_screen(int16_t& c, int16_t& r) {
  if (session.board_inverted == 1) {
    c = int16_t(variant.width + 1 - c);
    r = int16_t(variant.height + 1 - r);
  }
}

void fill_cell(int16_t c, int16_t r, uint8_t pattern, uint8_t plane_mask) {
  fill_rect(cell_x(c), cell_y(r), sprites.cell_width, sprites.cell_height, pattern, plane_mask);
}

} // namespace

void draw_square(int16_t c, int16_t r, int16_t code) {
  to_screen(c, r);
  if (is_vga()) {
    if (code == UNPLAYABLE_LOOK) fill_cell(c, r, 0xFF, 6);          // colour 9
    else if (code == EMPTY) fill_cell(c, r, 0xFF, 12);              // colour 3
    else if (code == CURSOR_LOOK) draw_cell_image(c, r, IMAGE_CURSOR);
    else if (code >= BLACK_MAN && code <= WHITE_KING) draw_cell_image(c, r, int16_t(code - 2));
  } else {
    if (code == EMPTY) fill_cell(c, r, 0x00, 0);
    else if (code == UNPLAYABLE_LOOK) fill_cell(c, r, 0xAA, 0);
    else if (code == CURSOR_LOOK) fill_cell(c, r, 0xFF, 0);
    else if (code >= BLACK_MAN && code <= WHITE_KING) draw_cell_image(c, r, int16_t(code - 2));
  }
}

void draw_board_square(int16_t c, int16_t r, int16_t code) {
  if (code == BOARD_CONTENT) {
    code = position.board[square_at(c, r)];
    if (code == OFF_BOARD) code = UNPLAYABLE_LOOK;
  }
  draw_square(c, r, code);
}

void draw_square_index(Square square, int16_t code) {
  draw_board_square(column_of(square), row_of(square), code);
}

void draw_board() {
  load_palette(); // on VGA the board shows while it is drawn
  for (int16_t c = 1; c <= variant.width; ++c)
    for (int16_t r = 1; r <= variant.height; ++r) draw_board_square(c, r, BOARD_CONTENT);
  draw_board_frame();
}

void draw_board_frame() {
  const int16_t w = int16_t(variant.width * sprites.cell_width);
  const int16_t h = int16_t(variant.height * sprites.cell_height);
  const int16_t right = int16_t(screen.board_left + w);
  const int16_t bottom = int16_t(screen.board_top + h);
  // On CGA the top and bottom are dotted and the left line keeps one black
  // pixel from the board; on VGA all four touch it. The lines never meet.
  const uint8_t horizontal = is_vga() ? 0xFF : 0xAA;
  const uint8_t left = is_vga() ? 0x01 : 0x02;
  fill_rect(screen.board_left, int16_t(screen.board_top - 1), w, 1, horizontal, 6);
  fill_rect(screen.board_left, bottom, w, 1, horizontal, 6);
  fill_rect(int16_t(screen.board_left - 1), screen.board_top, 1, h, left, 6);
  fill_rect(right, screen.board_top, 1, h, 0x80, 6);
}

void repaint_board_area(int16_t w, int16_t h) {
  int16_t columns = int16_t(w / sprites.cell_width + 1);
  int16_t rows = int16_t(h * screen.char_height / sprites.cell_height + 1);
  if (columns > variant.width) columns = variant.width;
  if (rows > variant.height) rows = variant.height;
  for (int16_t c = 1; c <= columns; ++c)
    for (int16_t r = 1; r <= rows; ++r) {
      // The board square shown at screen cell (c, r).
      int16_t bc = c, br = r;
      to_screen(bc, br);
      draw_board_square(bc, br, BOARD_CONTENT);
    }
  draw_board_frame();
}

void draw_square_numbers() {
  if (!is_vga()) return;
  for (int16_t n = 1; n <= geometry.playable_count; ++n) {
    const Square s = geometry.numbered_square[n];
    int16_t c = column_of(s), r = row_of(s);
    to_screen(c, r);
    // Right-aligned in the cell's first two byte columns, at its top.
    if (n > 9) draw_glyph(cell_x(c), cell_y(r), uint8_t('0' + n / 10), 0x13);
    draw_glyph(int16_t(cell_x(c) + 1), cell_y(r), uint8_t('0' + n % 10), 0x13);
  }
}
