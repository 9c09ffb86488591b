#include "board/move_counting.h"

#include "board/capture_walk.h"
#include "board/geometry.h"
#include "board/variant.h"

namespace {

// What stays of a position while one piece of the side makes its move: the
// side's other pieces, the enemy's pieces and the empty squares.
struct Rest {
  uint64_t men, kings, enemy_men, enemy_kings, empty;
};

// Each complete move counts one.
struct CountOne {
  static constexpr bool ONE = true;
  uint64_t operator()(const SideSets&) const { return 1; }
};

// The counts for pieces of SIDE; NEAR is the board's near shift when known
// at compile time, else 0. An End gives the count for the position after a
// complete move, seen from SIDE.
template <Side SIDE, int NEAR>
struct Counter {
  int near, far;
  uint64_t crown_row;  // where SIDE's men are crowned

  Counter() {
    const Shifts shifts = board_shifts<NEAR>();
    near = shifts.near;
    far = shifts.far;
    crown_row = piece_sets.row_set[SIDE == WHITE ? variant.height : 1];
  }

  // The most points that the routes going on from `at` take. The count
  // has no ply of its own, and the walk's depth is bounded by the pieces.
  template <bool MAN>
  int walk(uint64_t at, uint64_t enemy_men, uint64_t enemy_kings, uint64_t empty) const {
    return further_points<SIDE, MAN, NEAR>(at, 0, enemy_men, enemy_kings, empty);
  }

  // The position after the move, the mover standing on `at`.
  static SideSets after(uint64_t at, bool king, const Rest& r) {
    SideSets s;
    s.men = r.men | (king ? 0 : at);
    s.kings = r.kings | (king ? at : 0);
    s.enemy_men = r.enemy_men;
    s.enemy_all = r.enemy_men | r.enemy_kings;
    s.empty = r.empty;
    return s;
  }

  // The complete routes of the piece that has just jumped onto `at`, the
  // taken pieces removed. A jump after which the walk finds no further jump
  // ends its route: a further jump could not land on the square just
  // jumped, the one square the walk's marking and the board differ on.
  template <bool MAN, class End>
  uint64_t routes(uint64_t at, const Rest& r, const End& end) const {
    uint64_t taken_at[4], landing_at[4];
    int n = 0;
    each_direction<MAN ? 2 : 4>([&]<int K>(std::integral_constant<int, K>) {
      const uint64_t taken = to_landing<SIDE, K>(at, near, far) & (MAN ? r.enemy_men : r.enemy_men | r.enemy_kings);
      const uint64_t landing = to_landing<SIDE, K>(taken, near, far) & r.empty;
      if (!landing) return;
      taken_at[n] = taken;
      landing_at[n] = landing;
      ++n;
    });
    if (n == 0) return end(after(at, !MAN, r));
    // The precedence among the piece's jumps; the mover's own points are the
    // same for all of them.
    int value[4] = {0, 0, 0, 0}, further[4] = {1, 1, 1, 1}, best = 0;
    if (n > 1)
      for (int i = 0; i < n; ++i) {
        const uint64_t taken = taken_at[i], landing = landing_at[i];
        further[i] = walk<MAN>(landing, r.enemy_men & ~taken, r.enemy_kings & ~taken, (r.empty | at) & ~landing);
        value[i] = first_jump_points(taken & r.enemy_kings, !MAN) + further[i];
        if (value[i] > best) best = value[i];
      }
    uint64_t total = 0;
    for (int i = 0; i < n; ++i) {
      if (value[i] != best) continue;
      total += End::ONE && further[i] == 0 ? 1 : after_jump<MAN>(at, taken_at[i], landing_at[i], r, end);
    }
    return total;
  }

  // The rule after a jump (jumps_on, board/after_jump.h) on the sets: a man
  // crowned by a jump stops there. Counting here without making the moves
  // keeps perft 8x8 to 11 at 0.24 s, against 0.40 s when two more of these
  // levels go through make_step and jumps_on.
  template <bool MAN, class End>
  uint64_t after_jump(uint64_t at, uint64_t taken, uint64_t landing, const Rest& r, const End& end) const {
    Rest next = r;
    next.enemy_men &= ~taken;
    next.enemy_kings &= ~taken;
    next.empty = (r.empty | at | taken) & ~landing;
    if (MAN && (landing & crown_row)) return end(after(landing, true, next));
    return routes<MAN>(landing, next, end);
  }

  template <bool KINGS, class End>
  uint64_t first_jump(const SideSets& s, uint64_t at, uint64_t taken, uint64_t landing, const End& end) const {
    const Rest r{s.men & ~at, s.kings & ~at, s.enemy_men, s.enemy_all & ~s.enemy_men, s.empty};
    if (KINGS && (at & s.kings)) return after_jump<false>(at, taken, landing, r, end);
    return after_jump<true>(at, taken, landing, r, end);
  }

