// The reader: the tags of one game give the variant and the start, then its
// moves are made with the rules, without display. The text is UTF-8 when it
// is well-formed UTF-8 throughout, else Latin-1 (as older files are), whose
// tag values are handed on in UTF-8.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "board/game_record.h"
#include "board/game_session.h"
#include "board/game_types.h"
#include "board/geometry.h"
#include "board/legal_moves.h"
#include "board/move_list.h"
#include "board/pdn.h"
#include "board/pdn_lexer.h"
#include "board/pdn_move.h"
#include "board/piece_sets.h"
#include "board/position_text.h"
#include "board/setup.h"
#include "platform/cp437.h"
#include "platform/safe_text.h"

namespace {

// The current game as it was before a reading, put back on a refusal.
struct Snapshot {
  // These are the globals that a reading overwrites. take_snapshot fills them by position, so its
  // list must keep the order of these members.
  VariantSettings variant;
  BoardGeometry geometry;
  PieceSets sets;
  Position position;
  GameRecord record;
  GameSession session;
};
Snapshot saved;

void take_snapshot() { saved = {variant, geometry, piece_sets, position, record, session}; }
void put_snapshot_back() {
  variant = saved.variant;
  geometry = saved.geometry;
  piece_sets = saved.sets;
  position = saved.position;
  record = saved.record;
  session = saved.session;
}

struct Reading {
  std::string_view text;
  int game = 0;
  PdnError& error;

  // Counts the line breaks before the offset, so the first line is 1.
  int line_of(size_t offset) const {
    int line = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) line += text[i] == '\n';
    return line;
  }
  // "game N[, line L]: ..." (format and arguments after the place).
  [[gnu::format(printf, 3, 4)]] bool fail(const char* place, const char* format, ...) {
    // The place is written first and the reason gets the room that remains, cut short if need be.
    // The result is false throughout, so that callers can return the call itself.
    const int n = std::snprintf(error.line, sizeof error.line, "game %d%s: ", game, place);
    if (n > 0 && size_t(n) < sizeof error.line) {
      va_list args;
      va_start(args, format);
      std::vsnprintf(error.line + n, sizeof error.line - size_t(n), format, args);
      va_end(args);
    }
    return false;
  }
  bool fail_at(const PdnToken& t, const char* why) {
    char place[32];
    std::snprintf(place, sizeof place, ", line %d", line_of(t.begin));
    const std::string quoted = pc::safe_text(text.substr(t.begin, t.end - t.begin), 40);
    return fail(place, "%s: \"%s\"", why, quoted.c_str());
  }
};

// One malformed sequence anywhere is enough for false; plain ASCII text passes.
bool well_formed_utf8(std::string_view text) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text.data());
  const unsigned char* end = p + text.size();
  while (p < end)
    if (pc::next_code_point(p, end) < 0) return false;
  return true;
}

// The tag's value with its escapes resolved, in UTF-8; false when it is too
// long.
bool tag_value(std::string_view raw, bool latin1, char (&out)[PDN_TAG_VALUE_BYTES], size_t& length) {
  length = 0;
  for (size_t i = 0; i < raw.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(raw[i]);
    if (c == '\\' && i + 1 < raw.size() && (raw[i + 1] == '"' || raw[i + 1] == '\\'))
      c = static_cast<unsigned char>(raw[++i]);
    // A Latin-1 byte from 0x80 up becomes two UTF-8 bytes: 0xE9 gives 0xC3 0xA9.
    const bool two = latin1 && c >= 0x80;
    // One byte is kept for the closing zero, so 255 bytes fit and the 256th is refused.
    if (length + (two ? 2 : 1) >= sizeof out) return false;
    if (two) {
      out[length++] = char(0xC0 | (c >> 6));
      out[length++] = char(0x80 | (c & 0x3F));
    } else {
      out[length++] = char(c);
    }
  }
  out[length] = '\0';
  return true;
}

