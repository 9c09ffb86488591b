// The start and end notice, and the display choice at the start.
#include "screens/start_page.h"

#include "board/game_session.h"
#include "display/devices.h"
#include "display/mouse.h"
#include "display/text.h"
#include "display/video.h"
#include "screens/coded_text.h"
#include "screens/page_texts.h"

namespace {

// Keys of the choice in the order of the display kinds; SPACE last.
constexpr const char* DISPLAY_KEYS = "CEV ";
constexpr int16_t CHOICE_DEFAULT = 3;

} // namespace

int16_t show_start_page(int16_t mode) {
  set_text_screen(14, 0);
  set_text_screen(15, 25);
  set_cursor(1, 1);
  put_text(NOTICE_TEXT);
  if (mode == START_PAGE_ABOUT) {
    wait_continue();
    return 0;
  }
  if (mode != START_PAGE_CHOICE) return 0;

  set_cursor(1, 23);
  put_text(DISPLAY_CHOICE_PROMPT);
  play_random_tones();
  wait_buttons_up();
  int16_t choice;
  do {
    session.last_key = poll_key();
    if (session.last_key > 96) session.last_key = int16_t(session.last_key - 32);
    if (mouse_buttons() == MOUSE_LEFT) session.last_key = ' ';
    // No key (0) and the extended-key mark (-1) are never in the table; F9's
    // scan code, 67, arrives as the next key and is "C".
    choice = session.last_key > 0 ? find_char(DISPLAY_KEYS, char(session.last_key)) : -1;
  } while (choice < 0);
  display.video_mode = choice == CHOICE_DEFAULT ? VGA : VideoMode(choice);
  return choice;
}
