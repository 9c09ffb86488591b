/*
 * Turns the running game and its settings into PDN text for the platform layer, and back again.
 * Resuming reads the same text twice: take_game_to_resume checks it before the display kind is
 * chosen, and bring_back_game reads it again in the set-up of the game and applies the settings.
 * keep_current_game goes the other way and hands a game over only when its fingerprint has
 * changed. Both directions share one static tag table, so its contents last only until the next
 * read or write.
 */
#include "game/kept_game.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "board/game_record.h"
#include "board/game_session.h"
#include "board/geometry.h"
#include "board/pdn.h"
#include "board/position_text.h"
#include "board/variant.h"
#include "display/devices.h"
#include "display/video.h"
#include "engine/engine_settings.h"
#include "engine/iterative_deepening.h"
#include "platform/pc.h"

KeptGameState kept_game;

namespace {

// A whole record of single steps with every tag fits many times over.
constexpr size_t KEPT_TEXT_BYTES = 64 * 1024;
// The text handed over and the tags read or written, in fixed tables.
struct KeptText {
  char text[KEPT_TEXT_BYTES];
  PdnTags tags;
};
KeptText kept;

// The settings' tags. The display kind and the level are read alone; the
// command loop's switches each have two values, written as they are.
constexpr const char* DISPLAY_TAG = "ZorbDisplay";
constexpr const char* LEVEL_TAG = "ZorbLevel";
constexpr const char* TIME_TAG = "ZorbTime";
constexpr const char* REPLY_TAG = "ZorbReply";        // the computer has still to answer
constexpr const char* CURSOR_TAG = "ZorbCursorAt";    // the board cursor's column and row
constexpr const char* POSITION_TAG = "ZorbPosition";  // the position reached, once the record is full
constexpr const char* DISPLAY_NAMES[3] = {"CGA", "EGA", "VGA"};
constexpr int32_t MOST_TIME_PER_MOVE = 10;  // as far as "+" goes

// value points at the live variable, so one table serves the checking, the restoring, the writing
// and the fingerprint. A switch added to it is covered by all four.
struct Switch {
  const char* tag;
  int16_t* value;
  int16_t off, on;
};
const Switch SWITCHES[] = {
    {"ZorbColours", &display.alt_colours, 0, 16},
    {"ZorbTurned", &session.board_inverted, 0, 1},
    {"ZorbCursor", &session.flashing_cursor, 0, 1},
    {"ZorbBestLine", &time_control.best_line_on, 0, 1},
    {"ZorbSound", &devices.sound_enabled, 0, 1},
    {"ZorbTwoPlayer", &session.two_player, 0, 1},
};

// Plain decimal from low to high.
bool read_number(const char* text, int32_t low, int32_t high, int32_t& out) {
  // A digit must come first, which rules out the signs and blanks that strtol would accept. At
  // most six characters keep the value within a long. A null text, as for a tag that is absent, is
  // refused as well, and a refusal leaves out unchanged.
  if (!text || *text < '0' || *text > '9' || std::strlen(text) > 6) return false;
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  // "12x" stops strtol at the x, so it is refused and not read as 12.
  if (*end != '\0' || v < low || v > high) return false;
  out = int32_t(v);
  return true;
}

void set_number(PdnTags& tags, const char* tag, int32_t value) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%d", int(value));
  tags.set(tag, digits);
}

// FNV-1a over the four bytes of the value, lowest byte first, so the hash does not depend on the
// byte order of the machine.
uint32_t mix(uint32_t hash, int32_t value) {
  for (int i = 0; i < 4; ++i) hash = (hash ^ uint8_t(value >> (8 * i))) * 16777619u;
  return hash;
}

