// Game files of the faces that have a file system: the kept game
// (FOLDER/last-game.pdn) and the games a user saves and opens. What a game
// file holds is the program's business; these only move its bytes.
#pragma once

#include <cstddef>
#include <string>

namespace pc {

inline constexpr const char* KEPT_GAME_FILE = "last-game.pdn";
// A kept file that could not be read is moved aside to this name, never
// deleted.
inline constexpr const char* BAD_KEPT_GAME_SUFFIX = ".bad";
// Far beyond any game; the program refuses what it cannot read anyway.
inline constexpr size_t MOST_GAME_FILE_BYTES = 16u << 20;

// Reads the whole file; false with one line in `why` (a missing file too,
// then `missing` is set).
bool read_game_file(const std::string& path, std::string& text, std::string& why, bool* missing = nullptr);

// Writes the file whole or not at all, making its folder first; false with
// one line in `why`.
bool write_game_file(const std::string& path, const std::string& text, std::string& why);

// Moves a kept file that could not be read to PATH.bad; false with one line
// in `why`.
bool move_game_file_aside(const std::string& path, std::string& why);

// FOLDER/zorbelmantiko-YYYY-MM-DD-HH-MM-SS.EXTENSION (".pdn", ".png"), with
// a number added when that name is taken.
std::string stamped_file_name(const std::string& folder, const std::string& extension);

} // namespace pc
