#include "tools/fen.h"

#include <cctype>

#include "board/board.h"
#include "engine/eval_tables.h"
#include "platform/safe_text.h"

namespace {

struct Parser {
  const std::string& text;
  size_t at = 0;
  std::string& error;

  bool fail(const std::string& why) {
    error = why + " in \"" + pc::safe_text(text) + "\"";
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
};

// One side's list: numbers separated by commas, possibly none at all.
bool parse_list(Parser& p, Side owner, int16_t (&codes)[MAX_PLAYABLE + 1]) {
  if (p.at == p.text.size() || p.text[p.at] == ':') return true;
  for (;;) {
    const bool king = p.take('K');
    if (p.at == p.text.size() || !std::isdigit(static_cast<unsigned char>(p.text[p.at])))
      return p.fail("expected a square number at position " + std::to_string(p.at + 1));
    long number = 0;
    while (p.at < p.text.size() && std::isdigit(static_cast<unsigned char>(p.text[p.at]))) {
      number = number * 10 + (p.text[p.at++] - '0');
      if (number > 1000) break;
    }
    if (number < 1 || number > geometry.playable_count)
      return p.fail("square " + std::to_string(number) + " out of range 1 to " +
                    std::to_string(geometry.playable_count));
    if (codes[number] != EMPTY) return p.fail("square " + std::to_string(number) + " listed twice");
    codes[number] = int16_t(owner == WHITE ? (king ? WHITE_KING : WHITE_MAN) : (king ? BLACK_KING : BLACK_MAN));
    if (!p.take(',')) return true;
  }
}

} // namespace

bool set_position(const std::string& text, std::string& error) {
  Parser p{text, 0, error};
  Side to_move = WHITE;
  if (!p.side(to_move) || !p.take(':')) return p.fail("expected W: or B: at the start");
  int16_t codes[MAX_PLAYABLE + 1] = {};
  bool seen[7] = {};
  for (int section = 0; section < 2; ++section) {
    Side owner = WHITE;
    if (section == 1 && !p.take(':')) return p.fail("expected ':' before the second list");
    if (!p.side(owner)) return p.fail("expected a W or B list at position " + std::to_string(p.at + 1));
    if (seen[owner]) return p.fail("the same side is listed twice");
    seen[owner] = true;
    if (!parse_list(p, owner, codes)) return false;
  }
  if (p.at != text.size()) return p.fail("unexpected text at position " + std::to_string(p.at + 1));
  // A man that reaches the far row is crowned at once, so none stands there:
  // White's men crown on the highest row, Black's on row 1.
  for (int n = 1; n <= geometry.playable_count; ++n) {
    const int row = row_of(geometry.numbered_square[n]);
    if ((codes[n] == WHITE_MAN && row == variant.height) || (codes[n] == BLACK_MAN && row == 1))
      return p.fail("the man on square " + std::to_string(n) + " stands on its crowning row (a king there is K" +
                    std::to_string(n) + ")");
  }

  // The evaluation's material tables count up to MATERIAL_ENTRIES - 1 pieces
  // a side; the board itself holds every square once (checked above).
  int pieces[2] = {};
  for (int n = 1; n <= geometry.playable_count; ++n)
    if (codes[n] != EMPTY) ++pieces[codes[n] == WHITE_MAN || codes[n] == WHITE_KING ? 0 : 1];
  for (int s = 0; s < 2; ++s)
    if (pieces[s] > MATERIAL_ENTRIES - 1)
      return p.fail(std::string(s == 0 ? "White" : "Black") + " has " + std::to_string(pieces[s]) +
                    " pieces, more than the " + std::to_string(MATERIAL_ENTRIES - 1) + " a side the program counts");

  for (int n = 1; n <= geometry.playable_count; ++n) position.board[geometry.numbered_square[n]] = codes[n];
  position.side_to_move = to_move;
  position.standard_start = 0;
  count_pieces();
  return true;
}
