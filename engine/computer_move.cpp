#include "engine/computer_move.h"

#include "board/board.h"
#include "engine/engine_display.h"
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
  // build_square_tables reads position.piece_count, so the pieces are counted first.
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
  // The lone move goes into the same slot a search would fill, so computer_move reads both alike.
  if (m.move_count == 1) {
    st.killer_from[1] = m.move_from[1];
    st.killer_step[1] = m.move_step[1];
    st.best_score[1] = 0;
    return;
  }
  search_node();
}

bool no_move_to_make() { return moves.move_count == 0 || king_race_winner(position.piece_count) != NO_WINNER; }

void start_search_clock() {
  SearchState& st = search;
  time_control.search_start = read_clock();
  st.alpha = -OPEN_WINDOW;
  st.beta = OPEN_WINDOW;
  for (int p = 1; p <= KILLER_PLIES; ++p) st.killer_from[p] = 0;
  st.abort_state = SEARCHING;
}

namespace {

// A book move for the current position, or false. Leaves it as the move to
// play; an illegal one is reported and forgotten.
bool take_book_move() {
  choose_book_move();
  // The choice packs two square numbers as from * 100 + to: 1115 means from 11 to 15, and 0 means
  // no book move.
  const int16_t word = book.book_choice;
  if (word == 0) return false;
  SearchState& st = search;
  const Square f = geometry.numbered_square[word / 100];
  const Square t = geometry.numbered_square[word % 100];
  st.killer_from[1] = f;
  st.killer_step[1] = int16_t(t - f);
  st.best_score[1] = 0;
  if (is_legal_move(f, t) != 0) {
    // A book move bypasses prepare_search, so ESC is polled here. The result is still true, and
    // the caller acts on abort_state.
    if (engine_poll_key() == keys::ESC) st.abort_state = ABORT_BY_USER;
    return true;
  }
  if (engine_display.book_move_refused) engine_display.book_move_refused();
  return false;
}

void give_up_after_escape() {
  session.auto_play = 0;
  position.side_to_move = opponent(position.side_to_move);
  if (engine_display.move_given_up) engine_display.move_given_up();
  // Pending ESC keys are dropped; the first other key, or none, ends the wait.
  while (engine_poll_key() == keys::ESC) {
  }
}

} // namespace

void computer_move() {
  SearchState& st = search;
  TimeControl& tc = time_control;
  if (engine_display.move_started) engine_display.move_started();
  compute_time_budget();
  record.capture_pending = 0;
  for (;;) {
    start_search_clock();
    const bool from_book = engine_settings.book_mode != 0 && take_book_move();
    if (!from_book) {
      prepare_search();
      if (no_move_to_make()) {
        check_game_end();
        if (engine_display.no_move) engine_display.no_move();
        return;
      }
    }
    if (st.abort_state == ABORT_BY_USER) {
      give_up_after_escape();
      return;
    }
    tc.search_start = read_clock() - tc.search_start;
    const int32_t seconds = pc::ticks_to_seconds(tc.search_start);
    session.thinking_seconds += seconds;
    const Square f = st.killer_from[1];
    const Square t = Square(f + st.killer_step[1]);
    if (engine_display.move_chosen) engine_display.move_chosen(f, t, seconds);
    if (make_move(f, t, 1) != 0) engine_fatal_stop("BUG! Illegal comp move ??\n");
    // The same piece jumps on; a man crowned by its jump has stopped.
    if (record.capture_pending != 1) break;
  }
  session.moves_made = int16_t(session.moves_made + 1);
}
