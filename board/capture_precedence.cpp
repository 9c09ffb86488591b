#include "board/capture_precedence.h"

#include "board/board_display.h"
#include "board/geometry.h"
#include "board/move_list.h"
#include "board/piece_sets.h"
#include "board/set_directions.h"

namespace {

// The walk on from a piece that has just jumped onto `at`, at level `level`:
// the best value of the routes that go on from there, or `value` when the
// piece cannot jump again. The walk reads the piece sets, which the callers
// keep in step with the board: `men` and `kings` are the enemy pieces not
// yet taken, `empty` the empty squares with the mover's start square among
// them. A taken piece leaves the enemy's sets without becoming empty, so no
// piece is jumped twice and no jump lands where a piece was taken. A man is
// not crowned during the walk, and having reached its far row it has no
// forward capture left. NEAR is the board's near shift when it is known at
// compile time, else 0.
template <Side SIDE, bool MAN, int NEAR>
int16_t walk_on(uint64_t at, int16_t value, int16_t level, uint64_t men, uint64_t kings, uint64_t empty) {
  // Plain locals rather than a structured binding: the lambda below captures
  // them, which clang before 16 refuses for bindings.
  const Shifts shifts = board_shifts<NEAR>();
  const int near = shifts.near, far = shifts.far;
  int16_t best = value;
  bool jumped = false;
  auto direction = [&]<int K>(std::integral_constant<int, K>) {
    const uint64_t taken = to_landing<SIDE, K>(at, near, far) & (MAN ? men : men | kings);
    const uint64_t to = to_landing<SIDE, K>(taken, near, far) & empty;
    if (!to) return;
    if (!jumped) {
      jumped = true;
      best = 0;
      // The walk's levels continue the search's ply counter.
      if (level > MAX_WALK_LEVEL) {
        moves.ply = level;
        fatal_stop(RECUR_OVERFLOW);
      }
    }
    const int16_t sequence =
        walk_on<SIDE, MAN, NEAR>(to, int16_t(value + ((taken & kings) ? KING_POINTS : MAN_POINTS)), int16_t(level + 1),
                                 men & ~taken, kings & ~taken, (empty | at) & ~to);
    if (sequence > best) best = sequence;
  };
  direction(std::integral_constant<int, 0>{});
  direction(std::integral_constant<int, 1>{});
  if (!MAN) {
    direction(std::integral_constant<int, 2>{});
    direction(std::integral_constant<int, 3>{});
  }
  return best;
}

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
    const Square middle = Square(from + step / 2);
    const int16_t mover = board[from];
    const int16_t taken = board[middle];
    int16_t sequence = int16_t(((taken & KING_BIT) ? KING_POINTS : MAN_POINTS));
    if (mover & KING_BIT) sequence = int16_t(sequence + KING_MOVER_POINTS);
    if (taken & KING_BIT) sequence = int16_t(sequence + KING_FIRST_POINTS);
    const uint64_t at = piece_sets.square_set[to], over = piece_sets.square_set[middle];
    const uint64_t men = s.enemy_men & ~over, kings = enemy_kings & ~over;
    const uint64_t empty = (s.empty | piece_sets.square_set[from]) & ~at;
    const int16_t next = int16_t(level + 1);
    sequence = (mover & KING_BIT) ? walk_on<SIDE, false, NEAR>(at, sequence, next, men, kings, empty)
                                  : walk_on<SIDE, true, NEAR>(at, sequence, next, men, kings, empty);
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
  reset_capture_values();
  keep_best<true>(score_capture_sequences(), square);
}
