#include "board/move_counting.h"

#include <utility>

#include "board/capture_precedence.h"
#include "board/geometry.h"
#include "board/move_list.h"
#include "board/set_directions.h"
#include "board/variant.h"

namespace {

// Calls f(std::integral_constant<int, K>) for K = 0 .. N - 1.
template <int N, class F>
[[gnu::always_inline]] inline void each_direction(F&& f) {
  [&]<int... K>(std::integer_sequence<int, K...>) {
    (f(std::integral_constant<int, K>{}), ...);
  }(std::make_integer_sequence<int, N>{});
}

// The counts for pieces of SIDE; NEAR is the board's near shift when known
// at compile time, else 0.
template <Side SIDE, int NEAR>
struct Counter {
  int near, far;
  uint64_t crown_row;  // where SIDE's men are crowned

  Counter() {
    const PieceSets& p = piece_sets;
    near = NEAR ? NEAR : p.near_shift;
    far = NEAR ? NEAR + 1 : p.far_shift;
    crown_row = p.row_set[SIDE == WHITE ? variant.height : 1];
  }

  // The most points that the routes going on from `at` take, in the
  // capture walk's marking: taken pieces are neither enemies nor empty.
  template <bool MAN>
  int walk(uint64_t at, uint64_t enemy_men, uint64_t enemy_kings, uint64_t empty) const {
    int best = 0;
    each_direction<MAN ? 2 : 4>([&]<int K>(std::integral_constant<int, K>) {
      const uint64_t taken = to_landing<SIDE, K>(at, near, far) & (MAN ? enemy_men : enemy_men | enemy_kings);
      const uint64_t landing = to_landing<SIDE, K>(taken, near, far) & empty;
      if (!landing) return;
      const int points = ((taken & enemy_kings) ? KING_POINTS : MAN_POINTS) +
                         walk<MAN>(landing, enemy_men & ~taken, enemy_kings & ~taken, (empty | at) & ~landing);
      if (points > best) best = points;
    });
    return best;
  }

  // The complete routes of the piece that has just jumped onto `at`, the
  // taken pieces removed.
  template <bool MAN>
  uint64_t routes(uint64_t at, uint64_t enemy_men, uint64_t enemy_kings, uint64_t empty) const {
    uint64_t taken_at[4], landing_at[4];
    int n = 0;
    each_direction<MAN ? 2 : 4>([&]<int K>(std::integral_constant<int, K>) {
      const uint64_t taken = to_landing<SIDE, K>(at, near, far) & (MAN ? enemy_men : enemy_men | enemy_kings);
      const uint64_t landing = to_landing<SIDE, K>(taken, near, far) & empty;
      if (!landing) return;
      taken_at[n] = taken;
      landing_at[n] = landing;
      ++n;
    });
    if (n == 0) return 1;
    // The precedence among the piece's jumps; the mover's own points are the
    // same for all of them.
    int value[4] = {0, 0, 0, 0}, best = 0;
    if (n > 1)
      for (int i = 0; i < n; ++i) {
        const uint64_t taken = taken_at[i], landing = landing_at[i];
        value[i] = ((taken & enemy_kings) ? KING_POINTS + KING_FIRST_POINTS : MAN_POINTS) +
                   walk<MAN>(landing, enemy_men & ~taken, enemy_kings & ~taken, (empty | at) & ~landing);
        if (value[i] > best) best = value[i];
      }
    uint64_t total = 0;
    for (int i = 0; i < n; ++i) {
      if (value[i] != best) continue;
      total += after_jump<MAN>(at, taken_at[i], landing_at[i], enemy_men, enemy_kings, empty);
    }
    return total;
  }

  template <bool MAN>
  uint64_t after_jump(uint64_t at, uint64_t taken, uint64_t landing, uint64_t enemy_men, uint64_t enemy_kings,
                      uint64_t empty) const {
    if (MAN && (landing & crown_row)) return 1;
    return routes<MAN>(landing, enemy_men & ~taken, enemy_kings & ~taken, (empty | at | taken) & ~landing);
  }

