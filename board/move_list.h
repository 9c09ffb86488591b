// The move lists: three parallel word arrays of moves, stacked in fixed
// regions. The list of the real position starts at the beginning of each
// region; a nested list (a search ply, a level of the capture walk) starts
// right after the entries of the list it was made from.
#pragma once

#include <cstdint>

#include "board/position.h"

// One piece lists at most one entry per direction.
inline constexpr int MAX_LIST_LENGTH = 4 * MAX_PLAYABLE;
// The search's plies and the capture walk's levels share one counter (ply),
// which the walk may take no higher than this; deeper stops the program.
inline constexpr int16_t MAX_WALK_LEVEL = 67;
// A list for each level 0 to MAX_WALK_LEVEL stands on the stack above the
// real position's list; one more of headroom.
inline constexpr int MAX_LEVELS = MAX_WALK_LEVEL + 1;
inline constexpr int MOVE_REGION_SIZE = (MAX_LEVELS + 2) * MAX_LIST_LENGTH;
// The capture walk's values start at the region's beginning for each walk,
// so they need no more room than the lists.
inline constexpr int CAPTURE_REGION_SIZE = MOVE_REGION_SIZE;

struct MoveList {
  // Current list starts; entries 1 to move_count (entry 0 is not used).
  int16_t* move_from = nullptr;
  int16_t* move_step = nullptr;   // a direction offset, or a jump offset for a capture
  int16_t* move_order = nullptr;  // the search's ordering value, written as 0
  int16_t* capture_value = nullptr;
  int16_t move_count = 0;
  int16_t capture_found = 0;      // the list holds captures; set beforehand: captures only
  int16_t ply = 0;                // depth counter of the search, continued by the capture walk
  int32_t move_base = 0;          // offsets of the current starts in their regions
  int32_t capture_base = 0;
};

extern MoveList moves;

// Puts the move arrays and the capture values at the starts of their regions.
void reset_move_lists();
// The lists as at power-on: empty regions, the starts at their beginnings.
void clear_move_lists();
// Puts the capture values alone at the start of their region.
void reset_capture_values();

// Moves the starts of the move arrays (and of the capture values when
// `with_values`) past the current list; returns the parent's count, which
// close_nested_list takes back. Stops the program (MOVE_LIST_OVERFLOW)
// before a list could run past its region.
[[noreturn]] void stop_on_list_overflow();

inline int16_t open_nested_list(bool with_values) {
  MoveList& m = moves;
  const int16_t count = m.move_count;
  // A list uses entries 1 to MAX_LIST_LENGTH past its base.
  if (m.move_base + count + MAX_LIST_LENGTH + 1 > MOVE_REGION_SIZE) stop_on_list_overflow();
  m.move_base += count;
  m.move_from += count;
  m.move_step += count;
  m.move_order += count;
  if (with_values) {
    if (m.capture_base + count + MAX_LIST_LENGTH + 1 > CAPTURE_REGION_SIZE) stop_on_list_overflow();
    m.capture_base += count;
    m.capture_value += count;
  }
  return count;
}

inline void close_nested_list(int16_t parent_count, bool with_values) {
  MoveList& m = moves;
  m.move_base -= parent_count;
  m.move_from -= parent_count;
  m.move_step -= parent_count;
  m.move_order -= parent_count;
  if (with_values) {
    m.capture_base -= parent_count;
    m.capture_value -= parent_count;
  }
  m.move_count = parent_count;
}
