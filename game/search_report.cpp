#include "game/search_report.h"

#include "board/board.h"
#include "display/devices.h"
#include "display/panel.h"
#include "display/text.h"
#include "display/video.h"
#include "engine/engine_display.h"
#include "engine/engine_settings.h"
#include "engine/iterative_deepening.h"
#include "engine/search_state.h"
#include "platform/pc.h"

void show_best_line_state() {
  text.output_count = 0;
  set_cursor(1, screen.screen_rows);
  set_text_colour(2);
  put_text(time_control.best_line_on == 1 ? "Best-line ON. (CTRL-B disables)" : "Best-line OFF. (CTRL-B enables)");
  pad_to(79);
}

namespace {

// Row 1 of the best line at the text position, when it has changed since it
// was last drawn: pairs of square numbers, each padded to five columns, and
// blanks over the rest of a longer line drawn before.
void display_best_line() {
  TimeControl& tc = time_control;
  const SearchState& st = search;
  if (tc.best_line_on == 0) return;
  if (st.best_line[1][1] == tc.last_shown_line) return;
  tc.last_shown_line = st.best_line[1][1];
  set_text_colour(2);
  const int16_t depth = engine_settings.best_line_depth;
  int j = 1;
  for (; j < depth && st.best_line[1][j] != 0; ++j) {
    text.output_count = 0;
    const uint16_t entry = st.best_line[1][j];
    put_int(geometry.square_number[entry & 0xFF]);
    put_int(geometry.square_number[entry >> 8]);
    pad_to(5);
  }
  for (; j < depth; ++j) put_text("     ");
}

// The panel as the computer starts to think; rows 12 and 13 cleared.
void show_move_start() {
  draw_panel(engine_settings.iq_level, engine_settings.time_per_move);
  show_best_line_state();
  panel_line("", 12);
  panel_line("", 13);
  set_text_colour(2);
}

void show_iteration() {
  panel_line_value("IQ:", engine_settings.iq_level, 15);
  panel_line_value("Sec : ", int16_t(pc::ticks_to_seconds(time_control.elapsed_ticks)), 7);
}

// The labels stay; the figures are written over the old ones and blanks
// wipe out the rest of longer ones.
void show_root_move(int16_t i) {
  const SearchState& st = search;
  panel_text("Sec : ", 7);
  put_long(pc::ticks_to_seconds(time_control.elapsed_ticks));
  put_text("    ");
  panel_text("Pos :", 8);
  put_long(int32_t(st.positions_evaluated));
  put_text("    ");
  panel_text("Best: ", 9);
  put_move_text(st.killer_from[1], st.killer_step[1]);
  put_char(' ');
  panel_text("Eval: ", 10);
  put_int(st.best_score[1]);
  put_text("     ");
  set_cursor(1, screen.screen_rows);
  display_best_line();
  panel_text("(", 11);
  put_int(i);
  put_text(":");
  put_move_text(moves.move_from[i], moves.move_step[i]);
  put_text(")");
  panel_text("Max :", 12);
  put_int(int16_t(st.max_ply_reached));
  put_text(" Ply  ");
}

void show_bad_book() {
  play_sweep();
  panel_line("Bad Book!", 12);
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

void install_engine_display() {
  EngineDisplay& d = engine_display;
  d.move_started = show_move_start;
  d.iteration_started = show_iteration;
  d.root_move_searched = show_root_move;
  d.book_move_refused = show_bad_book;
  d.no_move = play_sweep;
  d.move_given_up = play_random_tones;
  d.move_chosen = report_move;
  d.fatal_text = put_text;
  d.poll_key = poll_key;
}