// Everything the kept text is made of, so that an unchanged game is not
// written again.
uint32_t game_fingerprint(int16_t game_end, int16_t reply_pending) {
  const GameRecord& r = record;
  uint32_t h = 2166136261u;
  for (int32_t v : {int32_t(variant.width), int32_t(variant.height), int32_t(variant.corner),
                    int32_t(variant.men_per_side), int32_t(variant.game_type), int32_t(r.standard_start),
                    int32_t(r.start_side), int32_t(r.record_length), int32_t(display.video_mode),
                    int32_t(engine_settings.iq_level), engine_settings.time_per_move, int32_t(game_end),
                    int32_t(reply_pending), int32_t(position.side_to_move), int32_t(session.cursor_x),
                    int32_t(session.cursor_y)})
    h = mix(h, v);
  for (const Switch& s : SWITCHES) h = mix(h, *s.value);
  for (int16_t i = 1; i <= r.record_length; ++i) h = mix(h, r.game_record[i]);
  // From the standard start the moves mixed in above settle the position, so squares matter only
  // for a start that was set up or for a full record.
  const bool whole_board = r.standard_start == 0 || r.record_length >= MAX_RECORD;
  if (whole_board)
    for (int i = 0; i <= geometry.last_square; ++i) h = mix(h, r.standard_start == 0 ? r.start_position[i] : 0);
  // A full record stays the same length when play goes on, so only the board tells the later
  // positions apart.
  if (r.record_length >= MAX_RECORD)
    for (int i = 0; i <= geometry.last_square; ++i) h = mix(h, position.board[i]);
  return h;
}

// "C,R": a column and a row of the board.
bool read_square(const char* text, int16_t& column, int16_t& row) {
  char first[8] = {};
  const char* comma = text ? std::strchr(text, ',') : nullptr;
  // At most seven characters may stand before the comma; the eighth byte of the zero-filled buffer
  // then ends the copy.
  if (!comma || comma - text >= int(sizeof first)) return false;
  std::memcpy(first, text, size_t(comma - text));
  int32_t c = 0, r = 0;
  // The limits are those of the current variant, so the game must have been read first. Both
  // numbers must pass before either is stored: "3,9" on a board 8 rows high changes neither column
  // nor row.
  if (!read_number(first, 1, variant.width, c) || !read_number(comma + 1, 1, variant.height, r)) return false;
  column = int16_t(c);
  row = int16_t(r);
  return true;
}

// The settings' tags are checked before anything of them is used.
bool settings_read(const PdnTags& tags, int number, PdnError& error) {
  int32_t n = 0;
  const auto bad = [&](const char* tag) {
    std::snprintf(error.line, sizeof error.line, "game %d: a bad value of the tag %s", number, tag);
    return false;
  };
  // An absent tag is no error, since its setting then keeps the present value. The ranges here
  // must agree with those in bring_back_game, which skips a value out of range without a message.
  if (const char* v = tags.find(LEVEL_TAG); v && !read_number(v, 0, 32767, n)) return bad(LEVEL_TAG);
  if (const char* v = tags.find(TIME_TAG); v && !read_number(v, 0, MOST_TIME_PER_MOVE, n)) return bad(TIME_TAG);
  if (const char* v = tags.find(REPLY_TAG); v && !read_number(v, 0, 1, n)) return bad(REPLY_TAG);
  int16_t column = 0, row = 0;
  if (const char* v = tags.find(CURSOR_TAG); v && !read_square(v, column, row)) return bad(CURSOR_TAG);
  // For a switch of 0 or 16 the range alone would let 5 through, so the value must also equal off
  // or on.
  for (const Switch& s : SWITCHES)
    if (const char* v = tags.find(s.tag); v && !(read_number(v, 0, s.on, n) && (n == s.off || n == s.on)))
      return bad(s.tag);
  if (const char* v = tags.find(DISPLAY_TAG)) {
    int kind = 0;
    while (kind < 3 && std::strcmp(v, DISPLAY_NAMES[kind]) != 0) ++kind;
    if (kind == 3) return bad(DISPLAY_TAG);
    // The index in DISPLAY_NAMES serves as the video mode: "VGA" gives 2, which start_program puts
    // in display.video_mode. Without the tag the field keeps its -1 and the user is asked.
    kept_game.display_kind = int16_t(kind);
  }
  return true;
}

// The game's last position, with the one the record could no longer follow.
bool read_game(PdnTags& tags, PdnError& error) {
  const char* text = nullptr;
  size_t size = 0;
  int number = 1;
  if (!pc::game_to_resume(text, size, number)) return false;
  PdnResult result = PdnResult::UNKNOWN;
  if (!pdn_read_game(std::string_view(text, size), number, tags, result, error)) return false;
  // This check has to follow pdn_read_game, which fills the tags and sets the variant whose number
  // of men is passed here.
  if (const char* reached = tags.find(POSITION_TAG)) {
    if (read_position(reached, variant.men_per_side).fault != PositionFault::NONE) {
      std::snprintf(error.line, sizeof error.line, "game %d: a bad position in the tag %s", number, POSITION_TAG);
      return false;
    }
  }
  return true;
}

} // namespace