  // Every complete capture of the side: the first jumps are chosen among all
  // the side's jumps with the points for a king that captures and for a king
  // taken first.
  uint64_t captures(const SideSets& s, const DirectionSets& jumps) const {
    const uint64_t enemy_kings = s.enemy_all & ~s.enemy_men;
    struct First {
      uint64_t at, taken, landing;
      int value;
    };
    First first[MAX_LIST_LENGTH];
    int n = 0, best = 0;
    each_direction<4>([&]<int K>(std::integral_constant<int, K>) {
      for (uint64_t from = jumps.set[K]; from; from &= from - 1) {
        const uint64_t at = from & (0 - from);
        const bool king = (at & s.kings) != 0;
        const uint64_t taken = to_landing<SIDE, K>(at, near, far);
        const uint64_t landing = to_landing<SIDE, K>(taken, near, far);
        const uint64_t men = s.enemy_men & ~taken, kings = enemy_kings & ~taken;
        const uint64_t empty = (s.empty | at) & ~landing;
        int value = (taken & enemy_kings) ? KING_POINTS + KING_FIRST_POINTS : MAN_POINTS;
        value += king ? KING_MOVER_POINTS + walk<false>(landing, men, kings, empty)
                      : walk<true>(landing, men, kings, empty);
        first[n++] = {at, taken, landing, value};
        if (value > best) best = value;
      }
    });
    uint64_t total = 0;
    for (int i = 0; i < n; ++i) {
      const First& f = first[i];
      if (f.value != best) continue;
      total += (f.at & s.kings) ? after_jump<false>(f.at, f.taken, f.landing, s.enemy_men, enemy_kings, s.empty)
                                : after_jump<true>(f.at, f.taken, f.landing, s.enemy_men, enemy_kings, s.empty);
    }
    return total;
  }

  uint64_t moves_of(const SideSets& s) const {
    const DirectionSets jumps = jump_sources<SIDE, true>(s, near, far);
    if (jumps.set[0] | jumps.set[1] | jumps.set[2] | jumps.set[3]) return captures(s, jumps);
    const DirectionSets steps = step_sources<SIDE, true>(s, near, far);
    return uint64_t(bits_in_four(steps.set[0], steps.set[1], steps.set[2], steps.set[3]));
  }
};

template <Side SIDE, int NEAR>
uint64_t complete_moves() {
  return Counter<SIDE, NEAR>().moves_of(side_sets<SIDE>());
}

// The opponent's complete moves after each listed step of SIDE.
template <Side SIDE, int NEAR>
uint64_t replies() {
  constexpr Side ENEMY = opponent(SIDE);
  const PieceSets& p = piece_sets;
  const Counter<SIDE, NEAR> mover;
  const Counter<ENEMY, NEAR> reply;
  const SideSets s = side_sets<SIDE>();
  const MoveList& m = moves;
  uint64_t total = 0;
  for (int16_t i = 1; i <= m.move_count; ++i) {
    const uint64_t from = p.square_set[m.move_from[i]], to = p.square_set[m.move_from[i] + m.move_step[i]];
    uint64_t men = s.men, kings = s.kings;
    if (men & from) {
      men ^= from;
      if (to & mover.crown_row)
        kings |= to;
      else
        men |= to;
    } else {
      kings ^= from | to;
    }
    SideSets r;
    r.men = s.enemy_men;
    r.kings = s.enemy_all & ~s.enemy_men;
    r.enemy_men = men;
    r.enemy_all = men | kings;
    r.empty = (s.empty | from) & ~to;
    total += reply.moves_of(r);
  }
  return total;
}

template <template <Side, int> class Count>
uint64_t for_side() {
  const bool built_in = piece_sets.near_shift == 4;
  if (position.side_to_move == BLACK) return built_in ? Count<BLACK, 4>::run() : Count<BLACK, 0>::run();
  return built_in ? Count<WHITE, 4>::run() : Count<WHITE, 0>::run();
}

template <Side SIDE, int NEAR>
struct CompleteMoves {
  static uint64_t run() { return complete_moves<SIDE, NEAR>(); }
};

template <Side SIDE, int NEAR>
struct Replies {
  static uint64_t run() { return replies<SIDE, NEAR>(); }
};

} // namespace

uint64_t count_complete_moves() { return for_side<CompleteMoves>(); }

uint64_t count_replies_to_steps() { return for_side<Replies>(); }
