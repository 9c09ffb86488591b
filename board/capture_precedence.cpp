/*
 * Scores each listed jump by the best route it starts, then drops those below the best. walk_list
 * makes the first jump on local copies of the piece sets, and further_points adds the rest of the
 * route. keep_best then compacts the list; scores are matched to jumps by index, so scoring has to
 * come first.
 */
#include "board/capture_precedence.h"

#include "board/capture_walk.h"
#include "board/piece_sets.h"
#include "board/step.h"

namespace {

// The first jumps are those of the current list, made by pieces of SIDE;
// the first jump earns the points for a king that captures and for a king
// taken.
template <Side SIDE, int NEAR>
int16_t walk_list() {
  const int16_t* board = position.board;
  const SideSets s = side_sets<SIDE>();
  const uint64_t enemy_kings = s.enemy_all & ~s.enemy_men;
  const int16_t level = moves.ply;
  const int16_t count = moves.move_count;
  int16_t best = 0;
  for (int16_t i = 1; i <= count; ++i) {
    const Square from = moves.move_from[i];
    const int16_t step = moves.move_step[i];
    const Square to = Square(from + step);
    const Square middle = jumped_square(from, step);
    const int16_t mover = board[from];
    const int16_t taken = board[middle];
    // The board still shows the position before the jump. A king taking one man scores 40 + 20 =
    // 60, a man taking two men 40 + 40 = 80, so the longer route wins.
    const int16_t first = first_jump_points(taken & KING_BIT, mover & KING_BIT);
    const uint64_t at = piece_sets.square_set[to], over = piece_sets.square_set[middle];
    const uint64_t men = s.enemy_men & ~over, kings = enemy_kings & ~over;
    const uint64_t empty = (s.empty | piece_sets.square_set[from]) & ~at;
    const int16_t next = int16_t(level + 1);
    const int16_t sequence =
        int16_t(first + ((mover & KING_BIT) ? further_points<SIDE, false, NEAR>(at, next, men, kings, empty)
                                            : further_points<SIDE, true, NEAR>(at, next, men, kings, empty)));
    moves.capture_value[i] = sequence;
    if (sequence > best) best = sequence;
  }
  return best;
}

template <bool FROM_SQUARE>
void keep_best(int16_t best, Square square) {
  // kept never passes i, so copying in place overwrites only entries already read.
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

int16_t score_capture_sequences() {
  const bool built_in = piece_sets.near_shift == 4;
  if (position.side_to_move == BLACK) return built_in ? walk_list<BLACK, 4>() : walk_list<BLACK, 0>();
  return built_in ? walk_list<WHITE, 4>() : walk_list<WHITE, 0>();
}

void keep_best_captures() {
  if (moves.move_count < 2) return;
  reset_capture_values();
  keep_best<false>(score_capture_sequences(), 0);
}

void keep_best_captures_from(Square square) {
  // A single jump gets no shortcut here, since it may start on another square.
  reset_capture_values();
  keep_best<true>(score_capture_sequences(), square);
}
