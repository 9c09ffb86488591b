/*
 * Maps mouse pixels to board squares and runs the pull-down menu. The menu acts through
 * session.last_key: the key between the brackets of the chosen item is stored there as if it had
 * been typed, so labels and keys must stay paired in MENU_ITEMS. Drawing is done with the pointer
 * hidden.
 */
#include "game/menu.h"

#include "board/game_session.h"
#include "board/geometry.h"
#include "board/variant.h"
#include "display/graphics.h"
#include "display/mouse.h"
#include "display/sprites.h"
#include "display/text.h"
#include "display/video.h"
#include "platform/pc.h"

const char MENU_ITEMS[] =
    " Help Screen (F10)[D] Show Moves   (F1)[;] Computer Go  (F2)[g] Auto Play    (F3)[=]"
    " 2 Player Mode(F5)[?] About..       (*)[*] Board numbers (.)[.] Q U I T     (ESC)[q]";

namespace {

// Division rounding toward minus infinity, so that pixels left of or above
// the board give column or row 0 or less.
int16_t floor_div(int a, int b) {
  // C++ division rounds toward zero: -3 / 16 gives 0 with remainder -3, and the correction makes
  // it -1. Otherwise a pixel just left of the board would count as column 1.
  int q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return int16_t(q);
}

void put_spaces(int16_t n) {
  for (int16_t i = 0; i < n; ++i) put_char(' ');
}

} // namespace

Square square_at_pixel(int16_t x, int16_t y) {
  int16_t column = int16_t(floor_div(x - 8 * screen.board_left, 8 * sprites.cell_width) + 1);
  int16_t row = int16_t(floor_div(y - screen.board_top, sprites.cell_height) + 1);
  if (column < 1 || column > variant.width || row < 1 || row > variant.height) return 0;
  // On a turned board 8 squares wide, screen column 1 is board column 8.
  if (session.board_inverted == 1) {
    column = int16_t(variant.width + 1 - column);
    row = int16_t(variant.height + 1 - row);
  }
  return square_at(column, row);
}

void print_cut(const char* label, char stop, int16_t n) {
  if (n > 39) n = 39;
  int16_t written = 0;
  for (; written < n && label[written] && label[written] != stop; ++written) put_char(uint8_t(label[written]));
  put_spaces(int16_t(n - written));
}

void draw_menu(int16_t w, int16_t n, const char* items) {
  set_cursor(2, 1);
  put_spaces(w);
  const char* p = items;
  for (int16_t i = 1; i <= n; ++i) {
    set_cursor(2, int16_t(i + 1));
    // This blank is the column where pull_down_menu puts its star.
    put_char(' ');
    print_cut(p, '[', int16_t(w - 1));
    while (*p && *p != ']') ++p;
    if (!*p) return;  // a malformed item ends the box here, unframed
    ++p;
  }
  set_cursor(2, int16_t(n + 2));
  put_spaces(w);
  const int16_t h = int16_t((n + 2) * screen.char_height);
  fill_rect(0, 0, 1, h, 0xC0, 1);
  fill_rect(int16_t(w + 1), 0, 1, h, 0x03, 1);
  fill_rect(0, 0, int16_t(w + 2), 1, 0xFF, 1);
  fill_rect(0, h, int16_t(w + 2), 1, 0xFF, 1);
}

int16_t menu_item_key(int16_t k) {
  int16_t seen = 0;
  // The k-th "[" leads to the key: k = 2 finds ";", code 59, which is F1. A k beyond the last item
  // gives 0.
  for (const char* p = MENU_ITEMS; *p; ++p)
    if (*p == '[' && ++seen == k) return int16_t(uint8_t(p[1]));
  return 0;
}

int16_t pull_down_menu() {
  set_text_colour(10);
  int column0 = 0, row0 = 0;
  pc::get_cursor(column0, row0);
  mouse_hide();
  draw_menu(MENU_WIDTH, MENU_ENTRIES, MENU_ITEMS);
  mouse_show();
  set_text_colour(15);
  int16_t chosen = 0;
  while (mouse_buttons() == MOUSE_RIGHT) {
    // Text row 1 is the empty top row, so with characters 14 pixels high y = 30 gives item 2,
    // drawn on row 3.
    int16_t item = int16_t(mouse.mouse_y / screen.char_height);
    if (mouse.mouse_x > MENU_WIDTH * 8 || mouse.mouse_y > (MENU_ENTRIES + 1) * screen.char_height - 2) item = 0;
    if (item == chosen) continue;
    mouse_hide();
    if (chosen != 0) {
      set_cursor(2, int16_t(chosen + 1));
      put_char(' ');
    }
    chosen = item;
    if (chosen != 0) {
      set_cursor(2, int16_t(chosen + 1));
      put_char('*');
    }
    mouse_show();
  }
  mouse_hide();
  // A release outside the items leaves last_key as it was.
  if (chosen != 0) session.last_key = menu_item_key(chosen);
  set_cursor(int16_t(column0 + 1), int16_t(row0 + 1));
  // One pixel row more than the text rows, because the bottom line of the frame lies just below
  // them.
  fill_rect(0, 0, MENU_WIDTH + 2, int16_t((MENU_ENTRIES + 2) * screen.char_height + 1), 0, 0);
  return chosen;
}
