#include "tools/perft.h"

#include "board/board.h"

namespace {

// A step or jump made on the board with its piece counts; undone in reverse.
struct MadeStep {
  Square from, to, middle;
  int16_t mover, taken;
  bool crowned;
};

[[gnu::always_inline]] inline MadeStep make_step(Square from, int16_t step, bool jump) {
  int16_t* board = position.board;
  int16_t* count = position.piece_count;
  MadeStep made{from, Square(from + step), Square(from + step / 2), board[from], 0, false};
  if (jump) {
    made.taken = board[made.middle];
    board[made.middle] = EMPTY;
    --count[made.taken];
  }
  board[from] = EMPTY;
  board[made.to] = made.mover;
  if (geometry.crown_row[made.to] == 1 && !(made.mover & KING_BIT)) {
    board[made.to] = int16_t(made.mover | KING_BIT);
    --count[made.mover];
    ++count[made.mover | KING_BIT];
    made.crowned = true;
  }
  return made;
}

[[gnu::always_inline]] inline void unmake_step(const MadeStep& made) {
  int16_t* board = position.board;
  int16_t* count = position.piece_count;
  if (made.crowned) {
    --count[made.mover | KING_BIT];
    ++count[made.mover];
  }
  board[made.to] = EMPTY;
  board[made.from] = made.mover;
  if (made.taken) {
    board[made.middle] = made.taken;
    ++count[made.taken];
  }
}

void switch_side() { position.side_to_move = opponent(position.side_to_move); }

// Lists the side's moves, filtered by the capture precedence.
void list_legal_moves() {
  moves.capture_found = 0;
  moves.pieces_to_visit = pieces_of(position.side_to_move);
  generate_moves();
  if (moves.capture_found) keep_best_captures();
}

uint64_t complete_node(int depth);
uint64_t complete_listed(int depth);
uint64_t complete_leaves();

// One jump and every continuation the precedence allows after it.
uint64_t complete_jump(Square from, int16_t step, int depth) {
  const MadeStep made = make_step(from, step, true);
  const int16_t parent = open_nested_list(false);
  bool more = false;
  if (!made.crowned) {
    generate_piece_moves(made.to);
    if (moves.capture_found) {
      keep_best_captures();
      more = true;
    }
  }
  uint64_t total = 0;
  if (more) {
    const int16_t count = moves.move_count;
    for (int16_t i = 1; i <= count; ++i) total += complete_jump(moves.move_from[i], moves.move_step[i], depth);
  } else if (depth == 1) {
    total = 1;
  } else {
    switch_side();
    total = depth == 2 ? complete_leaves() : complete_node(depth - 1);
    switch_side();
  }
  close_nested_list(parent, false);
  unmake_step(made);
  return total;
}

// The moves at the last level: counted without a list unless there are
// captures, whose complete moves must be walked.
uint64_t complete_leaves() {
  moves.capture_found = 0;
  moves.pieces_to_visit = pieces_of(position.side_to_move);
  const int16_t count = count_moves();
  if (!moves.capture_found) return uint64_t(count);
  keep_best_captures();
  return complete_listed(1);
}

uint64_t complete_node(int depth) {
  list_legal_moves();
  return complete_listed(depth);
}

// The complete moves of the filtered list in place.
uint64_t complete_listed(int depth) {
  const bool captures = moves.capture_found != 0;
  const int16_t count = moves.move_count;
  // Ordinary steps at the last level are counted without being made.
  if (!captures && depth == 1) return uint64_t(count);
  uint64_t total = 0;
  for (int16_t i = 1; i <= count; ++i) {
    if (captures) {
      total += complete_jump(moves.move_from[i], moves.move_step[i], depth);
      continue;
    }
    const MadeStep made = make_step(moves.move_from[i], moves.move_step[i], false);
    const int16_t parent = open_nested_list(false);
    switch_side();
    total += depth == 2 ? complete_leaves() : complete_node(depth - 1);
    switch_side();
    close_nested_list(parent, false);
    unmake_step(made);
  }
  return total;
}

// `pending`: the list already holds the further jumps of the piece that has
// just captured, and the same side is to move.
uint64_t steps_node(int depth, bool pending) {
  if (pending) {
    moves.capture_found = 1;
    keep_best_captures();
  } else {
    list_legal_moves();
  }
  const bool captures = moves.capture_found != 0;
  const int16_t count = moves.move_count;
  if (depth == 1) return uint64_t(count);
  uint64_t total = 0;
  for (int16_t i = 1; i <= count; ++i) {
    const MadeStep made = make_step(moves.move_from[i], moves.move_step[i], captures);
    const int16_t parent = open_nested_list(false);
    bool again = false;
    if (captures && !made.crowned) {
      list_continuation(made.to);
      again = moves.capture_found != 0;
    }
    if (!again) switch_side();
    total += steps_node(depth - 1, again);
    if (!again) switch_side();
    close_nested_list(parent, false);
    unmake_step(made);
  }
  return total;
}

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
