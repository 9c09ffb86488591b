/*
 * Plays one game by polling: run_game sets the board up, then on each pass draws the panel, tests
 * for the end and lets poll_command spin until the keyboard, the mouse or auto-play gives it
 * something to do. The result either moves the cursor or goes to carry_out. The functions share
 * the global session, position and kept_game rather than passing them along. The mouse pointer is
 * hidden before the board is drawn on and shown again for polling.
 */
#include "game/command_loop.h"

#include "board/game_record.h"
#include "board/game_session.h"
#include "board/geometry.h"
#include "board/moves.h"
#include "board/setup.h"
#include "board/variant.h"
#include "display/board_drawing.h"
#include "display/devices.h"
#include "display/mouse.h"
#include "display/panel.h"
#include "display/text.h"
#include "display/video.h"
#include "engine/computer_move.h"
#include "engine/engine_settings.h"
#include "engine/iterative_deepening.h"
#include "game/commands.h"
#include "game/kept_game.h"
#include "game/menu.h"
#include "game/move_entry.h"
#include "game/search_report.h"
#include "game/undo.h"
#include "platform/key_codes.h"
#include "screens/help.h"

// The order carries meaning: 'K' at index 11 becomes 3 in run_game, the place of '4', so both move
// the cursor the same way.
const char COMMAND_KEYS[] =
    "12346789OPQKMGHI!$^%*dgaip+-wbWBekx&coruslm/.;<=>?@ACD"
    "\x0d\x02\x22\x10\x13";
// The extra one is the closing NUL; a key added or removed without changing the count stops the
// build.
static_assert(sizeof(COMMAND_KEYS) == COMMAND_KEY_COUNT + 1);

CommandLoopState command_loop;

namespace {

// The index a click or a menu choice gives: no cursor key, past every entry.
constexpr int16_t INDEX_FROM_MOUSE = 100;

// NextPass stays in run_game's inner loop; ScreenTop ends that loop, so prepare_screen(0) runs
// again before the next panel.
enum class PassEnd { NextPass, ScreenTop, Leave };

// BOARD_CONTENT takes the cursor off by drawing the square as it is, so it has to be drawn before
// cursor_x or cursor_y change.
void draw_cursor_square(int16_t look) {
  draw_board_square(session.cursor_x, session.cursor_y, look);
}

// Each computer_move call in this file is followed by this, as is a completed human move.
void switch_side() { position.side_to_move = opponent(position.side_to_move); }

// Shows the cursor for 4 ticks and hides it for 4, in step with the retrace.
void blink_cursor() {
  const Ticks now = read_ticks();
  // Bit 2 of the tick count holds for four ticks, and (now | 3) + 1 is the first tick of the next
  // phase: tick 13 gives phase 4 and an idle limit of 16.
  const int16_t phase = int16_t(now & 4);
  // Till the next phase's retrace the board's loop waits for input alone.
  idle_until_tick(Ticks((now | 3) + 1), true);
  if (phase == command_loop.blink_phase) return;
  command_loop.blink_phase = phase;
  wait_retrace();
  if (session.flashing_cursor != 1) return;
  mouse_hide();
  draw_cursor_square(phase == 0 ? CURSOR_LOOK : BOARD_CONTENT);
  mouse_show();
}

// Polls until a command key, a click on a square or a menu choice arrives
// (or at once in auto-play). False when the game is to be left.
bool poll_command(int16_t& key, int16_t& index) {
  GameSession& s = session;
  for (;;) {
    key = poll_key();
    s.last_key = key;
    // During auto-play ESC only stops it and polling goes on; a second ESC leaves the game. CTRL-C
    // leaves in either case.
    if (key == keys::ESC) {
      if (s.auto_play == 0) return false;
      s.auto_play = 0;
      key = 0;
    }
    if (key == keys::CTRL_C) return false;
    if (key == keys::CTRL_T) {
      mouse_hide();
      if (mouse.mouse_present == 1) mouse.mouse_enabled = int16_t(1 - mouse.mouse_enabled);
      mouse_drop_clicks();
      mouse_show();
    }
    if (s.auto_play == 1 && key != 0) s.auto_play = 0;
    blink_cursor();
    // With the cursor not shown, ENTER from the keyboard is dropped. A click still works, because
    // it sets key to ENTER after this point.
    if (s.flashing_cursor == 0 && key == keys::ENTER) key = 0;
    index = command_index(key);
    if (mouse.mouse_enabled == 1) {
      const int16_t buttons = mouse_buttons();
      if (buttons == MOUSE_LEFT) {
        const Square square = square_at_pixel(mouse.mouse_x, mouse.mouse_y);
        if (square != 0) {
          mouse_hide();
          draw_cursor_square(BOARD_CONTENT);
          mouse_show();
          s.cursor_x = column_of(square);
          s.cursor_y = row_of(square);
          index = INDEX_FROM_MOUSE;
          key = keys::ENTER;
        }
      } else if (buttons == MOUSE_RIGHT) {
        const int16_t item = pull_down_menu();
        repaint_board_area(20, 12);
        if (item != 0) {
          // The menu's choice is read from last_key, where 'q' also stays for the caller of
          // run_game to see.
          index = INDEX_FROM_MOUSE;
          key = s.last_key;
          if (key == 'q') return false;
        }
        mouse_show();
      }
    }
    // Auto-play returns even with index -1, since carry_out then puts F2 in place of the key.
    if (index >= 0 || s.auto_play == 1) return true;
  }
}

void move_cursor(int16_t index) {
  GameSession& s = session;
  const ScreenStep d = direction_step(index);
  const int16_t x = int16_t(s.cursor_x + d.dx), y = int16_t(s.cursor_y + d.dy);
  // A diagonal step at an edge does not slide along it.
  if (x < 1 || x > variant.width || y < 1 || y > variant.height) return;
  s.cursor_x = x;
  s.cursor_y = y;
}

// Compares the whole key code, unlike command_index, which looks at the low 8 bits. Key 0 matches
// nothing, as the loop stops at the NUL.
bool is_one_of(int16_t key, const char* keys) {
  for (; *keys; ++keys)
    if (key == *keys) return true;
  return false;
}

// The command rows in their order; one key may match several.
PassEnd carry_out(int16_t key) {
  GameSession& s = session;
  if (key == keys::CTRL_B) {
    time_control.best_line_on = int16_t(1 - time_control.best_line_on);
    show_best_line_state();
  }
  if (key == keys::F5) s.two_player = int16_t(1 - s.two_player);
  if (key == keys::F7) {
    devices.sound_enabled = int16_t(1 - devices.sound_enabled);
    if (devices.sound_enabled == 1) play_random_tones();
  }
  if (key == keys::ENTER && check_game_end() == 0 && enter_human_move() == 1) {
    switch_side();
    // Kept before the computer thinks, with 1 as the second argument when its reply is still due,
    // so that a game brought back from here can begin with that reply.
    keep_current_game(0, int16_t(1 - s.two_player));
    if (s.two_player == 0) {
      computer_move();
      switch_side();
    }
  }
  if (key == 'x') switch_side();
  // For 'x' the side has already been switched above when the new record starts.
  if (is_one_of(key, "kewbWBx")) start_new_record();
  if (key == 'u') undo_move();
  if (key == '.' && is_vga()) show_board_numbers();
  if (key == keys::F1) show_movable_pieces();
  if (key == '+' || key == '-') change_time_per_move(key);
  if (key == keys::F3) s.auto_play = 1;
  // In auto-play every pass is the computer's move for the side to move.
  if (s.auto_play == 1) key = keys::F2;
  if (key == keys::F2 || key == 'g') {
    computer_move();
    switch_side();
  }
  if (key == '*') show_information_pages();
  if (key == 'm') {
    // Subtracting from 16 swaps 0 and 16, as 1 - x swaps the flags of 0 and 1.
    display.alt_colours = int16_t(16 - display.alt_colours);
    load_palette();
  }
  if (key == keys::F6) {
    s.board_inverted = int16_t(1 - s.board_inverted);
    draw_board();
  }
  if (key == keys::F9) s.flashing_cursor = int16_t(1 - s.flashing_cursor);
  if (key == keys::F10) {
    show_help();
    prepare_screen(1);
    draw_board();
    return PassEnd::ScreenTop;
  }
  return PassEnd::NextPass;
}

void start_game() {
  GameSession& s = session;
  setup_new_game();
  record.start_side = position.side_to_move;
  s.cursor_x = int16_t(variant.width / 2);
  s.cursor_y = int16_t(variant.height / 2);
  s.two_player = 0;
  kept_game.handed_over = 0;
  // A kept game is brought back over the fresh set-up and before the drawing, so the first picture
  // already shows it.
  if (kept_game.resuming == 1) bring_back_game();
  prepare_screen(1);
  mouse_reset();
  draw_board();
  set_text_colour(14);
}

} // namespace

