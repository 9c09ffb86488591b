// The search's working state: window, effort, flags, counters, the per-ply
// frames, the killer moves, the best scores and the best line. The ply
// counter itself is moves.ply, which the capture walk continues.
#pragma once

#include <cstdint>

#include "board/move_list.h"
#include "board/position.h"

inline constexpr int16_t MAX_PLY = 60;          // deepest ply a move may reach
// The search's plies and the capture walk's levels count on one counter, and
// each has a list of its own in the move regions: a node at the deepest ply
// still leaves the walk levels for its captures.
static_assert(MAX_PLY < MAX_WALK_LEVEL && MAX_WALK_LEVEL < MAX_LEVELS);
// The killers, and the best scores beside them, of every ply a node can
// search its moves at, with room to spare; all are cleared before a search.
inline constexpr int16_t KILLER_PLIES = MAX_PLY + 5;
static_assert(KILLER_PLIES >= MAX_PLY);
inline constexpr int16_t WIN_SCORE = 32000;     // a win at ply p scores 32000 - p
inline constexpr int16_t OPEN_WINDOW = 32767;
inline constexpr int BEST_LINE_SIZE = 16;       // rows and columns of best_line
inline constexpr int16_t IQ_CEILING = 20000;    // see iterative_deepening
inline constexpr uint32_t CLOCK_CHECK_INTERVAL = 4096;
inline constexpr uint32_t HOST_TURN_INTERVAL = 512;

// What the rest of the engine reads of a ply: the length of the node's list
// as the search began its moves, and the move under way. The rest of what
// a node restores after each move travels with the search's calls.
struct PlyFrame {
  int16_t move_count;
  int16_t index;           // the move's index in the node's list
  uint8_t path_key;        // move_key of the move made at this ply (plies up to hash_depth)
};

// Abort states.
inline constexpr int16_t SEARCHING = 0;
inline constexpr int16_t ABORT_BY_USER = 1;   // ESC: no move is played
inline constexpr int16_t ABORT_BY_TIME = 2;   // time or CTRL-F: the best so far is played

struct SearchState {
  int16_t effort = 0;
  int16_t alpha = -OPEN_WINDOW, beta = OPEN_WINDOW;
  int16_t cut_floor = 1;
  int16_t shallow_mode = 0;
  int16_t first_move_extension = 0;
  int16_t abort_state = SEARCHING;
  int16_t eval_score = 0;
  int16_t positional_score = 0;
  uint32_t positions_evaluated = 0;
  uint16_t max_ply_reached = 0;
  // Nodes scored by evaluate because a further ply or capture walk could
  // have run past the shared ply counter's limits.
  uint32_t depth_guard_leaves = 0;
  // The hard time limit inside the tree: set once an iteration has left a
  // move to fall back on; the clock is read every CLOCK_CHECK_INTERVAL nodes.
  int16_t clock_armed = 0;
  uint32_t next_clock_check = 0;
  // A single-threaded host's turn is offered every HOST_TURN_INTERVAL nodes.
  uint32_t host_turn_offered = 0;
  const char* fatal_message = nullptr;  // the last fatal stop's text, for tools
  PlyFrame frame[MAX_PLY + 2] = {};
  int16_t best_score[KILLER_PLIES + 1] = {};
  int16_t killer_from[KILLER_PLIES + 1] = {};
  int16_t killer_step[KILLER_PLIES + 1] = {};
  // Row p: the best continuation from ply p in columns p, p + 1, ...; a move
  // is to-square x 256 + from-square, 0 ends a row.
  uint16_t best_line[BEST_LINE_SIZE][BEST_LINE_SIZE] = {};
};

extern SearchState search;

// Writes the message at the text position and ends the program (status 0).
[[noreturn]] void engine_fatal_stop(const char* message);
