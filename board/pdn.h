// Games in the portable draughts notation (PDN): tag pairs, then the move
// text. One reader and one writer for the whole program and its tools.
//
// The rules work on the one current game (variant, geometry, position,
// record), so the reader leaves the game it read there, and the writer
// writes the one that is there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// A file larger than this is refused before it is read.
inline constexpr size_t PDN_MAX_BYTES = 4 * 1024 * 1024;
inline constexpr int PDN_MAX_TAGS = 32;
inline constexpr int PDN_TAG_NAME_BYTES = 32;    // with the closing zero
inline constexpr int PDN_TAG_VALUE_BYTES = 256;  // with the closing zero
inline constexpr int PDN_ERROR_BYTES = 200;

enum class PdnResult : int16_t { UNKNOWN, WHITE_WINS, BLACK_WINS, DRAW };  // *, 1-0, 0-1, 1/2-1/2

struct PdnTag {
  char name[PDN_TAG_NAME_BYTES] = {};
  char value[PDN_TAG_VALUE_BYTES] = {};
};

// The tag pairs of one game, in file order. Fixed size: the game keeps its
// settings in these without allocating.
struct PdnTags {
  PdnTag tag[PDN_MAX_TAGS];
  int16_t count = 0;
  // The value of the tag `name`, or nullptr.
  const char* find(std::string_view name) const;
  // Adds or replaces a tag; false when it does not fit.
  bool set(std::string_view name, std::string_view value);
};

// One line saying what was wrong and where ("game 2, move 14: ...").
struct PdnError {
  char line[PDN_ERROR_BYTES] = {};
};

// The number of games in `text`.
int pdn_count_games(std::string_view text);

// Reads game `number` (from 1) of `text`: on success the variant, geometry,
// position and record (its start and every step) are the game's after its
// last move; `tags` holds every tag pair and `result` the game's result. On
// failure nothing of the current game has changed and `error` says why.
bool pdn_read_game(std::string_view text, int number, PdnTags& tags, PdnResult& result, PdnError& error);

// Writes the current game as PDN into `out`: the tags that the variant and
// the record's start need, then `extra` (tags of the caller's own), then
// every step of the record with `result`. Returns the bytes written, or 0
// when they do not fit in `capacity`.
size_t pdn_write_game(char* out, size_t capacity, const PdnTags& extra, PdnResult result);
