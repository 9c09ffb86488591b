// Rows of the side panel and the names of squares and moves.
#include "display/text.h"

#include "board/geometry.h"
#include "display/video.h"

void panel_text(const char* s, int16_t row) {
  set_cursor(screen.panel_column, row);
  put_text(s);
}

void panel_line(const char* s, int16_t row) {
  // Clears from the panel's first column up to column 79; column 80 keeps
  // what it has, so the screen never scrolls.
  set_cursor(screen.panel_column, row);
  text.output_count = screen.panel_column;
  pad_to(80);
  panel_text(s, row);
}

void panel_line_value(const char* s, int16_t value, int16_t row) {
  panel_line(s, row);
  put_int(value);
}

void put_square_name(int16_t column, int16_t row) {
  put_char(uint8_t(64 + column));
  put_int(row);
  put_char(' ');
}

namespace {
// The number of a square, 0 for anything that is not one (the search names
// an abandoned best move by square -1).
int16_t number_of(int32_t square) {
  return square >= 0 && square < BOARD_SIZE ? geometry.square_number[square] : 0;
}
} // namespace

void put_move_text(Square square, int16_t step) {
  text.output_count = 0;
  put_int(number_of(square));
  put_char('-');
  put_int(number_of(int32_t(square) + step));
  pad_to(5);
}
