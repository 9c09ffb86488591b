#include "board/capture_precedence.h"

#include "board/board_display.h"
#include "board/move_generator.h"

namespace {

// Walks the current list at level moves.ply. Taken pieces are marked
// OFF_BOARD rather than emptied, so no piece is jumped twice and no jump
// lands where a piece was taken; a man is not crowned during the walk, and
// having reached its far row it has no forward capture left.
int16_t walk_level(int16_t value, int16_t first_level) {
  int16_t* board = position.board;
  const int16_t level = moves.ply;
  const int16_t count = moves.move_count;
  int16_t best = 0;
  for (int16_t i = 1; i <= count; ++i) {
    const Square from = moves.move_from[i];
    const int16_t step = moves.move_step[i];
    const Square to = Square(from + step);
    const Square middle = Square(from + step / 2);
    const int16_t mover = board[from];
    const int16_t taken = board[middle];
    int16_t sequence = int16_t(value + ((taken & KING_BIT) ? KING_POINTS : MAN_POINTS));
    if (level == first_level) {
      if (mover & KING_BIT) sequence = int16_t(sequence + KING_MOVER_POINTS);
      if (taken & KING_BIT) sequence = int16_t(sequence + KING_FIRST_POINTS);
    }
    board[from] = EMPTY;
    board[middle] = OFF_BOARD;
    board[to] = mover;
    open_nested_list(true);
    list_piece_captures(to);
    if (moves.move_count > 0) {
      if (++moves.ply > MAX_WALK_LEVEL) fatal_stop(RECUR_OVERFLOW);
      sequence = walk_level(sequence, first_level);
      --moves.ply;
    }
    close_nested_list(count, true);
    board[to] = EMPTY;
    board[from] = mover;
    board[middle] = taken;
    moves.capture_value[i] = sequence;
    if (sequence > best) best = sequence;
  }
  return best;
}

template <bool FROM_SQUARE>
void keep_best(int16_t best, Square square) {
  MoveList& m = moves;
  int16_t kept = 0;
  for (int16_t i = 1; i <= m.move_count; ++i) {
    if (m.capture_value[i] != best || (FROM_SQUARE && m.move_from[i] != square)) continue;
    ++kept;
    m.move_from[kept] = m.move_from[i];
    m.move_step[kept] = m.move_step[i];
    m.move_order[kept] = m.move_order[i];
  }
  m.move_count = kept;
}

} // namespace

int16_t score_capture_sequences() { return walk_level(0, moves.ply); }

void keep_best_captures() {
  if (moves.move_count < 2) return;
  reset_capture_values();
  keep_best<false>(score_capture_sequences(), 0);
}

void keep_best_captures_from(Square square) {
  reset_capture_values();
  keep_best<true>(score_capture_sequences(), square);
}
