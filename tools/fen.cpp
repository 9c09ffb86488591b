/*
 * Lays out a position given as text on the current board, or refuses it with a one-line reason.
 * set_position copies the global position, lets read_position work on it, and puts the copy back
 * when the reader reports a fault or both sides come out without pieces. The helper reason puts
 * the reader's fault code and its numbers into words.
 */
#include "tools/fen.h"

#include "board/board.h"
#include "board/position_text.h"
#include "engine/eval_tables.h"
#include "platform/safe_text.h"

namespace {

std::string reason(const PositionReading& r, const std::string& text) {
  const std::string at = std::to_string(r.at), number = std::to_string(r.number);
  switch (r.fault) {
    case PositionFault::NONE: break;
    case PositionFault::NO_SIDE_TO_MOVE: return "expected W: or B: at the start";
    case PositionFault::NO_SECOND_COLON: return "expected ':' before the second list";
    case PositionFault::NO_LIST: return "expected a W or B list at position " + at;
    case PositionFault::SIDE_TWICE: return "the same side is listed twice";
    case PositionFault::NO_NUMBER: return "expected a square number at position " + at;
    // r.at counts from 1 and here lies just past the digits, so they start at index at - 1 -
    // digits: in "W:W99:B1", at 6 with 2 digits gives index 3, the text 99.
    case PositionFault::OUT_OF_RANGE:
      // The square as written, not the part of it the reader needed.
      return "square " + pc::safe_text(std::string_view(text).substr(size_t(r.at - 1 - r.digits), size_t(r.digits))) +
             " out of range 1 to " + std::to_string(geometry.playable_count);
    case PositionFault::SQUARE_TWICE: return "square " + number + " listed twice";
    case PositionFault::TRAILING_TEXT: return "unexpected text at position " + at;
    case PositionFault::MAN_ON_CROWNING_ROW:
      return "the man on square " + number + " stands on its crowning row (a king there is K" + number + ")";
    case PositionFault::TOO_MANY_PIECES:
      return std::string(r.side == WHITE ? "White" : "Black") + " has " + number + " pieces, more than the " +
             std::to_string(MATERIAL_ENTRIES - 1) + " a side the program counts";
  }
  // Reached only for NONE, which set_position never passes.
  return {};
}

} // namespace

bool set_position(const std::string& text, std::string& error) {
  // The evaluation's material tables count up to MATERIAL_ENTRIES - 1 pieces
  // a side.
  const Position before = position;
  const PositionReading r = read_position(text, MATERIAL_ENTRIES - 1);
  // An empty board is no game: neither side has anything to win or lose.
  if (r.fault == PositionFault::NONE && pieces_of(WHITE) + pieces_of(BLACK) > 0) return true;
  position = before;
  // Without a fault from the reader, only the empty board leads here.
  const std::string why = r.fault == PositionFault::NONE ? "neither side has a piece" : reason(r, text);
  error = why + " in \"" + pc::safe_text(text) + "\"";
  return false;
}