bool take_game_to_resume() {
  const char* text = nullptr;
  size_t size = 0;
  int number = 1;
  // Asked here as well as in read_game, to tell no game at all from one that does not read: only
  // the second is reported as refused. The number is also needed for the messages of
  // settings_read.
  if (!pc::game_to_resume(text, size, number)) return false;
  PdnTags& tags = kept.tags;
  PdnError error;
  // The variant may already be that of the kept game when a later tag turns out bad, so the old
  // one is saved to be put back.
  const VariantSettings before = variant;
  if (!read_game(tags, error) || !settings_read(tags, number, error)) {
    variant = before;
    kept_game.display_kind = -1;
    pc::resume_refused(error.line);
    return false;
  }
  // From here on main_flow passes over the selection screen, until bring_back_game clears the
  // flag.
  kept_game.resuming = 1;
  return true;
}

void bring_back_game() {
  PdnTags& tags = kept.tags;
  PdnError error;
  // Cleared before the read, so that a failure does not make main_flow skip the selection screen
  // for the next game too.
  kept_game.resuming = 0;
  if (!read_game(tags, error)) {
    pc::resume_taken();
    return;
  }
  int32_t n = 0;
  if (read_number(tags.find(LEVEL_TAG), 0, 32767, n)) engine_settings.iq_level = int16_t(n);
  if (read_number(tags.find(TIME_TAG), 0, MOST_TIME_PER_MOVE, n)) engine_settings.time_per_move = n;
  // settings_read has already refused values between off and on, so the range is enough here. An
  // absent tag leaves its switch alone.
  for (const Switch& s : SWITCHES)
    if (read_number(tags.find(s.tag), 0, s.on, n)) *s.value = int16_t(n);
  // n may still hold the 1 of a switch read above, so it counts only when the reply tag itself was
  // read.
  kept_game.reply_pending = int16_t(read_number(tags.find(REPLY_TAG), 0, 1, n) && n == 1);
  read_square(tags.find(CURSOR_TAG), session.cursor_x, session.cursor_y);
  pc::resume_taken();
}

void keep_current_game(int16_t game_end, int16_t reply_pending) {
  if (!pc::games_kept()) return;
  // A game not begun loses nothing; a kept one from before stays.
  if (kept_game.handed_over == 0 && record.record_length == 0 && record.standard_start == 1) return;
  const uint32_t fingerprint = game_fingerprint(game_end, reply_pending);
  // The stored fingerprint means something only after a first hand-over; before that it is just
  // the initial 0.
  if (kept_game.handed_over == 1 && fingerprint == kept_game.fingerprint) return;
  PdnTags& tags = kept.tags;
  // Drops what an earlier read or write left, such as a reply tag that no longer holds.
  tags = PdnTags{};
  tags.set(DISPLAY_TAG, DISPLAY_NAMES[display.video_mode % 3]);
  set_number(tags, LEVEL_TAG, engine_settings.iq_level);
  set_number(tags, TIME_TAG, engine_settings.time_per_move);
  for (const Switch& s : SWITCHES) set_number(tags, s.tag, *s.value);
  // Written only when an answer is due; bring_back_game takes an absent tag as 0.
  if (reply_pending == 1) tags.set(REPLY_TAG, "1");
  char square[16];
  std::snprintf(square, sizeof square, "%d,%d", int(session.cursor_x), int(session.cursor_y));
  tags.set(CURSOR_TAG, square);
  // Moves beyond a full record are not in its list, so the position reached travels in a tag of
  // its own.
  if (record.record_length >= MAX_RECORD) {
    char reached[PDN_TAG_VALUE_BYTES];
    if (write_position(position.board, position.side_to_move, reached, sizeof reached) > 0)
      tags.set(POSITION_TAG, reached);
  }
  const PdnResult result = game_end == 2 ? PdnResult::WHITE_WINS
                           : game_end == 1 ? PdnResult::BLACK_WINS
                                           : PdnResult::UNKNOWN;
  const size_t size = pdn_write_game(kept.text, sizeof kept.text, tags, result);
  // The fingerprint is stored only after a successful write, so a game that could not be written
  // is tried again at the next call.
  if (size == 0) return;
  kept_game.fingerprint = fingerprint;
  kept_game.handed_over = 1;
  pc::keep_game(kept.text, size);
}
