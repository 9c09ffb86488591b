#include "engine/computer_move.h"

#include "board/board.h"
#include "display/devices.h"
#include "display/panel.h"
#include "display/text.h"
#include "display/video.h"
#include "engine/engine_settings.h"
#include "engine/eval_tables.h"
#include "engine/iterative_deepening.h"
#include "engine/path_table.h"
#include "engine/search.h"
#include "engine/search_state.h"
#include "platform/key_codes.h"
#include "platform/pc.h"

void prepare_search() {
  SearchState& st = search;
  MoveList& m = moves;
  st.abort_state = SEARCHING;
  st.shallow_mode = 0;
  st.positions_evaluated = 0;
  st.max_ply_reached = 0;
  // make_move leaves the list of a capture under way at the starts too.
  reset_move_lists();
  m.ply = 1;
  st.effort = 0;
  clear_path_table();
  count_pieces();
  build_material_tables();
  build_square_tables();
  st.positional_score = 0;
  // The further jumps of a capture under way are listed already.
  if (record.capture_pending)
    keep_best_captures();
  else
    list_legal_moves();
  if (m.move_count == 0) return;
  if (m.move_count == 1) {
    st.killer_from[1] = m.move_from[1];
    st.killer_step[1] = m.move_step[1];
    st.best_score[1] = 0;
    return;
  }
  search_node();
}

bool no_move_to_make() {
  const int16_t* count = position.piece_count;
  return moves.move_count == 0 ||
         (variant.game_type == KING_RACE && (count[WHITE_KING] > 0 || count[BLACK_KING] > 0));
}

void start_search_clock() {
  SearchState& st = search;
  time_control.search_start = read_ticks();
  st.alpha = -OPEN_WINDOW;
  st.beta = OPEN_WINDOW;
  for (int p = 1; p <= KILLER_PLIES; ++p) st.killer_from[p] = 0;
  st.abort_state = SEARCHING;
}

void show_best_line_state() {
  text.output_count = 0;
  set_cursor(1, screen.screen_rows);
  set_text_colour(2);
  put_text(time_control.best_line_on == 1 ? "Best-line ON. (CTRL-B disables)" : "Best-line OFF. (CTRL-B enables)");
  pad_to(79);
}

namespace {

// A book move for the current position, or false. Leaves it as the move to
// play; an illegal one is reported and forgotten.
bool take_book_move() {
  choose_book_move();
  const int16_t word = book.book_choice;
  if (word == 0) return false;
  SearchState& st = search;
  const Square f = geometry.numbered_square[word / 100];
  const Square t = geometry.numbered_square[word % 100];
  st.killer_from[1] = f;
  st.killer_step[1] = int16_t(t - f);
  st.best_score[1] = 0;
  if (is_legal_move(f, t) != 0) {
    if (poll_key() == keys::ESC) st.abort_state = ABORT_BY_USER;
    return true;
  }
  play_sweep();
  panel_line("Bad Book!", 12);
  return false;
}

void give_up_after_escape() {
  session.auto_play = 0;
  position.side_to_move = opponent(position.side_to_move);
  play_random_tones();
  // Pending ESC keys are dropped; the first other key, or none, ends the wait.
  while (poll_key() == keys::ESC) {
  }
}

void report_move(Square f, Square t, int32_t seconds) {
  const SearchState& st = search;
  set_text_colour(2);
  panel_line_value("#Mov: ", int16_t(session.moves_made + 1), 5);
  panel_line("#Sec: ", 6);
  put_long(session.thinking_seconds);
  panel_line("Sec: ", 7);
  put_long(seconds);
  panel_line("Pos: ", 8);
  put_long(int32_t(st.positions_evaluated));
  set_text_colour(7);
  panel_line("Best: ", 9);
  put_move_text(f, int16_t(t - f));
  put_char(' ');
  panel_line("Eval: ", 10);
  put_int(st.best_score[1]);
  panel_line("", 11);
}

} // namespace

void computer_move() {
  SearchState& st = search;
  TimeControl& tc = time_control;
  draw_panel(engine_settings.iq_level, engine_settings.time_per_move);
  show_best_line_state();
  panel_line("", 12);
  panel_line("", 13);
  set_text_colour(2);
  compute_time_budget();
  record.capture_pending = 0;
  for (;;) {
    start_search_clock();
    const bool from_book = engine_settings.book_mode != 0 && take_book_move();
    if (!from_book) {
      prepare_search();
      if (no_move_to_make()) {
        check_game_end();
        play_sweep();
        return;
      }
    }
    if (st.abort_state == ABORT_BY_USER) {
      give_up_after_escape();
      return;
    }
    tc.search_start = read_ticks() - tc.search_start;
    const int32_t seconds = pc::ticks_to_seconds(tc.search_start);
    session.thinking_seconds += seconds;
    const Square f = st.killer_from[1];
    const Square t = Square(f + st.killer_step[1]);
    report_move(f, t, seconds);
    if (make_move(f, t, 1) != 0) engine_fatal_stop("BUG! Illegal comp move ??\n");
    if (!(record.capture_pending == 1 && record.crowned_count == 0)) break;
  }
  session.moves_made = int16_t(session.moves_made + 1);
}
