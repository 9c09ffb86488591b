/*
 * Shows the selection screen and lets the user change the variant until a game starts or the
 * program is left. title_screen polls keys and mouse, passes each key to apply_variant_key, which
 * edits the shared variant directly, and redraws the variant line. The outcome is left in
 * session.last_key for main_flow to act on.
 */
#include "game/title_screen.h"

#include "board/game_session.h"
#include "board/variant.h"
#include "display/devices.h"
#include "display/mouse.h"
#include "display/sprites.h"
#include "display/text.h"
#include "display/video.h"
#include "platform/key_codes.h"
#include "screens/coded_text.h"
#include "screens/help.h"
#include "screens/page_texts.h"
#include "screens/tile_border.h"

// All padded to eight characters, so that one name fully covers another.
const char* const GAME_TYPE_NAMES[3] = {"Normal  ", "Kamikazi", "KingRace"};

namespace {

// A new size brings the default number of men for it.
void resize(int16_t& side, int16_t change) {
  const int16_t size = int16_t(side + change);
  // A refused size also leaves the number of men alone.
  if (size < MIN_BOARD_SIDE || size > MAX_BOARD_SIDE) return;
  side = size;
  variant.men_per_side = default_men(variant.width, variant.height);
}

void draw_title_screen() {
  prepare_screen(1);
  load_sprites(1);
  set_text_colour(15);
  text.text_column = 27;
  text.text_row = 4;
  text.headline_style = 0x19;  // ground colour 9 with a drop shadow
  put_headline("  +   ZORBELMANTIKO   +  ");
  set_text_colour(10);
  set_cursor(1, is_vga() ? 9 : 7);
  put_text(INTRODUCTION_TEXT);
  set_text_colour(15);
  set_cursor(10, int16_t(screen.screen_rows - 6));
  put_text("Hit SPACE or click left mouse button to play, ESC to Exit.");
  show_variant_line();
  draw_random_border();
  play_sweep();
  prepare_screen(0);
}

} // namespace

void apply_variant_key(int16_t key) {
  VariantSettings& v = variant;
  if (key == keys::F2) v.game_type = GameType((v.game_type + 1) % 3);
  if (key == keys::F1) v.corner = int16_t((v.corner + 1) & 1);
  if (key == keys::F3) resize(v.width, -1);
  if (key == keys::F4) resize(v.width, +1);
  if (key == keys::F5) resize(v.height, -1);
  if (key == keys::F6) resize(v.height, +1);
  if (key == '-' && v.men_per_side > 1) --v.men_per_side;
  if (key == '+' && v.men_per_side < most_men(v.width, v.height)) ++v.men_per_side;
}

void show_variant_line() {
  const VariantSettings& v = variant;
  set_text_colour(11);
  set_cursor(6, int16_t(screen.screen_rows - 4));
  // The blank stands in for the second digit of a side of 10 or more, so the line keeps its length
  // when one side grows from 9 to 10.
  if (v.width < 10 && v.height < 10) put_char(' ');
  put_label_int("Corn:", v.corner);
  put_text(" (F1) ");
  put_text(GAME_TYPE_NAMES[v.game_type % 3]);
  put_label_int(" (F2) Width:", v.width);
  put_label_int(" (F3/F4) Up:", v.height);
  put_label_int(" (F5/F6) Men:", v.men_per_side);
  // The blanks at the end wipe out the tail of a longer line.
  put_text(" (+/-)  ");
}

void title_screen() {
  GameSession& s = session;
  draw_title_screen();
  // A button still held from the screen before would otherwise count as SPACE and start a game at
  // once.
  wait_buttons_up();
  for (;;) {
    animate_border();
    const KeyCode key = poll_key();
    s.last_key = key;
    // Leaves without loading the game's sprites, as main_flow ends the program on this key.
    if (key == keys::CTRL_C) return;
    if (mouse_buttons() == MOUSE_LEFT) s.last_key = keys::SPACE;
    apply_variant_key(s.last_key);
    if (s.last_key == keys::F10) {
      show_help();
      draw_title_screen();
      wait_buttons_up();
      continue;
    }
    if (s.last_key != 0) show_variant_line();
    if (s.last_key == keys::SPACE || s.last_key == keys::ESC) {
      // Replaces the sprites that draw_title_screen loaded with 1.
      load_sprites(0);
      return;
    }
  }
}
