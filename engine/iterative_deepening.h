// Time control at the root: the budget of a computer move, the deepening
// loop and the bookkeeping after every root move (the panel's refresh, ESC
// and CTRL-F, the hard limit). What the panel shows is drawn by the layer
// above through engine_display.
#pragma once

#include <cstdint>

#include "platform/key_codes.h"
#include "platform/pc.h"

struct TimeControl {
  int32_t time_unit = 0;       // seconds per move after adaptation
  Ticks time_budget = 0;       // 0: no time control
  Ticks search_start = 0;      // the search's duration once it has ended
  Ticks elapsed_ticks = 0;
  int16_t time_used_percent = 0;
  int16_t previous_score = 0;  // best_score[1] of the last completed iteration
  KeyCode last_key = 0;
  int16_t best_line_on = 0;    // CTRL-B
  uint16_t last_shown_line = 0;
};

extern TimeControl time_control;

// The timer's tick count, as the time control reads it.
Ticks read_clock();
// The same inside the tree, where a single-threaded host gets its turn only
// at the shallow nodes.
Ticks read_clock_in_turn();
// Sets time_unit and time_budget for the coming computer move.
void compute_time_budget();
// Runs the root's move loop with a growing iq_level.
void iterative_deepening();
// After root move i: key poll, panel refresh, hard time limit.
void after_root_move(int16_t i);
// Inside the tree: ends the search once it has run past the widest reach of
// the hard limit (43 ticks per second of time_unit, and the budget).
void check_clock_in_tree();
