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

// Stops the program (MOVE_LIST_OVERFLOW): a nested list would run past its
// region.
[[noreturn]] void stop_on_list_overflow();

// A nested list for as long as the guard lives: the starts of the move
// arrays (and of the capture values with WITH_VALUES) move past the parent's
// `parent_count` entries, and leaving puts them and the parent's count back.
// Stops the program before a list could run past its region.
template <bool WITH_VALUES = false>
class NestedList {
 public:
  [[gnu::always_inline]] explicit NestedList(int16_t parent_count = moves.move_count)
      : count_(parent_count), base_(moves.move_base), from_(moves.move_from), step_(moves.move_step),
        order_(moves.move_order) {
    // A list uses entries 1 to MAX_LIST_LENGTH past its base.
    if (base_ + count_ + MAX_LIST_LENGTH + 1 > MOVE_REGION_SIZE) stop_on_list_overflow();
    if constexpr (WITH_VALUES) {
      capture_base_ = moves.capture_base;
      value_ = moves.capture_value;
      if (capture_base_ + count_ + MAX_LIST_LENGTH + 1 > CAPTURE_REGION_SIZE) stop_on_list_overflow();
    }
    open();
  }
  [[gnu::always_inline]] ~NestedList() { close(); }
  NestedList(const NestedList&) = delete;
  NestedList& operator=(const NestedList&) = delete;

  // The parent's list stands again while `f` runs (a report that reads it).
  template <class F>
  [[gnu::always_inline]] void with_parent(F&& f) {
    close();
    f();
    open();
  }

 private:
  [[gnu::always_inline]] void open() {
    MoveList& m = moves;
    m.move_base = base_ + count_;
    m.move_from = from_ + count_;
    m.move_step = step_ + count_;
    m.move_order = order_ + count_;
    if constexpr (WITH_VALUES) {
      m.capture_base = capture_base_ + count_;
      m.capture_value = value_ + count_;
    }
  }
  [[gnu::always_inline]] void close() {
    MoveList& m = moves;
    m.move_base = base_;
    m.move_from = from_;
    m.move_step = step_;
    m.move_order = order_;
    if constexpr (WITH_VALUES) {
      m.capture_base = capture_base_;
      m.capture_value = value_;
    }
    m.move_count = count_;
  }

  const int16_t count_;
  const int32_t base_;
  int16_t* const from_;
  int16_t* const step_;
  int16_t* const order_;
  int32_t capture_base_ = 0;
  int16_t* value_ = nullptr;
};
