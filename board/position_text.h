// Positions written as "S:W<list>:B<list>": S the side to move, each list
// comma-separated square numbers of the variant's numbering, K before a
// number for a king; a list may be empty.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "board/position.h"

enum class PositionFault : uint8_t {
  NONE,
  NO_SIDE_TO_MOVE,     // no "W:" or "B:" at the start
  NO_SECOND_COLON,     // no ':' before the second list
  NO_LIST,             // no W or B list at `at`
  SIDE_TWICE,          // the same side is listed twice
  NO_NUMBER,           // no square number at `at`
  OUT_OF_RANGE,        // square `number` is not one of the variant's
  SQUARE_TWICE,        // square `number` is listed twice
  TRAILING_TEXT,       // more text at `at`
  MAN_ON_CROWNING_ROW, // the man on square `number` would have been crowned
  TOO_MANY_PIECES,     // `side` has `number` pieces, more than allowed
};

struct PositionReading {
  PositionFault fault = PositionFault::NONE;
  int at = 0;       // 1-based place in the text, where the fault names one
  int number = 0;   // the square or the piece count the fault names
  Side side = WHITE;
};

// Lays the position out on the current variant's geometry (setup_new_game
// must have run) and refills the piece counts. A side may have at most
// `most_a_side` pieces. A man on its crowning row is refused (a game would
// have crowned it) unless `men_on_crowning_rows`, for tests of the rules that
// set such a man up on purpose. On a fault the board is left unchanged.
PositionReading read_position(std::string_view text, int most_a_side, bool men_on_crowning_rows = false);

// Writes `board` with `side` to move in the same form, square numbers
// ascending, into `out` with a closing zero. Returns the length, or 0 when
// it does not fit in `capacity`.
size_t write_position(const Board& board, Side side, char* out, size_t capacity);
