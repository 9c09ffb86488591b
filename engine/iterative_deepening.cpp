#include "engine/iterative_deepening.h"

#include "board/board.h"
#include "engine/engine_display.h"
#include "engine/engine_settings.h"
#include "engine/search.h"
#include "engine/search_state.h"
#include "platform/key_codes.h"

namespace {

// The step to the next IQ level grows the less of the budget was used.
int16_t iq_step(int16_t percent) {
  static constexpr int16_t BELOW[8] = {50, 40, 30, 25, 20, 15, 10, 5};
  static constexpr int16_t ADD[8] = {2, 2, 2, 3, 3, 2, 3, 3};
  int16_t step = 0;
  for (int k = 0; k < 8; ++k)
    if (percent < BELOW[k]) step = int16_t(step + ADD[k]);
  return step;
}

} // namespace

// The root's result of the last completed iteration, for an iteration that
// the clock stops inside its first root move.
struct Fallback {
  int16_t from = 0, step = 0, score = 0;
};

void arm_clock(Fallback& fallback) {
  SearchState& st = search;
  fallback = Fallback{st.killer_from[1], st.killer_step[1], st.best_score[1]};
  st.clock_armed = 1;
  st.next_clock_check = st.positions_evaluated + CLOCK_CHECK_INTERVAL;
}

void iterative_deepening() {
  SearchState& st = search;
  TimeControl& tc = time_control;
  EngineSettings& es = engine_settings;
  es.iq_level = 10;
  tc.elapsed_ticks = read_clock() - tc.search_start;
  Fallback fallback;
  st.clock_armed = 0;
  for (;;) {
    if (engine_display.iteration_started) engine_display.iteration_started();
    st.alpha = -OPEN_WINDOW;
    st.beta = OPEN_WINDOW;
    // Up to IQ 30 neither the path table nor short look-aheads take part.
    st.first_move_extension = 0;
    st.shallow_mode = 1;
    if (es.iq_level > 30) {
      st.shallow_mode = 0;
      st.first_move_extension = 1;
    }
    tc.last_shown_line = 0;
    st.cut_floor = 1;
    // The root's move_order holds the last iteration's scores.
    search_moves();
    st.clock_armed = 0;
    if (st.abort_state == ABORT_BY_USER) return;
    if (st.abort_state == ABORT_BY_TIME && st.killer_from[1] == 0) {
      st.killer_from[1] = fallback.from;
      st.killer_step[1] = fallback.step;
      st.best_score[1] = fallback.score;
    }
    tc.previous_score = st.best_score[1];
    tc.elapsed_ticks = read_clock() - tc.search_start;
    tc.time_used_percent = int16_t(tc.elapsed_ticks * 100 / tc.time_budget);
    const int16_t z = es.test_search;
    if (z != 0) {
      if (es.iq_level >= z || st.abort_state == ABORT_BY_TIME) return;
      es.iq_level = int16_t(es.iq_level + 20);
      if (es.iq_level > z) es.iq_level = int16_t(z + 1);
      arm_clock(fallback);
      continue;
    }
    if (tc.time_used_percent > 74 || st.abort_state == ABORT_BY_TIME || tc.previous_score > 30000 ||
        tc.previous_score < -30000)
      return;
    const int16_t next = int16_t(es.iq_level + iq_step(tc.time_used_percent));
    if (tc.elapsed_ticks < 0) return;
    // A tree that the budget cannot fill (a small board, few pieces) would
    // let the level climb until it wrapped; no level this high ever ends a
    // search early, so the deepening stops here.
    if (next + 7 > IQ_CEILING) return;
    es.iq_level = int16_t(next + 7);
    arm_clock(fallback);
  }
}

void check_clock_in_tree() {
  SearchState& st = search;
  const TimeControl& tc = time_control;
  st.next_clock_check = st.positions_evaluated + CLOCK_CHECK_INTERVAL;
  if (!st.clock_armed || tc.time_budget == 0) return;
  const Ticks elapsed = read_clock_in_turn() - tc.search_start;
  // After a root move the limit reaches 43 ticks per second of time_unit at
  // most; a root move that runs past that and the budget is cut short.
  if (elapsed > tc.time_budget && elapsed > 43 * tc.time_unit && st.abort_state != ABORT_BY_USER)
    st.abort_state = ABORT_BY_TIME;
}

void after_root_move(int16_t i) {
  SearchState& st = search;
  TimeControl& tc = time_control;
  tc.elapsed_ticks = read_clock() - tc.search_start;
  tc.last_key = engine_poll_key();
  if (tc.last_key == keys::ESC) {
    st.killer_from[1] = -1;
    st.abort_state = ABORT_BY_USER;
  }
  const int16_t root_count = st.frame[1].move_count;
  if ((tc.elapsed_ticks > 17 || i == 1 || i == root_count) && engine_display.root_move_searched)
    engine_display.root_move_searched(i);
  // ESC stands: neither limit below may turn it into a move to play.
  if (st.abort_state == ABORT_BY_USER) return;
  if (tc.time_budget != 0 && tc.elapsed_ticks > tc.time_budget) {
    // How far the score has fallen for the side to move since the last
    // iteration; a falling score buys up to 2.4 times the budget. Wide
    // arithmetic: the two scores can lie 64,000 apart.
    int32_t drop = (int32_t(tc.previous_score) - st.best_score[1]) >> 1;
    if (position.side_to_move == BLACK) drop = -drop;
    if (drop < 0) drop = 0;
    if (drop > 2) drop += 1;
    if (drop > 25) drop = 25;
    if ((drop + 18) * tc.time_unit < tc.elapsed_ticks) st.abort_state = ABORT_BY_TIME;
  }
  if (tc.time_budget != 0 && tc.last_key == keys::CTRL_F) st.abort_state = ABORT_BY_TIME;
}
