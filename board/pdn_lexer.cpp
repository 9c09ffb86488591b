/*
 * Cuts the text into tokens in one forward pass, with at_ as the only state of the lexer. next()
 * first skips white space, comments and variations, then the byte it stands on decides between a
 * tag and a word. Faults come back as BAD tokens with at_ already past them, so a caller may
 * report the fault or simply read on. PdnWalk sits on top and numbers the games from the kinds of
 * token that pass.
 */
#include "board/pdn_lexer.h"

namespace {

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_name_char(char c) {
  return is_digit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
// Bytes that end a word: white space and the characters that open or close
// the other parts of the text.
bool ends_word(unsigned char c) {
  return is_space(char(c)) || pdn_bad_byte(c) || c == '[' || c == ']' || c == '{' || c == '}' || c == '(' ||
         c == ')' || c == ';' || c == '"' || c == '$';
}

struct ResultWord {
  std::string_view text;
  PdnResult result;
};
// 2-0, 0-2 and 1-1 are the scores of draughts programs that count a win as 2.
constexpr ResultWord RESULT_WORDS[] = {
    {"1-0", PdnResult::WHITE_WINS}, {"0-1", PdnResult::BLACK_WINS}, {"1/2-1/2", PdnResult::DRAW},
    {"*", PdnResult::UNKNOWN},      {"2-0", PdnResult::WHITE_WINS}, {"0-2", PdnResult::BLACK_WINS},
    {"1-1", PdnResult::DRAW},
};

// At least two numbers with a joiner between them, then marks up to the end: "22x15x8!" passes,
// while "22" has too few numbers and "22-" lacks a digit after its joiner.
bool is_move(std::string_view w) {
  size_t i = 0;
  int numbers = 0;
  for (;;) {
    if (i == w.size() || !is_digit(w[i])) return false;
    while (i < w.size() && is_digit(w[i])) ++i;
    ++numbers;
    if (i == w.size() || w[i] == '!' || w[i] == '?') break;
    if (w[i] != '-' && w[i] != 'x' && w[i] != 'X' && w[i] != ':') return false;
    ++i;
  }
  while (i < w.size() && (w[i] == '!' || w[i] == '?')) ++i;
  return i == w.size() && numbers >= 2;
}

} // namespace

PdnToken PdnLexer::bad(size_t begin, size_t end, const char* why) const {
  PdnToken t;
  t.kind = PdnTokenKind::BAD;
  t.begin = begin;
  t.end = end;
  t.why = why;
  return t;
}

// False with `bad` filled when a comment or a variation is not closed or
// holds a byte no text has.
bool PdnLexer::skip_space_and_comments(PdnToken& fault) {
  const std::string_view s = text_;
  int depth = 0;  // variations open
  size_t opened = 0;
  while (at_ < s.size()) {
    const char c = s[at_];
    if (pdn_bad_byte(static_cast<unsigned char>(c))) {
      fault = bad(at_, at_ + 1, "a control byte, which no PDN text holds");
      ++at_;
      return false;
    }
    if (is_space(c)) {
      ++at_;
    } else if (c == '{') {
      // The first '}' closes a comment, so comments do not nest. As this is tested before the
      // brackets, a ')' inside a comment does not close the variation around it.
      const size_t close = s.find('}', at_);
      if (close == std::string_view::npos) {
        fault = bad(at_, s.size(), "a comment that is not closed");
        at_ = s.size();
        return false;
      }
      for (size_t i = at_; i < close; ++i)
        if (pdn_bad_byte(static_cast<unsigned char>(s[i]))) {
          fault = bad(i, i + 1, "a control byte, which no PDN text holds");
          at_ = close + 1;
          return false;
        }
      at_ = close + 1;
    } else if (c == ';' || (c == '%' && (at_ == 0 || s[at_ - 1] == '\n'))) {
      while (at_ < s.size() && s[at_] != '\n') ++at_;
    } else if (c == '$' && depth == 0) {
      // A numeric annotation: skipped with its digits.
      ++at_;
      while (at_ < s.size() && is_digit(s[at_])) ++at_;
    } else if (c == '(') {
      // Keeps the place of the outermost '(', which is where an unclosed variation is reported
      // from.
      if (depth++ == 0) opened = at_;
      ++at_;
    } else if (c == ')' && depth > 0) {
      // Without an open variation a ')' is not taken here; it falls through to next(), which
      // reports it.
      --depth;
      ++at_;
    } else if (depth > 0) {
      // Inside a variation everything but comments and brackets is skipped.
      ++at_;
    } else {
      return true;
    }
  }
  if (depth > 0) {
    fault = bad(opened, s.size(), "a variation that is not closed");
    return false;
  }
  return true;
}

PdnToken PdnLexer::tag() {
  const std::string_view s = text_;
  const size_t begin = at_;
  size_t i = at_ + 1;
  // Moves i only: at_ stays on the '[' until the tag is complete or fail() gives it up.
  auto skip_blank = [&] {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  };
  auto fail = [&](const char* why) {
    // Go on after the tag's line, so that a count of games stays in step.
    while (at_ < s.size() && s[at_] != '\n') ++at_;
    return bad(begin, at_, why);
  };
  skip_blank();
  const size_t name_begin = i;
  while (i < s.size() && is_name_char(s[i])) ++i;
  if (i == name_begin) return fail("a tag without a name");
  const std::string_view name = s.substr(name_begin, i - name_begin);
  skip_blank();
  if (i == s.size() || s[i] != '"') return fail("a tag without a quoted value");
  const size_t value_begin = ++i;
  while (i < s.size() && s[i] != '"' && s[i] != '\n') {
    if (pdn_bad_byte(static_cast<unsigned char>(s[i]))) return fail("a control byte, which no PDN text holds");
    // A backslash takes the next byte with it, so \" does not close the value. Before a line break
    // it counts alone, which lets the loop still stop at the end of the line.
    i += s[i] == '\\' && i + 1 < s.size() && s[i + 1] != '\n' ? size_t{2} : size_t{1};
  }
  if (i >= s.size() || s[i] != '"') return fail("a tag value that is not closed on its line");
  const std::string_view value = s.substr(value_begin, i - value_begin);
  ++i;
  skip_blank();
  if (i == s.size() || s[i] != ']') return fail("a tag that is not closed by ']'");
  at_ = i + 1;
  PdnToken t;
  t.kind = PdnTokenKind::TAG;
  t.begin = begin;
  t.end = at_;
  t.name = name;
  t.value = value;
  return t;
}

PdnToken PdnLexer::word() {
  const std::string_view s = text_;
  const size_t begin = at_;
  size_t i = at_;
  while (i < s.size() && !ends_word(static_cast<unsigned char>(s[i]))) ++i;
  if (i == begin) {
    at_ = begin + 1;
    return bad(begin, at_, "unexpected text");
  }
  PdnToken t;
  t.begin = begin;
  // A move number, perhaps written against its move ("12.22-18").
  size_t digits = begin;
  while (digits < i && is_digit(s[digits])) ++digits;
  // "12.22-18" gives the number "12." here and leaves at_ on the 22, so the next call reads the
  // move. All dots in a row belong to the number, as in "12...".
  if (digits > begin && digits < i && s[digits] == '.') {
    while (digits < i && s[digits] == '.') ++digits;
    t.kind = PdnTokenKind::MOVE_NUMBER;
    t.end = at_ = digits;
    return t;
  }
  at_ = t.end = i;
  const std::string_view w = s.substr(begin, i - begin);
  // Results must be tried before moves: "1-0" and "2-0" also have the form of two numbers joined
  // by '-', and is_move would accept them.
  for (const ResultWord& r : RESULT_WORDS)
    if (w == r.text) {
      t.kind = PdnTokenKind::RESULT;
      t.result = r.result;
      return t;
    }
  if (is_move(w)) {
    t.kind = PdnTokenKind::MOVE;
    return t;
  }
  return bad(begin, i, "unexpected text");
}

PdnToken PdnLexer::next() {
  PdnToken fault;
  if (!skip_space_and_comments(fault)) return fault;
  // A default token has the kind END, and further calls at the end of the text give END again.
  if (at_ >= text_.size()) return PdnToken{};
  const char c = text_[at_];
  if (c == '[') return tag();
  if (c == ']' || c == '}' || c == ')' || c == '"') {
    ++at_;
    return bad(at_ - 1, at_, "unexpected text");
  }
  return word();
}

bool PdnWalk::next(PdnToken& token) {
  token = lexer_.next();
  if (token.kind == PdnTokenKind::END) return false;
  // ended_ starts as true, so the first token opens game 1. After a result the next token of
  // whatever kind opens a new game, but END has returned before this, so blanks or comments after
  // the last result add none.
  if (ended_ || (token.kind == PdnTokenKind::TAG && moves_seen_)) {
    ++game_;
    ended_ = false;
    moves_seen_ = false;
  }
  if (token.kind != PdnTokenKind::TAG) moves_seen_ = true;
  if (token.kind == PdnTokenKind::RESULT) ended_ = true;
  return true;
}
