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

// Tags of the program's own, for what PDN cannot say: the men per side when
// they are not the board's usual number, and the game type when it is not
// normal ("kamikazi" or "kingrace"). A variant other than the 8 x 8 normal
// game with its 12 men is written with PDN's extended GameType,
// "22,W,WIDTH,HEIGHT,N2,INVERT", INVERT 1 for the colour of squares that the
// 8 x 8 game is played on (corner 1), 0 for the other one.
inline constexpr const char* PDN_TAG_MEN = "ZorbMen";
inline constexpr const char* PDN_TAG_TYPE = "ZorbType";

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

// The result as the move text writes it: "1-0", "0-1", "1/2-1/2" or "*".
const char* pdn_result_text(PdnResult result);
// The result that check_game_end's value (0, 1 Black won, 2 White won) gives.
PdnResult pdn_result_of(int16_t game_end);
// A tag name PDN allows: letters, digits and '_', shorter than
// PDN_TAG_NAME_BYTES. PdnTags::set also refuses a value with a control byte
// or a line break, which no tag pair can hold.
bool pdn_tag_name_ok(std::string_view name);

// Writes the current game as PDN into `out`: the tags that the variant and
// the record's start need, then `extra` (tags of the caller's own), then
// every step of the record with `result`. Returns the bytes written, or 0
// when they do not fit in `capacity`.
// Tags in `extra` that the writer writes itself (GameType, FEN, SetUp,
// Result and the program's own above) are left out. The text ends with a
// line break and, when there is room, a closing zero that is not counted.
// The writer reads the current game and changes nothing of it.
size_t pdn_write_game(char* out, size_t capacity, const PdnTags& extra, PdnResult result);

// A comment after a move, and a mark such as "?" on it.
inline constexpr int PDN_NOTE_BYTES = 160;
struct PdnNote {
  char mark[3] = {};
  char comment[PDN_NOTE_BYTES] = {};  // without braces; a '}' in it is left out
};
// Fills `note` for move `move` of the game (from 1, each side's moves
// counted, a capture of several pieces one move); false for none.
using PdnNoteSource = bool (*)(int move, PdnNote& note, void* context);

// pdn_write_game with a note after each move from `notes`.
size_t pdn_write_game_noted(char* out, size_t capacity, const PdnTags& extra, PdnResult result, PdnNoteSource notes,
                            void* context);

// The moves of the current record as the writer numbers them (each side's
// moves counted, a capture of several pieces one move).
int pdn_move_count();
