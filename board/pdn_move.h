// One move of a game file made on the current game with the rules: an
// ordinary step, or a capture written with every landing square or with
// only some of them (its first and last square at least).
#pragma once

#include <cstdint>

#include "board/position.h"

inline constexpr int PDN_MOVE_SQUARES = 64;  // squares a written move may list

enum class PdnMoveOutcome : uint8_t {
  MADE,
  PARTIAL,    // a capture made as far as written, which goes on (allowed last)
  NO_SQUARE,  // a number that is no square of the board
  ILLEGAL,
  AMBIGUOUS,  // more than one legal capture matches what is written
};

// Makes the move written as the square numbers `number[0..count-1]` for the
// side to move, without display, and leaves the side to move as it was.
// `partial_allowed`: a capture may stop where the text stops. On a refusal
// the position and the record are as they were.
PdnMoveOutcome pdn_make_move(const int* number, int count, bool partial_allowed);
