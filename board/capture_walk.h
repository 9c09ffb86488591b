// The capture walk itself, shared by the choice among captures and by the
// counting of complete moves: from a piece that has just jumped, the most
// points the routes going on from there take. It reads the piece sets,
// which the callers keep in step with the board.
#pragma once

#include <cstdint>
#include <utility>

#include "board/board_display.h"
#include "board/capture_precedence.h"
#include "board/move_list.h"
#include "board/set_directions.h"

// Calls f(std::integral_constant<int, K>) for K = 0 .. N - 1.
template <int N, class F>
[[gnu::always_inline]] inline void each_direction(F&& f) {
  [&]<int... K>(std::integer_sequence<int, K...>) {
    (f(std::integral_constant<int, K>{}), ...);
  }(std::make_integer_sequence<int, N>{});
}

// The points of a first jump, which also decide among the jumps a piece may
// go on with.
inline constexpr int16_t first_jump_points(bool takes_king, bool by_king) {
  return int16_t((takes_king ? KING_POINTS + KING_FIRST_POINTS : MAN_POINTS) + (by_king ? KING_MOVER_POINTS : 0));
}

// The most points that the routes going on from `at` (the piece having
// just jumped there at walk level `level`) take, 0 when it cannot jump
// again. `men` and `kings` are the enemy pieces not yet taken, `empty` the
// empty squares with the mover's start square among them. A taken piece
// leaves the enemy's sets without becoming empty, so no piece is jumped
// twice and no jump lands where a piece was taken. A man is not crowned
// during the walk, and having reached its far row it has no forward capture
// left. NEAR is the board's near shift when it is known at compile time,
// else 0. The walk's levels continue the search's ply counter; deeper than
// MAX_WALK_LEVEL stops the program.
template <Side SIDE, bool MAN, int NEAR>
int16_t further_points(uint64_t at, int16_t level, uint64_t men, uint64_t kings, uint64_t empty) {
  // Plain locals rather than a structured binding: the lambda below captures
  // them, which clang before 16 refuses for bindings.
  const Shifts shifts = board_shifts<NEAR>();
  const int near = shifts.near, far = shifts.far;
  int16_t best = 0;
  bool jumped = false;
  each_direction<MAN ? 2 : 4>([&]<int K>(std::integral_constant<int, K>) {
    const uint64_t taken = to_landing<SIDE, K>(at, near, far) & (MAN ? men : men | kings);
    const uint64_t to = to_landing<SIDE, K>(taken, near, far) & empty;
    if (!to) return;
    if (!jumped) {
      jumped = true;
      if (level > MAX_WALK_LEVEL) {
        moves.ply = level;
        fatal_stop(RECUR_OVERFLOW);
      }
    }
    const int16_t points =
        int16_t(((taken & kings) ? KING_POINTS : MAN_POINTS) +
                further_points<SIDE, MAN, NEAR>(to, int16_t(level + 1), men & ~taken, kings & ~taken,
                                                (empty | at) & ~to));
    if (points > best) best = points;
  });
  return best;
}
