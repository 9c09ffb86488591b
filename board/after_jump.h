// The rule after a jump: a man crowned by the jump stops there, even where
// the king could capture on; any other piece that has just jumped must jump
// again while it can, with one of its jumps that begin a best route.
#pragma once

#include "board/capture_precedence.h"
#include "board/move_generator.h"
#include "board/step.h"

// Whether the piece of the jump `made` must jump on. When it must, the list
// at the current starts holds its further jumps (capture_found 1), those
// that begin a best route when CHOOSE (a caller that chooses later, after a
// guard of its own, lists them all); otherwise the list holds nothing the
// caller needs. The piece sets must be in step with the board.
template <bool CHOOSE>
[[gnu::always_inline]] inline bool jumps_on(const MadeStep& made) {
  if (made.crowned) return false;
  list_further_jumps(made.to);
  if (!moves.capture_found) return false;
  if constexpr (CHOOSE) keep_best_captures();
  return true;
}

