#include "tools/perft.h"

#include "board/after_jump.h"
#include "board/board.h"

namespace {

void switch_side() { position.side_to_move = opponent(position.side_to_move); }

uint64_t complete_node(int depth);
uint64_t complete_listed(int depth);

// One jump and every continuation the precedence allows after it.
uint64_t complete_jump(Square from, int16_t step, int depth) {
  const MadeStep made = make_step(from, step, true);
  uint64_t total = 0;
  {
    const NestedList list;
    if (jumps_on<true>(made)) {
      const int16_t count = moves.move_count;
      for (int16_t i = 1; i <= count; ++i) total += complete_jump(moves.move_from[i], moves.move_step[i], depth);
    } else if (depth == 1) {
      total = 1;
    } else {
      switch_side();
      total = complete_node(depth - 1);
      switch_side();
    }
  }
  take_back_step(made);
  return total;
}

// The complete moves of the filtered list in place.
uint64_t complete_listed(int depth) {
  const int16_t count = moves.move_count;
  uint64_t total = 0;
  if (moves.capture_found) {
    for (int16_t i = 1; i <= count; ++i) total += complete_jump(moves.move_from[i], moves.move_step[i], depth);
    return total;
  }
  for (int16_t i = 1; i <= count; ++i) {
    const MadeStep made = make_step(moves.move_from[i], moves.move_step[i], false);
    {
      const NestedList list;
      switch_side();
      total += complete_node(depth - 1);
      switch_side();
    }
    take_back_step(made);
  }
  return total;
}

// The last levels are counted from the piece sets without making the
// moves; above them the moves are listed and made on the board.
constexpr int SET_LEVELS = 3;

uint64_t complete_node(int depth) {
  if (depth <= SET_LEVELS) return count_complete_moves(depth);
  list_legal_moves_from_sets();
  return complete_listed(depth);
}

// `pending`: the list already holds the further jumps of the piece that has
// just captured, and the same side is to move.
uint64_t steps_node(int depth, bool pending) {
  if (pending) {
    moves.capture_found = 1;
    keep_best_captures();
  } else {
    list_legal_moves_from_sets();
  }
  const bool captures = moves.capture_found != 0;
  const int16_t count = moves.move_count;
  if (depth == 1) return uint64_t(count);
  uint64_t total = 0;
  for (int16_t i = 1; i <= count; ++i) {
    const MadeStep made = make_step(moves.move_from[i], moves.move_step[i], captures);
    {
      const NestedList list;
      // The next level chooses among the further jumps.
      const bool again = captures && jumps_on<false>(made);
      if (!again) switch_side();
      total += steps_node(depth - 1, again);
      if (!again) switch_side();
    }
    take_back_step(made);
  }
  return total;
}

// The counts and the piece sets from the board.
void prepare() {
  reset_move_lists();
  moves.move_count = 0;
  count_pieces();
}

} // namespace

uint64_t perft_complete(int depth) {
  prepare();
  return depth < 1 ? 1 : complete_node(depth);
}

uint64_t perft_steps(int depth) {
  prepare();
  return depth < 1 ? 1 : steps_node(depth, false);
}
