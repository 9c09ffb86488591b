// The advertising, offer and free-typing pages and their sequence.
#include "screens/closing_pages.h"

#include "board/game_session.h"
#include "display/devices.h"
#include "display/mouse.h"
#include "display/text.h"
#include "display/video.h"
#include "platform/key_codes.h"
#include "platform/pc.h"
#include "screens/coded_text.h"
#include "screens/page_texts.h"

namespace {

constexpr int16_t TEXT_ROWS = 25;
constexpr int16_t TYPING_START_ROW = 10;

// The display cursor, counted from 1: teletype output moves it without
// set_cursor, so the text record may be behind it.
void read_cursor(int16_t& column, int16_t& row) {
  int c = 0, r = 0;
  pc::get_cursor(c, r);
  column = int16_t(c + 1);
  row = int16_t(r + 1);
}

void move_cursor(KeyCode key) {
  int16_t column, row;
  read_cursor(column, row);
  switch (key) {
    case -keys::LEFT: set_cursor(int16_t(column - 1), row); break;
    case -keys::RIGHT: set_cursor(int16_t(column + 1), row); break;
    case -keys::UP: set_cursor(column, int16_t(row - 1)); break;
    // Below the last row the cursor would vanish and the typing with it.
    case -keys::DOWN:
      if (row < TEXT_ROWS) set_cursor(column, int16_t(row + 1));
      break;
    default: break;
  }
}

} // namespace

void show_advert_pages() {
  for (const char* page : ADVERT_PAGES) {
    prepare_screen(1);
    show_coded_text(page);
    set_text_colour(15);
    set_cursor(1, screen.screen_rows);
    prepare_screen(0);
    wait_continue();
  }
}

int16_t show_offer_page() {
  set_graphics_mode();
  blank_palette();
  show_coded_text(OFFER_PAGE);
  set_text_colour(15);
  load_palette();
  play_random_tones();
  set_cursor(1, screen.screen_rows);
  put_text(OFFER_PROMPT);
  wait_buttons_up();
  for (;;) {
    session.last_key = poll_key();
    if (session.last_key == keys::ESC) return 1;
    if (session.last_key == ' ') return 0;
    if (mouse_buttons() == MOUSE_LEFT) return 0;
  }
}

int16_t free_typing_page() {
  set_text_screen(14, 0);
  put_text(FREE_TYPING_TEXT);
  set_cursor(1, TYPING_START_ROW);
  wait_buttons_up();
  for (;;) {
    session.last_key = poll_key();
    if (session.last_key == -1) session.last_key = int16_t(-poll_key());
    if (mouse_buttons() != 0) return 0;
    const KeyCode key = session.last_key;
    if (key == '!') return 1;
    // The carriage return after a line feed, and the final step back after
    // rubbing out, are the key's own character written below.
    if (key == keys::ENTER) put_char('\n');
    if (key == keys::BACKSPACE) {
      put_char(8);
      put_char(' ');
    }
    if (key < 0) move_cursor(key);
    // In text mode the cell keeps its yellow attribute.
    if (key > 0) put_char(uint8_t(key));
    if (key == keys::ESC) return 0;
  }
}

void show_closing_pages(int16_t stop_on_escape) {
  do {
    show_advert_pages();
    if (show_offer_page() == 1 && stop_on_escape) return;
  } while (free_typing_page() == 1);
}
