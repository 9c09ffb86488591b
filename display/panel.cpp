// The panel's fixed lines. Nothing is cleared first: every text of a row has
// the length of the longest or ends in spaces, so it wipes the one before.
#include "display/panel.h"

#include "board/game_session.h"
#include "board/geometry.h"
#include "board/variant.h"
#include "display/text.h"
#include "display/video.h"

namespace {

const char* game_type_text() {
  if (session.two_player == 1) return "Two Player!";
  switch (variant.game_type) {
    case KAMIKAZI: return "Kamikazi!  ";
    case KING_RACE: return "King Race! ";
    default: return "           ";
  }
}

// The title, its trailing padding cut at the screen's last column: a panel
// that starts at column 64 (a 10-wide board on the two-colour screen) would
// otherwise wrap the last spaces into the board's top-left cell.
void put_title(int16_t column) {
  const char* title = "   ZORBELMANTIKO   ";
  for (int16_t k = 0; title[k] != 0 && column + k <= 80; ++k) put_headline_char(uint8_t(title[k]));
}

} // namespace

void draw_panel(int16_t iq_level, int32_t time_per_move) {
  const int16_t column = screen.panel_column;
  set_text_colour(3);
  set_cursor(column, 1);
  text.headline_style = 0x13;
  put_title(column);
  set_text_colour(12);
  panel_text(game_type_text(), 14);
  set_text_colour(10);
  set_cursor(column, 15);
  put_label_int("IQ:", iq_level);
  put_text("    ");
  set_cursor(column, 16);
  put_label_long("Level:", time_per_move);
  put_text(" (+/-)  ");
  panel_text("F1 for SHOW/PASS.", 22);
  panel_text("F10 for HELP.", 23);
  set_text_colour(15);
  set_cursor(column, 18);
  put_text(position.side_to_move == WHITE ? "WHITE move." : "BLACK move.");
  set_text_colour(14);
  panel_text("Cursor:", 20);
  put_square_name(session.cursor_x, session.cursor_y);
  const int16_t n = geometry.square_number[square_at(session.cursor_x, session.cursor_y)];
  if (n != 0) {
    put_label_int("=", n);
    put_char(' ');
  } else {
    put_text("    ");
  }
}
