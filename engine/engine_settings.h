// The settings that steer the search. Only time_per_move and iq_level change
// while the program runs (the "+" and "-" commands and the deepening loop).
#pragma once

#include <cstdint>

struct EngineSettings {
  int16_t short_look_ahead = 30;   // short look-ahead only while this + effort < iq_level
  int16_t killer_mode = 1;         // order the ply's killer first
  int16_t deep_scan = 1;           // later root moves searched with less effort
  int16_t varied_play = 1;         // exactly 1: a random 0 or 1 per root move
  int16_t book_mode = 1;           // consult the opening book first
  int16_t endgame_rules = 1;       // king endings against a lone piece
  int16_t best_line_depth = 15;    // plies of the best line kept and drawn, at most 15
  int16_t double_generation = 0;   // generate every node's moves twice
  int16_t hash_depth = 4;          // plies in the path table, 0 to 6
  int16_t test_search = 0;         // deepen in steps of 20 up to this IQ instead of by time
  int16_t iq_level = 20;           // working depth limit in effort units
  int32_t time_per_move = 4;       // seconds per move; 0 is the easy mode
};

extern EngineSettings engine_settings;
