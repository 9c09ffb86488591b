#include "game/move_entry.h"

#include "board/game_record.h"
#include "board/game_session.h"
#include "board/geometry.h"
#include "board/move_list.h"
#include "board/moves.h"
#include "display/board_drawing.h"
#include "display/devices.h"
#include "display/mouse.h"
#include "display/text.h"
#include "display/video.h"
#include "game/menu.h"
#include "platform/key_codes.h"

const char DIRECTION_KEYS[] = "12346789OPQKMGHI";

const ScreenStep DIRECTION_STEPS[8] = {
    {-1, +1}, {0, +1}, {+1, +1}, {-1, 0}, {+1, 0}, {-1, -1}, {0, -1}, {+1, -1},
};

namespace {

// The position before the first jump of the move, so that a capture left half
// way can be taken back whole.
struct EntryStart {
  Board board;
  int16_t record_length;
  Square last_destination;
};
EntryStart entry_start;

void remember_start() {
  for (int i = 0; i < BOARD_SIZE; ++i) entry_start.board[i] = position.board[i];
  entry_start.record_length = record.record_length;
  entry_start.last_destination = record.last_destination;
}

void take_back_started_capture() {
  for (int i = 0; i < BOARD_SIZE; ++i) position.board[i] = entry_start.board[i];
  record.record_length = entry_start.record_length;
  record.last_destination = entry_start.last_destination;
  record.capture_pending = 0;
  count_pieces();
  draw_board();
}

} // namespace

void forget_entry_start() { entry_start = EntryStart{}; }

namespace {

// The left button alone, also when it was down at an earlier read of the
// same cycle: a short click is not lost between the reads.
struct CycleClick {
  bool seen = false;
  int16_t x = 0, y = 0;
  bool left_button_alone() {
    if (mouse_buttons() != MOUSE_LEFT) return false;
    seen = true;
    x = mouse.mouse_x;
    y = mouse.mouse_y;
    return true;
  }
};

// A square index the board holds; a step from a click may point anywhere.
bool on_board(int target) { return target >= 1 && target <= geometry.last_square; }

// Blinks the destinations until the user picks a step. Returns 0 for ESC or
// Enter, 1 with the step otherwise.
int16_t select_step(Square from, int16_t& step) {
  const GameSession& s = session;
  for (;;) {
    CycleClick click;
    const KeyCode key = poll_key();
    session.last_key = key;
    wait_retrace();
    mouse_hide();
    show_destinations(1);
    panel_text("Select Direction", 20);
    panel_text("(Hit 1,3,7,9)", 21);
    mouse_show();
    // Undecided: a tone pitched by the square, then a pause with them hidden.
    if (key == 0 && !click.left_button_alone()) {
      play_tone(int16_t((s.cursor_x + s.cursor_y) * 50 + 100), 3);
      wait_frames(4);
    }
    mouse_hide();
    show_destinations(0);
    panel_line("", 20);
    panel_line("", 21);
    mouse_show();
    if (key == 0 && !click.left_button_alone()) wait_frames(7);
    if (key == keys::ESC || key == keys::ENTER) return 0;
    int16_t index = key > 0 && key < 256 ? find_char(DIRECTION_KEYS, char(key)) : -1;
    if (click.left_button_alone() || click.seen) {
      const Square clicked = square_at_pixel(click.x, click.y);
      // The click that chose the piece is usually still held over it.
      if (clicked != 0 && clicked != from) {
        step = int16_t(clicked - from);
        return 1;
      }
    }
    if (index < 0) continue;
    if (index > 7) index = int16_t(index - 8);
    const ScreenStep d = direction_step(index);
    step = int16_t(d.dy * geometry.stride + d.dx);
    return 1;
  }
}

// A step to the square, or else the jump over it. 0 when one was made.

int16_t try_step(Square from, int16_t step) {
  if (on_board(from + step) && make_move(from, Square(from + step), 1) == 0) return 0;
  if (on_board(from + 2 * step) && make_move(from, Square(from + 2 * step), 1) == 0) return 0;
  return 1;
}

} // namespace

ScreenStep direction_step(int16_t index) {
  ScreenStep d = DIRECTION_STEPS[index & 7];
  if (session.board_inverted == 1) {
    d.dx = int16_t(-d.dx);
    d.dy = int16_t(-d.dy);
  }
  return d;
}

void show_destinations(int16_t flag) {
  const MoveList& m = moves;
  for (int16_t i = 1; i <= m.move_count; ++i) {
    const Square from = m.move_from[i];
    const Square to = Square(from + m.move_step[i]);
    const int16_t piece = position.board[from];
    draw_square_index(from, flag ? EMPTY : piece);
    draw_square_index(to, flag ? piece : EMPTY);
  }
}

int16_t enter_human_move() {
  GameSession& s = session;
  Square from = Square(s.cursor_y * geometry.stride + s.cursor_x);
  if (is_legal_move(from, -1) == 0) {
    set_text_colour(12);
    panel_line(moves.capture_found ? "YOU MUST JUMP!" : "BAD MOVE!", 21);
    return 0;
  }
  remember_start();
  bool capturing = false;  // a jump of this move has been made
  for (;;) {
    mouse_show();
    int16_t step = 0;
    if (moves.move_count == 1) {
      step = moves.move_step[1];
    } else if (select_step(from, step) == 0) {
      // ESC or Enter: the piece is let go; a capture begun is taken back,
      // since the same piece would have to finish it.
      mouse_hide();
      if (capturing) take_back_started_capture();
      return 0;
    }
    mouse_hide();
    panel_line("Move:", 21);
    put_move_text(from, step);
    if (try_step(from, step) != 0) {
      if (!capturing) return 0;
      // Mid-capture a wrong direction only asks again.
      is_legal_move(from, -1);
      continue;
    }
    if (record.capture_pending != 1) return 1;
    capturing = true;
    from = record.last_destination;
    s.cursor_x = column_of(from);
    s.cursor_y = row_of(from);
  }
}
