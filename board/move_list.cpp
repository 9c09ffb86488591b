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

int16_t open_nested_list(bool with_values) {
  const int16_t count = moves.move_count;
  // A list uses entries 1 to MAX_LIST_LENGTH past its base.
  const int32_t base = moves.move_base + count;
  if (base + MAX_LIST_LENGTH + 1 > MOVE_REGION_SIZE) fatal_stop(MOVE_LIST_OVERFLOW);
  place_move_arrays(base);
  if (with_values) {
    const int32_t values = moves.capture_base + count;
    if (values + MAX_LIST_LENGTH + 1 > CAPTURE_REGION_SIZE) fatal_stop(MOVE_LIST_OVERFLOW);
    place_capture_values(values);
  }
  return count;
}

void close_nested_list(int16_t parent_count, bool with_values) {
  place_move_arrays(moves.move_base - parent_count);
  if (with_values) place_capture_values(moves.capture_base - parent_count);
  moves.move_count = parent_count;
}