  // Every complete capture of the side: the first jumps are chosen among all
  // the side's jumps with the points for a king that captures and for a king
  // taken first.
  template <bool KINGS, class End>
  uint64_t captures(const SideSets& s, const DirectionSets& jumps, const End& end) const {
    const uint64_t enemy_kings = s.enemy_all & ~s.enemy_men;
    // Men alone jump forward over men, so every first jump scores the same
    // and none can go on over the piece it took or land where it started: a
    // man that lands where no forward jump starts on the board as it stands
    // has made a complete move. When none goes on they all count one.
    if constexpr (!KINGS && End::ONE) {
      const uint64_t landing = to_landing<SIDE, 0>(to_landing<SIDE, 0>(jumps.set[0], near, far), near, far) |
                               to_landing<SIDE, 1>(to_landing<SIDE, 1>(jumps.set[1], near, far), near, far);
      const uint64_t goes_on =
          from_landing<SIDE, 0>(s.enemy_men & from_landing<SIDE, 0>(s.empty, near, far), near, far) |
          from_landing<SIDE, 1>(s.enemy_men & from_landing<SIDE, 1>(s.empty, near, far), near, far);
      if (!(landing & goes_on)) return uint64_t(bits_in_four(jumps.set[0], jumps.set[1], 0, 0));
    }
    // A single jump needs no choice.
    const uint64_t any = jumps.all();
    if (!(any & (any - 1))) {
      int directions = 0;
      uint64_t total = 0;
      each_direction<4>([&]<int K>(std::integral_constant<int, K>) {
        if (!jumps.set[K]) return;
        ++directions;
        const uint64_t at = jumps.set[K], taken = to_landing<SIDE, K>(at, near, far);
        total = first_jump<KINGS>(s, at, taken, to_landing<SIDE, K>(taken, near, far), end);
      });
      if (directions == 1) return total;
    }
    struct First {
      uint64_t at, taken, landing;
      int value, further;
    };
    First first[MAX_LIST_LENGTH];
    int n = 0;
    each_direction<4>([&]<int K>(std::integral_constant<int, K>) {
      for (uint64_t from = jumps.set[K]; from; from &= from - 1) {
        const uint64_t at = from & (0 - from);
        const uint64_t taken = to_landing<SIDE, K>(at, near, far);
        first[n++] = {at, taken, to_landing<SIDE, K>(taken, near, far), 0, 0};
      }
    });
    int best = 0;
    for (int i = 0; i < n; ++i) {
      First& f = first[i];
      const uint64_t men = s.enemy_men & ~f.taken, kings = enemy_kings & ~f.taken;
      const uint64_t empty = (s.empty | f.at) & ~f.landing;
      const bool king = KINGS && (f.at & s.kings);
      f.further = king ? walk<false>(f.landing, men, kings, empty) : walk<true>(f.landing, men, kings, empty);
      f.value = first_jump_points(f.taken & enemy_kings, king) + f.further;
      if (f.value > best) best = f.value;
    }
    uint64_t total = 0;
    for (int i = 0; i < n; ++i) {
      const First& f = first[i];
      if (f.value != best) continue;
      total += End::ONE && f.further == 0 ? 1 : first_jump<KINGS>(s, f.at, f.taken, f.landing, end);
    }
    return total;
  }

  // The ordinary steps, each ending with the position after it.
  template <bool KINGS, class End>
  uint64_t steps(const SideSets& s, const DirectionSets& steps, const End& end) const {
    uint64_t total = 0;
    each_direction<KINGS ? 4 : 2>([&]<int K>(std::integral_constant<int, K>) {
      for (uint64_t left = steps.set[K]; left; left &= left - 1) {
        const uint64_t from = left & (0 - left);
        const uint64_t to = to_landing<SIDE, K>(from, near, far);
        SideSets a = s;
        if (s.men & from) {
          a.men ^= from;
          if (to & crown_row)
            a.kings |= to;
          else
            a.men |= to;
        } else {
          a.kings ^= from | to;
        }
        a.empty = (s.empty | from) & ~to;
        total += end(a);
      }
    });
    return total;
  }

  template <bool KINGS, class End>
  [[gnu::always_inline]] uint64_t moves_with(const SideSets& s, const End& end) const {
    const DirectionSets jumps = jump_sources<SIDE, KINGS>(s, near, far);
    if (jumps.all()) return captures<KINGS>(s, jumps, end);
    const DirectionSets d = step_sources<SIDE, KINGS>(s, near, far);
    if constexpr (End::ONE) {
      if (!KINGS) return uint64_t(bits_in_four(d.set[0], d.set[1], 0, 0));
      return uint64_t(bits_in_four(d.set[0], d.set[1], d.set[2], d.set[3]));
    } else {
      return steps<KINGS>(s, d, end);
    }
  }

  template <class End>
  uint64_t moves_of(const SideSets& s, const End& end) const {
    return s.kings ? moves_with<true>(s, end) : moves_with<false>(s, end);
  }
};

// Each complete move counts the complete moves of the `levels` levels below
// it, the opponent's first.
template <Side SIDE, int NEAR>
struct CountBelow {
  static constexpr bool ONE = false;
  int levels;
  uint64_t operator()(const SideSets& a) const {
    SideSets r;
    r.men = a.enemy_men;
    r.kings = a.enemy_all & ~a.enemy_men;
    r.enemy_men = a.men;
    r.enemy_all = a.men | a.kings;
    r.empty = a.empty;
    const Counter<opponent(SIDE), NEAR> reply;
    if (levels == 1) return reply.moves_of(r, CountOne{});
    return reply.moves_of(r, CountBelow<opponent(SIDE), NEAR>{levels - 1});
  }
};

template <Side SIDE, int NEAR>
uint64_t count_from(int depth) {
  const Counter<SIDE, NEAR> mover;
  if (depth == 1) return mover.moves_of(side_sets<SIDE>(), CountOne{});
  return mover.moves_of(side_sets<SIDE>(), CountBelow<SIDE, NEAR>{depth - 1});
}

} // namespace

uint64_t count_complete_moves(int depth) {
  const bool built_in = piece_sets.near_shift == 4;
  if (position.side_to_move == BLACK) return built_in ? count_from<BLACK, 4>(depth) : count_from<BLACK, 0>(depth);
  return built_in ? count_from<WHITE, 4>(depth) : count_from<WHITE, 0>(depth);
}