int16_t command_index(int16_t key) {
  const char c = char(key & 0xFF);
  return c == 0 ? int16_t(-1) : find_char(COMMAND_KEYS, c);
}

void wait_space_or_click() {
  // A button still held from an earlier click must be let go first, or it would end the wait at
  // once.
  while (mouse_buttons() != 0) {
  }
  for (;;) {
    if (poll_key() == ' ') return;
    if (mouse_buttons() == MOUSE_LEFT) return;
  }
}

void run_game() {
  GameSession& s = session;
  start_game();
  for (;;) {
    prepare_screen(0);  // the screen top: the finished picture appears
    PassEnd end = PassEnd::NextPass;
    while (end == PassEnd::NextPass) {
      draw_panel(engine_settings.iq_level, engine_settings.time_per_move);
      const int16_t game_end = check_game_end();
      keep_current_game(game_end, kept_game.reply_pending);
      // A game brought back while the computer had still to answer.
      if (kept_game.reply_pending == 1) {
        // Cleared before the move so that the reply is made once; the next pass then tests for the
        // game's end again.
        kept_game.reply_pending = 0;
        if (game_end == 0) {
          computer_move();
          switch_side();
        }
        continue;
      }
      s.last_key = 0;
      draw_cursor_square(s.flashing_cursor == 1 ? CURSOR_LOOK : BOARD_CONTENT);
      mouse_show();
      int16_t key = 0, index = -1;
      if (!poll_command(key, index)) return;
      mouse_hide();
      // Folds the keypad keys onto 0 to 7. Other entries stay clear of the directions: 16 becomes
      // 8 and INDEX_FROM_MOUSE becomes 92.
      if (index > 7) index = int16_t(index - 8);
      draw_cursor_square(BOARD_CONTENT);
      if (index >= 0 && index < 8 && s.auto_play == 0) {
        move_cursor(index);
        continue;
      }
      end = carry_out(key);
    }
  }
}