// A plain decimal number from `low` to `high`.
bool small_number(std::string_view s, int low, int high, int& value) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  // Four digits at most keep the value below 10000, so it cannot overflow. `value` may have been
  // written even when the answer is false.
  if (s.empty() || s.size() > 4) return false;
  value = 0;
  for (const char c : s) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return value >= low && value <= high;
}

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// The board of a GameType value: "22", or "22,W,WIDTH,HEIGHT,Nn,INVERT".
bool read_game_type(Reading& r, std::string_view value, VariantSettings& v) {
  std::string_view field[7];
  int fields = 0;
  for (;;) {
    const size_t comma = value.find(',');
    // Tested before storing, so a seventh field is refused. For the last field comma is npos, and
    // substr then takes all that is left.
    if (fields == 6) return r.fail("", "tag GameType \"%s\": more than six fields", pc::safe_text(value, 40).c_str());
    field[fields++] = trimmed(value.substr(0, comma));
    if (comma == std::string_view::npos) break;
    value.remove_prefix(comma + 1);
  }
  if (field[0] != "22")
    return r.fail("", "tag GameType \"%s\": not Italian draughts (22)", pc::safe_text(field[0], 40).c_str());
  // "22" alone means the default board that read_variant has already put in `v`.
  if (fields == 1) return true;
  int width = 0, height = 0, invert = 0;
  if (fields != 6) return r.fail("", "tag GameType: 1 or 6 fields, not %d", fields);
  if (field[1] != "W") return r.fail("", "tag GameType: the games here start with White (W)");
  if (!small_number(field[2], MIN_BOARD_SIDE, MAX_BOARD_SIDE, width) ||
      !small_number(field[3], MIN_BOARD_SIDE, MAX_BOARD_SIDE, height))
    return r.fail("", "tag GameType: width and height are 4 to 10");
  if (field[4].empty() || field[4][0] != 'N') return r.fail("", "tag GameType: only numbered squares (N) are read");
  if (!small_number(field[5], 0, 1, invert)) return r.fail("", "tag GameType: the invert flag is 0 or 1");
  // "22,W,10,8,N2,0" arrives here as width 10, height 8 and corner 0. Nothing is written to `v`
  // until all fields have passed.
  v.width = int16_t(width);
  v.height = int16_t(height);
  v.corner = int16_t(invert);
  return true;
}

bool read_variant(Reading& r, const PdnTags& tags, VariantSettings& v) {
  v = VariantSettings{};
  if (const char* type = tags.find("GameType"); type && !read_game_type(r, type, v)) return false;
  // The board must be known by now, as both the usual and the greatest number of men depend on its
  // width and height. The men tag then replaces the usual number.
  v.men_per_side = default_men(v.width, v.height);
  if (const char* men = tags.find(PDN_TAG_MEN)) {
    int n = 0;
    if (!small_number(men, 1, most_men(v.width, v.height), n))
      return r.fail("", "tag %s \"%s\": 1 to %d men on this board", PDN_TAG_MEN, pc::safe_text(men, 40).c_str(),
                    most_men(v.width, v.height));
    v.men_per_side = int16_t(n);
  }
  if (const char* type = tags.find(PDN_TAG_TYPE)) {
    const std::string_view t = type;
    if (t == "normal") v.game_type = NORMAL;
    else if (t == "kamikazi") v.game_type = KAMIKAZI;
    else if (t == "kingrace") v.game_type = KING_RACE;
    else return r.fail("", "tag %s \"%s\": normal, kamikazi or kingrace", PDN_TAG_TYPE, pc::safe_text(t, 40).c_str());
  }
  return true;
}

const char* position_fault_text(PositionFault f) {
  switch (f) {
    case PositionFault::NONE: break;
    case PositionFault::OUT_OF_RANGE: return "a square that is not on this board";
    case PositionFault::SQUARE_TWICE: return "a square listed twice";
    case PositionFault::MAN_ON_CROWNING_ROW: return "a man on its crowning row";
    case PositionFault::TOO_MANY_PIECES: return "more pieces than the board holds";
    default: return "not in the form W:W21,22,K30:B9,10";
  }
  return "";
}

// The start of the game: the variant's, or the FEN tag's position.
bool set_start(Reading& r, const PdnTags& tags) {
  // The variant must already be in place. The FEN position, if there is one, goes over this normal
  // start; when it is refused, pdn_read_game puts the old game back.
  setup_new_game();
  const char* fen = tags.find("FEN");
  if (!fen) return true;
  const PositionReading p = read_position(fen, MAX_PLAYABLE);
  if (p.fault != PositionFault::NONE)
    return r.fail("", "tag FEN \"%s\": %s", pc::safe_text(fen, 60).c_str(), position_fault_text(p.fault));
  // The record's start has to be the FEN position, not the one set up above. Clearing
  // standard_start also keeps choose_book_move from offering lines that begin elsewhere.
  save_start_position();
  record.start_side = position.side_to_move;
  record.standard_start = 0;
  return true;
}

