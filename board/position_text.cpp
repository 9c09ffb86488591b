/*
 * Reads a position from text onto the shared board and writes a board back out in the same form.
 * Reading has two phases: Reader walks the text once and gathers piece codes by square number in a
 * local array, and the global position is touched only after the last check has passed. Writing
 * goes through the numbered squares once for each side. Both rely on the numbering in geometry,
 * which must match the current variant beforehand.
 */
#include "board/position_text.h"

#include "board/game_record.h"
#include "board/geometry.h"

namespace {

inline bool is_digit(char c) { return c >= '0' && c <= '9'; }

struct Reader {
  std::string_view text;
  size_t at = 0;
  PositionReading result;

  // Returns false so that a caller can record the fault and leave in one expression; the 0-based
  // cursor becomes a 1-based place.
  bool fail(PositionFault fault, int number = 0) {
    result.fault = fault;
    result.at = int(at + 1);
    result.number = number;
    return false;
  }
  bool take(char c) {
    if (at < text.size() && text[at] == c) {
      ++at;
      return true;
    }
    return false;
  }
  bool side(Side& out) {
    if (take('W')) out = WHITE;
    else if (take('B')) out = BLACK;
    else return false;
    return true;
  }

  // One side's list: numbers separated by commas, possibly none at all.
  bool list(Side owner, int16_t (&codes)[MAX_PLAYABLE + 1]) {
    if (at == text.size() || text[at] == ':') return true;
    for (;;) {
      const bool king = take('K');
      if (at == text.size() || !is_digit(text[at])) return fail(PositionFault::NO_NUMBER);
      int number = 0;
      while (at < text.size() && is_digit(text[at])) {
        number = number * 10 + (text[at++] - '0');
        // Ends a long run of digits before int can overflow: "123456" breaks off at 1234, which
        // the range check then refuses.
        if (number > 1000) break;
      }
      if (number < 1 || number > geometry.playable_count) return fail(PositionFault::OUT_OF_RANGE, number);
      // Both lists fill the same array, so a square given to White and again to Black is caught
      // too.
      if (codes[number] != EMPTY) return fail(PositionFault::SQUARE_TWICE, number);
      codes[number] = int16_t(owner == WHITE ? (king ? WHITE_KING : WHITE_MAN) : (king ? BLACK_KING : BLACK_MAN));
      if (!take(',')) return true;
    }
  }
};

} // namespace

PositionReading read_position(std::string_view text, int most_a_side, bool men_on_crowning_rows) {
  Reader r{text, 0, {}};
  Side to_move = WHITE;
  if (!r.side(to_move) || !r.take(':')) return r.fail(PositionFault::NO_SIDE_TO_MOVE), r.result;
  int16_t codes[MAX_PLAYABLE + 1] = {};
  bool seen[7] = {};
  for (int section = 0; section < 2; ++section) {
    Side owner = WHITE;
    if (section == 1 && !r.take(':')) return r.fail(PositionFault::NO_SECOND_COLON), r.result;
    if (!r.side(owner)) return r.fail(PositionFault::NO_LIST), r.result;
    // Two sections with no side repeated mean that both sides are listed, in either order.
    if (seen[owner]) return r.fail(PositionFault::SIDE_TWICE), r.result;
    seen[owner] = true;
    if (!r.list(owner, codes)) return r.result;
  }
  if (r.at != text.size()) return r.fail(PositionFault::TRAILING_TEXT), r.result;
  // A man that reaches the far row is crowned at once, so none stands there:
  // White's men crown on the highest row, Black's on row 1.
  for (int n = 1; n <= geometry.playable_count && !men_on_crowning_rows; ++n) {
    const int row = row_of(geometry.numbered_square[n]);
    if ((codes[n] == WHITE_MAN && row == variant.height) || (codes[n] == BLACK_MAN && row == 1))
      return r.fail(PositionFault::MAN_ON_CROWNING_ROW, n), r.result;
  }
  int pieces[2] = {};
  for (int n = 1; n <= geometry.playable_count; ++n)
    if (codes[n] != EMPTY) ++pieces[codes[n] == WHITE_MAN || codes[n] == WHITE_KING ? 0 : 1];
  for (int s = 0; s < 2; ++s)
    if (pieces[s] > most_a_side) {
      r.result.side = s == 0 ? WHITE : BLACK;
      return r.fail(PositionFault::TOO_MANY_PIECES, pieces[s]), r.result;
    }

  // Empty squares are written as well, which clears the old pieces. The counts and piece sets are
  // derived from the board, so count_pieces must run after this loop.
  for (int n = 1; n <= geometry.playable_count; ++n) position.board[geometry.numbered_square[n]] = codes[n];
  position.side_to_move = to_move;
  record.standard_start = 0;
  count_pieces();
  return r.result;
}

size_t write_position(const Board& board, Side side, char* out, size_t capacity) {
  size_t at = 0;
  auto put = [&](char c) {
    // Counts characters even when they no longer fit, and keeps one byte back for the closing
    // zero: "W:W:B" has 5 characters and needs a capacity of 6.
    if (at + 1 < capacity) out[at] = c;
    ++at;
  };
  put(side == WHITE ? 'W' : 'B');
  for (const Side owner : {WHITE, BLACK}) {
    put(':');
    put(owner == WHITE ? 'W' : 'B');
    bool first = true;
    for (int n = 1; n <= geometry.playable_count; ++n) {
      const int16_t code = board[geometry.numbered_square[n]];
      if (code <= 0 || (code & owner) == 0) continue;
      if (!first) put(',');
      first = false;
      if (code & KING_BIT) put('K');
      if (n >= 10) put(char('0' + n / 10));
      put(char('0' + n % 10));
    }
  }
  if (at + 1 > capacity) return 0;
  out[at] = '\0';
  return at;
}
