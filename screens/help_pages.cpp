// The help pages: rules, playing, command summary, each ended by page_pause.
#include "screens/help.h"

#include "display/sprites.h"
#include "display/text.h"
#include "display/video.h"
#include "screens/page_texts.h"
#include "screens/tile_border.h"

void show_help() {
  prepare_screen(1);
  load_sprites(1);
  set_cursor(1, 3);
  // Only VGA has the lettering and the five spare rows for a headline.
  if (is_vga()) {
    text.headline_style = 0x19;
    set_cursor(29, 5);
    put_headline(HELP_HEADLINE);
    set_cursor(1, 7);
  }
  set_text_colour(14);
  put_text(RULES_PAGE);
  page_pause();

  put_text(PLAYING_PAGE);
  page_pause();

  set_text_colour(15);
  put_text(COMMAND_SUMMARY_HEADING);
  set_text_colour(10);
  put_text(COMMAND_SUMMARY);
  page_pause();

  load_sprites(0);
}
