/*
 * Holds the storage behind the move lists and sets where the current list starts in it. A base and
 * its pointers are always set together, because the overflow test for nested lists looks at the
 * base while writes go through the pointers.
 */
#include "board/move_list.h"

#include "board/board_display.h"

static int16_t move_from_region[MOVE_REGION_SIZE];
static int16_t move_step_region[MOVE_REGION_SIZE];
static int16_t move_order_region[MOVE_REGION_SIZE];
static int16_t capture_value_region[CAPTURE_REGION_SIZE];

MoveList moves = {move_from_region, move_step_region, move_order_region, capture_value_region};

static void place_move_arrays(int32_t base) {
  moves.move_base = base;
  moves.move_from = move_from_region + base;
  moves.move_step = move_step_region + base;
  moves.move_order = move_order_region + base;
}

static void place_capture_values(int32_t base) {
  moves.capture_base = base;
  moves.capture_value = capture_value_region + base;
}

void reset_move_lists() {
  place_move_arrays(0);
  place_capture_values(0);
}

void reset_capture_values() { place_capture_values(0); }

void stop_on_list_overflow() { fatal_stop(MOVE_LIST_OVERFLOW); }

void clear_move_lists() {
  for (int i = 0; i < MOVE_REGION_SIZE; ++i) move_from_region[i] = move_step_region[i] = move_order_region[i] = 0;
  for (int i = 0; i < CAPTURE_REGION_SIZE; ++i) capture_value_region[i] = 0;
  // The fresh MoveList also zeroes move_count, capture_found and ply, which reset_move_lists
  // leaves as they are.
  moves = MoveList{move_from_region, move_step_region, move_order_region, capture_value_region};
}
