// Game files (PDN) in the engine tool: a game as the position to work on,
// the check of a whole file, the analysis of a game, and the games that
// play keeps.
//   --pdn FILE [--game N]             the position after game N's last move
//   pdn FILE                          one line a game; exit 2 at the first bad one
//   analyse FILE [--game N] [--iq N | --time S]
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// A move whose score falls by more than this against the engine's choice
// is marked "?" by analyse: about half a man (the material table counts a
// man 74 to 118).
inline constexpr int BLUNDER_MARGIN = 50;

// Reads game `game` (from 1) of the file at `path` as the current game: its
// variant, its record, the position after its last move. False with one
// line in `error`.
bool load_pdn_game(const std::string& path, int game, std::string& error);

int run_pdn_check(const std::string& path, std::FILE* out, std::FILE* err);

struct AnalyseOptions {
  int game = 1;
  int iq = 20;
  int time = 0;  // seconds per move; 0: the level alone ends each search
};
int run_analyse(const std::string& path, const AnalyseOptions& options, std::FILE* out, std::FILE* err);

// Appends the current game to the file at `path` (a blank line before it
// when the file holds text already) with the result that check_game_end's
// value `game_end` gives. False with one line in `error`.
bool append_pdn_game(const std::string& path, int16_t game_end, std::string& error);
