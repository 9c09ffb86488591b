// Shared set-up for the engine's tests: the rules' fixture (fresh machine on
// the script clock, variants, positions in square numbers) plus a far block
// for the path table and the engine's state at its initial values. Of the
// engine's display hooks only the keyboard is filled: the search reads the
// machine's keys as in play, and shows nothing.
#pragma once

#include <gtest/gtest.h>

#include "board/board.h"
#include "engine/computer_move.h"
#include "engine/engine_display.h"
#include "engine/engine_reset.h"
#include "engine/engine_settings.h"
#include "engine/eval_tables.h"
#include "engine/evaluate.h"
#include "engine/iterative_deepening.h"
#include "engine/path_table.h"
#include "engine/search.h"
#include "engine/search_state.h"
#include "platform/pc.h"
#include "tests/board/board_fixture.h"

class EngineTest : public BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    reset_engine_state();
    engine_display.poll_key = console_key;
    attach_path_table(pc::far_alloc(FAR_BLOCK_BYTES));
    moves.ply = 1;
  }

 public:
  static KeyCode console_key() {
    uint8_t ch = 0;
    if (!pc::console_input(ch)) return 0;
    return ch != 0 ? KeyCode(ch) : KeyCode(-1);
  }

  // The tables of a search from the current position, as prepare_search
  // builds them.
  static void build_tables() {
    count_pieces();
    build_material_tables();
    build_square_tables();
    search.positional_score = 0;
  }

  static int16_t evaluate_here() {
    build_tables();
    moves.ply = 1;
    return evaluate();
  }

  // One node searched at ply p with the given effort already spent, the
  // tables built from the current position; returns its score.
  static int16_t search_node_at(int16_t p, int16_t effort, bool flat_tables = false) {
    build_tables();
    // Flat tables leave material alone in the score, so moves tie.
    if (flat_tables) {
      EvalTables& t = eval_tables;
      for (int s = 0; s < BOARD_SIZE; ++s)
        t.white_man_value[s] = t.black_man_value[s] = t.white_king_value[s] = t.black_king_value[s] = 0;
    }
    reset_move_lists();
    record.capture_pending = 0;
    search.effort = effort;
    search.alpha = -OPEN_WINDOW;
    search.beta = OPEN_WINDOW;
    search.abort_state = SEARCHING;
    moves.ply = p;
    search_node();
    return search.eval_score;
  }

  // The computer's search without the book and without a time budget.
  static SearchState& search_root(int16_t iq) {
    engine_settings.book_mode = 0;
    engine_settings.time_per_move = 0;
    engine_settings.iq_level = iq;
    compute_time_budget();
    record.capture_pending = 0;
    start_search_clock();
    prepare_search();
    return search;
  }

  static std::string best_move() {
    const Square f = search.killer_from[1];
    return std::to_string(num(f)) + "-" + std::to_string(num(Square(f + search.killer_step[1])));
  }
};
