#include "board/capture_precedence.h"

#include "board/board_display.h"
#include "board/geometry.h"
#include "board/move_list.h"

namespace {

// The walk on from a piece that has just jumped onto `at`, at level `level`:
// the best value of the routes that go on from there, or `value` when the
// piece cannot jump again. The jumps are made in place on the board in the
// piece's direction order; taken pieces are marked OFF_BOARD rather than
// emptied, so no piece is jumped twice and no jump lands where a piece was
// taken. A man is not crowned during the walk, and having reached its far
// row it has no forward capture left.
template <Side SIDE, bool MAN>
int16_t walk_on(Square at, int16_t value, int16_t level) {
  int16_t* board = position.board;
  const BoardGeometry& g = geometry;
  constexpr int16_t enemy_man = SIDE == BLACK ? WHITE_MAN : BLACK_MAN;
  constexpr int16_t enemy_bit = 6 - SIDE;
  const int16_t forward[2] = {SIDE == BLACK ? g.dir_lower_left : g.dir_higher_left,
                              SIDE == BLACK ? g.dir_lower_right : g.dir_higher_right};
  const int16_t backward[2] = {SIDE == BLACK ? g.dir_higher_left : g.dir_lower_left,
                               SIDE == BLACK ? g.dir_higher_right : g.dir_lower_right};
  const int16_t mover = board[at];
  int16_t best = value;
  bool jumped = false;
  for (int k = 0; k < (MAN ? 2 : 4); ++k) {
    const int16_t dir = k < 2 ? forward[k] : backward[k - 2];
    const Square middle = Square(at + dir), to = Square(middle + dir);
    const int16_t taken = board[middle];
    if (!(MAN ? taken == enemy_man : (taken & enemy_bit) != 0) || board[to] != EMPTY) continue;
    if (!jumped) {
      jumped = true;
      best = 0;
      // The walk's levels continue the search's ply counter.
      if (level > MAX_WALK_LEVEL) {
        moves.ply = level;
        fatal_stop(RECUR_OVERFLOW);
      }
    }
    board[at] = EMPTY;
    board[middle] = OFF_BOARD;
    board[to] = mover;
    const int16_t sequence =
        walk_on<SIDE, MAN>(to, int16_t(value + ((taken & KING_BIT) ? KING_POINTS : MAN_POINTS)), int16_t(level + 1));
    board[to] = EMPTY;
    board[middle] = taken;
    board[at] = mover;
    if (sequence > best) best = sequence;
  }
  return best;
}

// The first jumps are those of the current list, made by pieces of SIDE;
// the first jump earns the points for a king that captures and for a king
// taken.
template <Side SIDE>
int16_t walk_list() {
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
    int16_t sequence = int16_t(((taken & KING_BIT) ? KING_POINTS : MAN_POINTS));
    if (mover & KING_BIT) sequence = int16_t(sequence + KING_MOVER_POINTS);
    if (taken & KING_BIT) sequence = int16_t(sequence + KING_FIRST_POINTS);
    board[from] = EMPTY;
    board[middle] = OFF_BOARD;
    board[to] = mover;
    const int16_t next = int16_t(level + 1);
    sequence = (mover & KING_BIT) ? walk_on<SIDE, false>(to, sequence, next) : walk_on<SIDE, true>(to, sequence, next);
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

int16_t score_capture_sequences() { return position.side_to_move == BLACK ? walk_list<BLACK>() : walk_list<WHITE>(); }

void keep_best_captures() {
  if (moves.move_count < 2) return;
  reset_capture_values();
  keep_best<false>(score_capture_sequences(), 0);
}

void keep_best_captures_from(Square square) {
  reset_capture_values();
  keep_best<true>(score_capture_sequences(), square);
}
