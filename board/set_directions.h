// The rules of one scan on the piece sets, shared by the move generator and
// the move counts: the sets of one side, and per direction the pieces that
// may step or jump that way. Internal to board/.
#pragma once

#include <cstdint>
#include <type_traits>

#include "board/piece_sets.h"
#include "board/position.h"

// The side's pieces, the enemy's, and the empty squares, from the sets.
struct SideSets {
  uint64_t men, kings, enemy_men, enemy_all, empty;
};

template <Side SIDE>
[[gnu::always_inline]] inline SideSets side_sets() {
  constexpr Side ENEMY = opponent(SIDE);
  const PieceSets& p = piece_sets;
  SideSets s;
  s.men = p.by_code[SIDE];
  s.kings = p.by_code[SIDE | KING_BIT];
  s.enemy_men = p.by_code[ENEMY];
  s.enemy_all = s.enemy_men | p.by_code[ENEMY | KING_BIT];
  s.empty = p.playable & ~(s.men | s.kings | s.enemy_all);
  return s;
}

// The four directions of a piece of SIDE in its order: forward pair first,
// lower column before higher column, then the backward pair (kings only).
// For Black forward is toward row 1. `from_landing` gives the squares from
// which one step in direction K lands in `set`.
template <Side SIDE, int K>
[[gnu::always_inline]] inline uint64_t from_landing(uint64_t set, int near, int far) {
  // far is always near + 1.
  constexpr bool lower = (SIDE == BLACK) == (K < 2);
  constexpr bool lower_column = K % 2 == 0;
  if (lower) return set << (lower_column ? far : near);
  return set >> (lower_column ? near : far);
}

struct DirectionSets {
  uint64_t set[4];  // per direction, in the piece's order
  uint64_t all() const { return set[0] | set[1] | set[2] | set[3]; }
};

// The board's two shifts: NEAR and NEAR + 1 when the near shift is known at
// compile time, else (NEAR 0) the current layout's.
struct Shifts {
  int near, far;
};
template <int NEAR>
[[gnu::always_inline]] inline Shifts board_shifts() {
  if (NEAR) return {NEAR, NEAR + 1};
  return {piece_sets.near_shift, piece_sets.far_shift};
}

// The pieces that may jump in each direction: men forward over men, kings
// every way over any piece, onto an empty square.
template <Side SIDE, bool KINGS>
[[gnu::always_inline]] inline DirectionSets jump_sources(const SideSets& s, int near, int far) {
  DirectionSets d;
  d.set[2] = d.set[3] = 0;
  auto one = [&]<int K>(std::integral_constant<int, K>) {
    const uint64_t over = from_landing<SIDE, K>(s.empty, near, far);
    const uint64_t by_men = K < 2 ? s.men & from_landing<SIDE, K>(s.enemy_men & over, near, far) : 0;
    d.set[K] = by_men;
    if (KINGS) d.set[K] |= s.kings & from_landing<SIDE, K>(s.enemy_all & over, near, far);
  };
  one(std::integral_constant<int, 0>{});
  one(std::integral_constant<int, 1>{});
  if (KINGS) {
    one(std::integral_constant<int, 2>{});
    one(std::integral_constant<int, 3>{});
  }
  return d;
}

template <Side SIDE, bool KINGS>
[[gnu::always_inline]] inline DirectionSets step_sources(const SideSets& s, int near, int far) {
  const uint64_t all = s.men | s.kings;
  DirectionSets d;
  d.set[0] = all & from_landing<SIDE, 0>(s.empty, near, far);
  d.set[1] = all & from_landing<SIDE, 1>(s.empty, near, far);
  d.set[2] = KINGS ? s.kings & from_landing<SIDE, 2>(s.empty, near, far) : 0;
  d.set[3] = KINGS ? s.kings & from_landing<SIDE, 3>(s.empty, near, far) : 0;
  return d;
}

// The squares reached from `set` by one step in direction K.
template <Side SIDE, int K>
[[gnu::always_inline]] inline uint64_t to_landing(uint64_t set, int near, int far) {
  constexpr bool lower = (SIDE == BLACK) == (K < 2);
  constexpr bool lower_column = K % 2 == 0;
  if (lower) return set >> (lower_column ? far : near);
  return set << (lower_column ? near : far);
}
