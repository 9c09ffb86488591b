/*
 * Each command here takes over the board screen for a moment and puts it back, or edits the
 * engine's settings. Marks, square numbers and text pages all end in draw_board, which paints the
 * normal position over them. The time command draws nothing; it changes engine_settings and the
 * session totals.
 */
#include "game/commands.h"

#include "board/game_session.h"
#include "board/legal_moves.h"
#include "board/move_list.h"
#include "display/board_drawing.h"
#include "display/devices.h"
#include "display/mouse.h"
#include "display/text.h"
#include "display/video.h"
#include "engine/engine_settings.h"
#include "game/command_loop.h"
#include "screens/closing_pages.h"
#include "screens/start_page.h"

void show_movable_pieces() {
  const MoveList& m = moves;
  list_legal_moves();
  set_text_colour(12);
  panel_line("Try THESE!", 12);
  panel_line("Hit SPACE...", 13);
  for (int16_t i = 1; i <= m.move_count; ++i) draw_square_index(m.move_from[i], CURSOR_LOOK);
  play_sweep();
  wait_space_or_click();
  draw_board();
  panel_line("", 12);
  panel_line("", 13);
}

void change_time_per_move(int16_t key) {
  EngineSettings& e = engine_settings;
  // The value steps first and is then brought back: "+" at 10 gives 11, then 10 again. "-" at 1
  // reaches 0 and drops iq_level to 0 with it.
  if (key == '+' && ++e.time_per_move > 10) e.time_per_move = 10;
  if (key == '-' && --e.time_per_move <= 0) {
    e.time_per_move = 0;
    e.iq_level = 0;
  }
  session.thinking_seconds = 0;
  session.moves_made = 0;
}

void show_board_numbers() {
  draw_square_numbers();
  // The button may still be down from the click that chose this command; without this wait the
  // loop below would end at once.
  while (mouse_buttons() != 0) {
  }
  // An extended key's -1 ends the wait too; its scan code is the loop's next key.
  while (poll_key() == 0 && mouse_buttons() == 0) {
  }
  draw_board();
}

void show_information_pages() {
  show_start_page(START_PAGE_ABOUT);
  show_closing_pages(0);
  set_graphics_mode();
  // The mode change brings the standard colours; the board needs its own.
  load_palette();
  draw_board();
}