bool read_result_tag(Reading& r, const PdnTags& tags, PdnResult& result) {
  const char* value = tags.find("Result");
  if (!value) return true;
  // The lexer reads the value, so the tag takes the same words as the move text, "2-0" included.
  // The second token must be END: nothing but blanks and comments may follow.
  PdnLexer lexer(value);
  const PdnToken t = lexer.next();
  if (t.kind != PdnTokenKind::RESULT || lexer.next().kind != PdnTokenKind::END)
    return r.fail("", "tag Result \"%s\": 1-0, 0-1, 1/2-1/2 or *", pc::safe_text(value, 40).c_str());
  result = t.result;
  return true;
}

struct MovePlace {
  int ply = 0;  // moves made and turns passed so far
  Side first = WHITE;
  // With White first, plies 0 and 1 are move 1 and ply 2 is move 2. With Black first, ply 0 is
  // move 1 on its own and White's reply, ply 1, already counts as move 2.
  int number() const { return 1 + (ply + (first == BLACK ? 1 : 0)) / 2; }
};

bool fail_move(Reading& r, const MovePlace& at, const PdnToken& t, const char* why) {
  char place[48];
  // The side named is the one to move at this moment, so a failure must be reported before the
  // turn changes.
  std::snprintf(place, sizeof place, ", move %d (%s)", at.number(), position.side_to_move == WHITE ? "White" : "Black");
  const std::string quoted = pc::safe_text(r.text.substr(t.begin, t.end - t.begin), 40);
  return r.fail(place, "%s %s", quoted.c_str(), why);
}

// One move of the text; false with the error line on a refusal.
bool read_move(Reading& r, MovePlace& at, const PdnToken& t, bool& capture_goes_on) {
  // A capture left unfinished keeps the turn, so it can only be the last move of the text.
  if (capture_goes_on) return fail_move(r, at, t, "follows a capture that was not finished");
  int number[PDN_MOVE_SQUARES];
  int count = 0;
  const std::string_view w = r.text.substr(t.begin, t.end - t.begin);
  for (size_t i = 0; i < w.size() && w[i] >= '0' && w[i] <= '9';) {
    if (count == PDN_MOVE_SQUARES) return fail_move(r, at, t, "lists too many squares");
    int n = 0;
    // Digits after the fourth are dropped, so a long number cannot overflow: 123456 becomes 1234,
    // still too large for a board and refused as no square.
    for (; i < w.size() && w[i] >= '0' && w[i] <= '9'; ++i) n = n < 1000 ? n * 10 + (w[i] - '0') : n;
    number[count++] = n;
    // Steps over the joiner. A mark is not stepped over, which ends the loop: "22x15x8!" gives 22,
    // 15 and 8.
    if (i < w.size() && w[i] != '!' && w[i] != '?') ++i;
  }
  // Fills move_count, from which game_winner tells whether this side can move.
  list_legal_moves();
  if (game_winner(position.side_to_move, moves.move_count) != NO_WINNER) {
    // A side without a move passes its turn, as the computer's move does;
    // a king race is over with its first king.
    if (moves.move_count != 0 || king_race_winner(position.piece_count) != NO_WINNER)
      return fail_move(r, at, t, "comes after the end of the game");
    // The passed turn counts as a ply too, so that the move numbers in later error lines stay
    // right.
    position.side_to_move = opponent(position.side_to_move);
    ++at.ply;
  }
  switch (pdn_make_move(number, count, true)) {
    case PdnMoveOutcome::MADE:
      // pdn_make_move leaves the side to move alone, so the turn changes here. An unfinished
      // capture below changes neither turn nor ply.
      position.side_to_move = opponent(position.side_to_move);
      ++at.ply;
      return true;
    case PdnMoveOutcome::PARTIAL:
      capture_goes_on = true;
      return true;
    case PdnMoveOutcome::NO_SQUARE: return fail_move(r, at, t, "names a square that is not on this board");
    case PdnMoveOutcome::AMBIGUOUS: return fail_move(r, at, t, "matches several legal captures: write every landing square");
    case PdnMoveOutcome::ILLEGAL: break;
  }
  return fail_move(r, at, t, "is not a legal move");
}

