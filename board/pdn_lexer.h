// The tokens of a PDN text, and the games they belong to. Comments ({...}
// and ; to the end of the line), variations ((...), nested), NAGs ($n) and
// escape lines (% at the start of a line) are skipped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "board/pdn.h"

enum class PdnTokenKind : uint8_t {
  END,
  TAG,          // [Name "value"]: name and raw value (escapes left in)
  MOVE_NUMBER,  // "12." or "12..."
  MOVE,         // numbers joined by '-' or 'x', perhaps with !? marks
  RESULT,
  BAD,          // `why` says what is wrong at `begin`
};

struct PdnToken {
  PdnTokenKind kind = PdnTokenKind::END;
  size_t begin = 0, end = 0;  // the token's bytes in the text
  std::string_view name, value;
  PdnResult result = PdnResult::UNKNOWN;
  const char* why = "";
};

class PdnLexer {
 public:
  explicit PdnLexer(std::string_view text) : text_(text) {}
  PdnToken next();

 private:
  bool skip_space_and_comments(PdnToken& bad);
  PdnToken tag();
  PdnToken word();
  PdnToken bad(size_t begin, size_t end, const char* why) const;

  std::string_view text_;
  size_t at_ = 0;
};

// The tokens of a text with the game each belongs to: a game starts with
// its first token and ends after its result, or before a tag that follows
// its move text, or at the end of the text.
class PdnWalk {
 public:
  explicit PdnWalk(std::string_view text) : lexer_(text) {}
  // The next token, false at the end; game() is then its game (from 1).
  bool next(PdnToken& token);
  int game() const { return game_; }

 private:
  PdnLexer lexer_;
  int game_ = 0;
  bool ended_ = true;
  bool moves_seen_ = false;
};

// A byte that no PDN text holds: a control byte other than the white space
// ones, or DEL.
inline bool pdn_bad_byte(unsigned char c) {
  return (c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != '\v') || c == 0x7F;
}
