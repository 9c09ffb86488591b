// What the tool's engine commands share: a fresh machine with its far block,
// the engine's initial settings with the command's overrides, the generator
// at its first state, and one search as the computer's move runs it.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct SearchResult {
  bool has_move = false;
  int from = 0, to = 0;  // square numbers of the variant
  int score = 0;
  uint32_t positions = 0;
  int max_ply = 0;
  int iq = 0;
};

// Resets the machine (script or real clock), attaches the path table to a
// new far block, restores the initial engine settings and applies the
// overrides (names checked beforehand by setting_in_range).
void start_engine_run(bool script_clock, const std::vector<std::pair<std::string, int>>& overrides);
bool is_setting(const std::string& name);
// Empty when `name` may be set to `value`, else the reason.
std::string setting_in_range(const std::string& name, int value);
// One search of the current position, as the computer's move runs it, without
// the book: time per move `seconds`, IQ level `iq`.
SearchResult search_position(int iq, int seconds);
std::string result_line(const SearchResult& r);