// Reads the tags of game `r.game` into `tags`; `walk` then stands at its
// first token after them, which `first` holds (END when none).
bool read_tags(Reading& r, PdnWalk& walk, PdnTags& tags, PdnToken& first, bool& found) {
  // Judged on the whole text, not on the game asked for: a malformed byte in another game makes
  // these values Latin-1 as well.
  const bool latin1 = !well_formed_utf8(r.text);
  PdnToken t;
  found = false;
  first = PdnToken{};
  while (walk.next(t)) {
    // Tokens of earlier games are passed over unread, so a fault in one of them does not stop this
    // reading.
    if (walk.game() < r.game) continue;
    if (walk.game() > r.game) return true;
    found = true;
    // This may be a BAD token; read_moves gets it through `first` and reports it.
    if (t.kind != PdnTokenKind::TAG) {
      first = t;
      return true;
    }
    char value[PDN_TAG_VALUE_BYTES];
    size_t length = 0;
    if (!pdn_tag_name_ok(t.name)) return r.fail_at(t, "a tag name longer than 31 bytes");
    // Needed because PdnTags::set would quietly replace the earlier value.
    if (tags.find(t.name)) return r.fail_at(t, "a tag given twice");
    if (!tag_value(t.value, latin1, value, length)) return r.fail_at(t, "a tag value longer than 255 bytes");
    if (tags.count == PDN_MAX_TAGS) return r.fail_at(t, "more than 32 tags");
    tags.set(t.name, std::string_view(value, length));
  }
  return true;
}

bool read_moves(Reading& r, PdnWalk& walk, PdnToken t, PdnResult& result) {
  MovePlace at;
  // Taken from the position, so the start must have been set before.
  at.first = position.side_to_move;
  bool capture_goes_on = false;
  // The first token has already been read by read_tags. Later ones are fetched before the game
  // number is tested, so the loop stops at the first token of the next game.
  for (bool more = t.kind != PdnTokenKind::END; more && walk.game() == r.game; more = walk.next(t)) {
    switch (t.kind) {
      case PdnTokenKind::MOVE:
        if (!read_move(r, at, t, capture_goes_on)) return false;
        break;
      // A result in the move text replaces the one from the Result tag, which otherwise stands.
      case PdnTokenKind::RESULT: result = t.result; return true;
      case PdnTokenKind::BAD: return r.fail_at(t, t.why);
      default: break;
    }
  }
  return true;
}

} // namespace

int pdn_count_games(std::string_view text) {
  if (text.size() > PDN_MAX_BYTES) return 0;
  PdnWalk walk(text);
  PdnToken t;
  // The walk numbers games from 1, so its number at the end is the count, 0 for a text without
  // tokens.
  while (walk.next(t)) {}
  return walk.game();
}

bool pdn_read_game(std::string_view text, int number, PdnTags& tags_out, PdnResult& result, PdnError& error) {
  Reading r{text, number, error};
  if (text.size() > PDN_MAX_BYTES)
    return r.fail("", "the text is %zu bytes, more than the %zu read", text.size(), PDN_MAX_BYTES);
  // Filled apart from the caller's `tags_out`, which therefore stays as it was on a refusal.
  static PdnTags tags;
  tags = PdnTags{};
  PdnWalk walk(text);
  PdnToken first;
  bool found = false;
  if (!read_tags(r, walk, tags, first, found)) return false;
  if (!found || number < 1) return r.fail("", "no such game: the text holds %d", pdn_count_games(text));
  VariantSettings v;
  PdnResult tagged = PdnResult::UNKNOWN;
  // Everything that the tags alone can get wrong is refused before the current game is touched;
  // from the snapshot on, each failure must put it back.
  if (!read_variant(r, tags, v) || !read_result_tag(r, tags, tagged)) return false;
  take_snapshot();
  variant = v;
  if (!set_start(r, tags)) {
    put_snapshot_back();
    return false;
  }
  // The piece sets must match the new board before the first move, because the move lists are made
  // from them.
  count_pieces();
  // `tagged` goes in holding the Result tag's value and comes out as the final result.
  if (!read_moves(r, walk, first, tagged)) {
    put_snapshot_back();
    return false;
  }
  count_pieces();
  tags_out = tags;
  result = tagged;
  return true;
}
