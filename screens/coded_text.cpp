// The coded page writer and the continue prompt.
#include "screens/coded_text.h"

#include "display/devices.h"
#include "display/mouse.h"
#include "display/text.h"
#include "display/video.h"

CodedTextState coded_text;

const char CONTINUE_PROMPT[] = "        Hit SPACE or click LEFT MOUSE BUTTON to Continue.";

void show_coded_text(const char* t) {
  coded_text.text_visible = 1;
  for (const uint8_t* p = reinterpret_cast<const uint8_t*>(t); *p; ++p) {
    if (*p == PAGE_CODE) {
      // A code at the very end has no code byte; stop rather than read past the text.
      if (*++p == 0) break;
      if (*p == CODE_HIDE_TOGGLE) {
        // The 30-row VGA screen has room for everything.
        if (!is_vga()) coded_text.text_visible = int16_t(1 - coded_text.text_visible);
      } else {
        set_text_colour(int16_t(*p & 15));
      }
    } else if (coded_text.text_visible) {
      put_char(*p);
    }
    // Even a hidden line feed returns the cursor to the start of its row, so
    // a hidden passage leaves the next visible line where it belongs.
    if (*p == '\n') put_char('\r');
  }
}

void wait_buttons_up() {
  while (mouse_buttons() != 0) {
  }
}

void wait_continue() {
  play_random_tones();
  put_text(CONTINUE_PROMPT);
  wait_buttons_up();
  for (;;) {
    if (poll_key() == ' ') return;
    if (mouse_buttons() == MOUSE_LEFT) return;
  }
}
