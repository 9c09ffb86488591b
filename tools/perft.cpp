#include "tools/perft.h"

#include "board/board.h"

namespace {

// The standard board's pieces as sets, one bit per square (row 1 column 1 is
// bit 0, eight bits a row), kept in step with the board by make_step so that
// a position without captures is counted and walked with a few shifts. The
// board's lists are still used wherever there is a capture.
uint64_t square_bit[BOARD_SIZE];
Square bit_square[64];
uint64_t piece_set[6];  // indexed by piece code
bool use_sets = false;

constexpr uint64_t NOT_COLUMN_1 = ~0x0101010101010101ULL;
constexpr uint64_t NOT_COLUMN_8 = ~0x8080808080808080ULL;

// The squares reached from `set` one step away in each direction.
inline uint64_t to_lower_left(uint64_t set) { return (set & NOT_COLUMN_1) >> 9; }
inline uint64_t to_lower_right(uint64_t set) { return (set & NOT_COLUMN_8) >> 7; }
inline uint64_t to_higher_left(uint64_t set) { return (set & NOT_COLUMN_1) << 7; }
inline uint64_t to_higher_right(uint64_t set) { return (set & NOT_COLUMN_8) << 9; }

void build_sets() {
  use_sets = geometry.standard_board != 0 && geometry.stride == 10;
  for (int s = 0; s < BOARD_SIZE; ++s) {
    const int row = s / 10, column = s % 10;
    const bool inside = row >= 1 && row <= 8 && column >= 1 && column <= 8;
    square_bit[s] = inside ? 1ULL << ((row - 1) * 8 + column - 1) : 0;
    if (inside) bit_square[(row - 1) * 8 + column - 1] = Square(s);
  }
  for (uint64_t& set : piece_set) set = 0;
  if (!use_sets) return;
  for (int s = 0; s < BOARD_SIZE; ++s) {
    const int16_t piece = position.board[s];
    if (piece >= BLACK_MAN && piece <= WHITE_KING) piece_set[piece] |= square_bit[s];
  }
}

// The side's men and kings, the enemy's, and the empty squares.
struct SideSets {
  uint64_t men, kings, enemy_men, enemy_all, empty;
};

[[gnu::always_inline]] inline SideSets side_sets(Side side) {
  const Side enemy = opponent(side);
  SideSets s;
  s.men = piece_set[side];
  s.kings = piece_set[side | KING_BIT];
  s.enemy_men = piece_set[enemy];
  s.enemy_all = s.enemy_men | piece_set[enemy | KING_BIT];
  s.empty = ~(s.men | s.kings | s.enemy_all);
  return s;
}

// Whether the side has a jump; men jump forward over men only, kings over
// any piece in all four directions.
template <Side SIDE>
[[gnu::always_inline]] inline bool has_capture(const SideSets& s) {
  const uint64_t lower_men = SIDE == BLACK ? s.men : 0, higher_men = SIDE == BLACK ? 0 : s.men;
  const uint64_t lower_left = to_lower_left(to_lower_left(lower_men) & s.enemy_men) |
                              to_lower_left(to_lower_left(s.kings) & s.enemy_all);
  const uint64_t lower_right = to_lower_right(to_lower_right(lower_men) & s.enemy_men) |
                               to_lower_right(to_lower_right(s.kings) & s.enemy_all);
  const uint64_t higher_left = to_higher_left(to_higher_left(higher_men) & s.enemy_men) |
                               to_higher_left(to_higher_left(s.kings) & s.enemy_all);
  const uint64_t higher_right = to_higher_right(to_higher_right(higher_men) & s.enemy_men) |
                                to_higher_right(to_higher_right(s.kings) & s.enemy_all);
  return ((lower_left | lower_right | higher_left | higher_right) & s.empty) != 0;
}

// Without a population count instruction in the target the builtin is a
// library call, which costs more than this. The bits of four sets together:
// each set is counted in 4-bit fields (at most 4 each), pairs are added there
// (at most 8), then in bytes (at most 32). The total fits the top byte: it is
// at most 4 for each piece and at most 4 for each empty square, and the fewer
// of those are at most 16 of the 32 squares.
inline uint64_t nibble_counts(uint64_t x) {
  x = x - ((x >> 1) & 0x5555555555555555ULL);
  return (x & 0x3333333333333333ULL) + ((x >> 2) & 0x3333333333333333ULL);
}

inline int bits_in_four(uint64_t a, uint64_t b, uint64_t c, uint64_t d) {
  const uint64_t ab = nibble_counts(a) + nibble_counts(b), cd = nibble_counts(c) + nibble_counts(d);
  const uint64_t bytes = (ab & 0x0F0F0F0F0F0F0F0FULL) + ((ab >> 4) & 0x0F0F0F0F0F0F0F0FULL) +
                         (cd & 0x0F0F0F0F0F0F0F0FULL) + ((cd >> 4) & 0x0F0F0F0F0F0F0F0FULL);
  return int((bytes * 0x0101010101010101ULL) >> 56);
}

// Lists the jumps of the given men and kings of SIDE as captures, as the
// generator would list them but in another order, which no count depends on.
template <Side SIDE>
[[gnu::always_inline]] inline int16_t list_jumps(const SideSets& s, uint64_t men, uint64_t kings) {
  int16_t* from_list = moves.move_from;
  int16_t* step_list = moves.move_step;
  int16_t* order_list = moves.move_order;
  int16_t n = 0;
  auto add = [&](uint64_t landing, int back, int16_t jump) {
    for (; landing; landing &= landing - 1) {
      ++n;
      from_list[n] = bit_square[__builtin_ctzll(landing) + back];
      step_list[n] = jump;
      order_list[n] = 0;
    }
  };
  const uint64_t lower_men = SIDE == BLACK ? men : 0, higher_men = SIDE == BLACK ? 0 : men;
  const BoardGeometry& g = geometry;
  add(to_lower_left((to_lower_left(lower_men) & s.enemy_men) | (to_lower_left(kings) & s.enemy_all)) & s.empty, 18,
      g.jump_lower_left);
  add(to_lower_right((to_lower_right(lower_men) & s.enemy_men) | (to_lower_right(kings) & s.enemy_all)) & s.empty,
      14, g.jump_lower_right);
  add(to_higher_left((to_higher_left(higher_men) & s.enemy_men) | (to_higher_left(kings) & s.enemy_all)) & s.empty,
      -14, g.jump_higher_left);
  add(to_higher_right((to_higher_right(higher_men) & s.enemy_men) | (to_higher_right(kings) & s.enemy_all)) &
          s.empty,
      -18, g.jump_higher_right);
  moves.move_count = n;
  return n;
}

// The number of ordinary steps: one per piece and free direction.
template <Side SIDE>
[[gnu::always_inline]] inline int count_steps(const SideSets& s) {
  const uint64_t all = s.men | s.kings;
  const uint64_t lower = SIDE == BLACK ? all : s.kings;
  const uint64_t higher = SIDE == BLACK ? s.kings : all;
  return bits_in_four(to_lower_left(lower) & s.empty, to_lower_right(lower) & s.empty,
                      to_higher_left(higher) & s.empty, to_higher_right(higher) & s.empty);
}

// A step or jump made on the board with its piece counts; undone in reverse.
struct MadeStep {
  Square from, to, middle;
  int16_t mover, taken;
  bool crowned;
};

[[gnu::always_inline]] inline MadeStep make_step(Square from, int16_t step, bool jump) {
  int16_t* board = position.board;
  int16_t* count = position.piece_count;
  MadeStep made{from, Square(from + step), Square(from + step / 2), board[from], 0, false};
  const uint64_t to_bit = square_bit[made.to];
  if (jump) {
    made.taken = board[made.middle];
    board[made.middle] = EMPTY;
    --count[made.taken];
    piece_set[made.taken] ^= square_bit[made.middle];
  }
  board[from] = EMPTY;
  board[made.to] = made.mover;
  piece_set[made.mover] ^= square_bit[from] | to_bit;
  if (geometry.crown_row[made.to] == 1 && !(made.mover & KING_BIT)) {
    board[made.to] = int16_t(made.mover | KING_BIT);
    --count[made.mover];
    ++count[made.mover | KING_BIT];
    piece_set[made.mover] ^= to_bit;
    piece_set[made.mover | KING_BIT] ^= to_bit;
    made.crowned = true;
  }
  return made;
}

[[gnu::always_inline]] inline void unmake_step(const MadeStep& made) {
  int16_t* board = position.board;
  int16_t* count = position.piece_count;
  const uint64_t to_bit = square_bit[made.to];
  if (made.crowned) {
    --count[made.mover | KING_BIT];
    ++count[made.mover];
    piece_set[made.mover | KING_BIT] ^= to_bit;
    piece_set[made.mover] ^= to_bit;
  }
  board[made.to] = EMPTY;
  board[made.from] = made.mover;
  piece_set[made.mover] ^= square_bit[made.from] | to_bit;
  if (made.taken) {
    board[made.middle] = made.taken;
    ++count[made.taken];
    piece_set[made.taken] ^= square_bit[made.middle];
  }
}

void switch_side() { position.side_to_move = opponent(position.side_to_move); }

// Lists the side's moves, filtered by the capture precedence.
void list_legal_moves() {
  moves.capture_found = 0;
  moves.pieces_to_visit = pieces_of(position.side_to_move);
  generate_moves();
  if (moves.capture_found) keep_best_captures();
}

uint64_t complete_node(int depth);
uint64_t complete_listed(int depth);
uint64_t complete_leaves();

// One jump and every continuation the precedence allows after it.
uint64_t complete_jump(Square from, int16_t step, int depth) {
  const MadeStep made = make_step(from, step, true);
  const int16_t parent = open_nested_list(false);
  bool more = false;
  if (!made.crowned && use_sets) {
    const SideSets sets = side_sets(position.side_to_move);
    const uint64_t at = square_bit[made.to];
    const uint64_t men = (made.mover & KING_BIT) ? 0 : at, kings = men ^ at;
    const int16_t found =
        position.side_to_move == BLACK ? list_jumps<BLACK>(sets, men, kings) : list_jumps<WHITE>(sets, men, kings);
    if (found) {
      moves.capture_found = 1;
      keep_best_captures();
      more = true;
    }
  } else if (!made.crowned) {
    generate_piece_moves(made.to);
    if (moves.capture_found) {
      keep_best_captures();
      more = true;
    }
  }
  uint64_t total = 0;
  if (more) {
    const int16_t count = moves.move_count;
    for (int16_t i = 1; i <= count; ++i) total += complete_jump(moves.move_from[i], moves.move_step[i], depth);
  } else if (depth == 1) {
    total = 1;
  } else {
    switch_side();
    total = depth == 2 ? complete_leaves() : complete_node(depth - 1);
    switch_side();
  }
  close_nested_list(parent, false);
  unmake_step(made);
  return total;
}

// The moves at the last level: counted without a list unless there are
// captures, whose complete moves must be walked.
// Whether the piece making the listed jump `i` may jump on from its landing
// square, on the board as make_step leaves it (the taken piece removed); a
// man crowned by the jump stops there.
template <Side SIDE>
[[gnu::always_inline]] inline bool jumps_on(const SideSets& s, int16_t i) {
  const Square from = moves.move_from[i];
  const int16_t step = moves.move_step[i];
  const Square to = Square(from + step);
  const bool king = (position.board[from] & KING_BIT) != 0;
  if (!king && geometry.crown_row[to] == 1) return false;
  const uint64_t at = square_bit[to], taken = square_bit[from + step / 2];
  SideSets after = s;
  after.men = king ? 0 : at;
  after.kings = king ? at : 0;
  after.enemy_men &= ~taken;
  after.enemy_all &= ~taken;
  after.empty = (s.empty | square_bit[from] | taken) & ~at;
  return has_capture<SIDE>(after);
}

// The captures at the last level. One jump that cannot go on is one move. A
// best route of one jump means no kept jump goes on (two jumps score more
// than any one), so the kept jumps are the moves; otherwise they are walked.
template <Side SIDE>
uint64_t leaf_captures(const SideSets& s) {
  const int16_t count = list_jumps<SIDE>(s, s.men, s.kings);
  moves.capture_found = 1;
  if (count == 1) return jumps_on<SIDE>(s, 1) ? complete_listed(1) : 1;
  reset_capture_values();
  const int16_t best = score_capture_sequences();
  MoveList& m = moves;
  int16_t kept = 0;
  for (int16_t i = 1; i <= count; ++i) {
    if (m.capture_value[i] != best) continue;
    ++kept;
    m.move_from[kept] = m.move_from[i];
    m.move_step[kept] = m.move_step[i];
    m.move_order[kept] = m.move_order[i];
  }
  m.move_count = kept;
  if (best < 2 * MAN_POINTS) return uint64_t(kept);
  return complete_listed(1);
}

uint64_t complete_leaves() {
  if (use_sets) {
    const SideSets sets = side_sets(position.side_to_move);
    if (position.side_to_move == BLACK)
      return has_capture<BLACK>(sets) ? leaf_captures<BLACK>(sets) : uint64_t(count_steps<BLACK>(sets));
    return has_capture<WHITE>(sets) ? leaf_captures<WHITE>(sets) : uint64_t(count_steps<WHITE>(sets));
  }
  moves.capture_found = 0;
  moves.pieces_to_visit = pieces_of(position.side_to_move);
  const int16_t count = count_moves();
  if (!moves.capture_found) return uint64_t(count);
  keep_best_captures();
  return complete_listed(1);
}

// The steps that land on `targets`, each made from `back` bits behind its
// landing square and followed by the opponent's moves. No list is opened: the
// children's lists may start where this node's would have.
uint64_t walk_steps(uint64_t targets, int back, int16_t step, int depth) {
  uint64_t total = 0;
  for (; targets; targets &= targets - 1) {
    const MadeStep made = make_step(bit_square[__builtin_ctzll(targets) + back], step, false);
    switch_side();
    total += depth == 2 ? complete_leaves() : complete_node(depth - 1);
    switch_side();
    unmake_step(made);
  }
  return total;
}

// The steps landing on `targets` when the opponent's replies are the last
// level: each reply is counted from the sets as they stand after the step,
// and the step is made on the board only when the opponent must capture.
template <Side SIDE>
uint64_t quiet_leaves(const SideSets& s, uint64_t targets, int back, int16_t step) {
  constexpr Side ENEMY = opponent(SIDE);
  constexpr uint64_t far_row = SIDE == BLACK ? 0xFFULL : 0xFFULL << 56;
  uint64_t total = 0;
  for (; targets; targets &= targets - 1) {
    const int landing = __builtin_ctzll(targets);
    const uint64_t to_bit = 1ULL << landing, from_bit = 1ULL << (landing + back);
    uint64_t men = s.men, kings = s.kings;
    if (men & from_bit) {
      men ^= from_bit;
      if (to_bit & far_row)
        kings |= to_bit;
      else
        men |= to_bit;
    } else {
      kings ^= from_bit | to_bit;
    }
    SideSets reply;
    reply.men = s.enemy_men;
    reply.kings = s.enemy_all & ~s.enemy_men;
    reply.enemy_men = men;
    reply.enemy_all = men | kings;
    reply.empty = ~(reply.enemy_all | s.enemy_all);
    if (!has_capture<ENEMY>(reply)) {
      total += uint64_t(count_steps<ENEMY>(reply));
      continue;
    }
    const MadeStep made = make_step(bit_square[landing + back], step, false);
    switch_side();
    total += complete_leaves();
    switch_side();
    unmake_step(made);
  }
  return total;
}

// A node without captures on the standard board, walked from the sets.
template <Side SIDE>
uint64_t complete_quiet(const SideSets& s, int depth) {
  if (depth == 1) return uint64_t(count_steps<SIDE>(s));
  if (depth == 2) {
    const uint64_t all = s.men | s.kings;
    const uint64_t lower = SIDE == BLACK ? all : s.kings;
    const uint64_t higher = SIDE == BLACK ? s.kings : all;
    const BoardGeometry& g = geometry;
    return quiet_leaves<SIDE>(s, to_lower_left(lower) & s.empty, 9, g.dir_lower_left) +
           quiet_leaves<SIDE>(s, to_lower_right(lower) & s.empty, 7, g.dir_lower_right) +
           quiet_leaves<SIDE>(s, to_higher_left(higher) & s.empty, -7, g.dir_higher_left) +
           quiet_leaves<SIDE>(s, to_higher_right(higher) & s.empty, -9, g.dir_higher_right);
  }
  const uint64_t all = s.men | s.kings;
  const uint64_t lower = SIDE == BLACK ? all : s.kings;
  const uint64_t higher = SIDE == BLACK ? s.kings : all;
  const BoardGeometry& g = geometry;
  return walk_steps(to_lower_left(lower) & s.empty, 9, g.dir_lower_left, depth) +
         walk_steps(to_lower_right(lower) & s.empty, 7, g.dir_lower_right, depth) +
         walk_steps(to_higher_left(higher) & s.empty, -7, g.dir_higher_left, depth) +
         walk_steps(to_higher_right(higher) & s.empty, -9, g.dir_higher_right, depth);
}

uint64_t complete_node(int depth) {
  if (use_sets) {
    const SideSets sets = side_sets(position.side_to_move);
    if (position.side_to_move == BLACK) {
      if (!has_capture<BLACK>(sets)) return complete_quiet<BLACK>(sets, depth);
      list_jumps<BLACK>(sets, sets.men, sets.kings);
    } else {
      if (!has_capture<WHITE>(sets)) return complete_quiet<WHITE>(sets, depth);
      list_jumps<WHITE>(sets, sets.men, sets.kings);
    }
    moves.capture_found = 1;
    keep_best_captures();
    return complete_listed(depth);
  }
  list_legal_moves();
  return complete_listed(depth);
}

// The complete moves of the filtered list in place.
uint64_t complete_listed(int depth) {
  const bool captures = moves.capture_found != 0;
  const int16_t count = moves.move_count;
  // Ordinary steps at the last level are counted without being made.
  if (!captures && depth == 1) return uint64_t(count);
  uint64_t total = 0;
  for (int16_t i = 1; i <= count; ++i) {
    if (captures) {
      total += complete_jump(moves.move_from[i], moves.move_step[i], depth);
      continue;
    }
    const MadeStep made = make_step(moves.move_from[i], moves.move_step[i], false);
    const int16_t parent = open_nested_list(false);
    switch_side();
    total += depth == 2 ? complete_leaves() : complete_node(depth - 1);
    switch_side();
    close_nested_list(parent, false);
    unmake_step(made);
  }
  return total;
}

// `pending`: the list already holds the further jumps of the piece that has
// just captured, and the same side is to move.
uint64_t steps_node(int depth, bool pending) {
  if (pending) {
    moves.capture_found = 1;
    keep_best_captures();
  } else {
    list_legal_moves();
  }
  const bool captures = moves.capture_found != 0;
  const int16_t count = moves.move_count;
  if (depth == 1) return uint64_t(count);
  uint64_t total = 0;
  for (int16_t i = 1; i <= count; ++i) {
    const MadeStep made = make_step(moves.move_from[i], moves.move_step[i], captures);
    const int16_t parent = open_nested_list(false);
    bool again = false;
    if (captures && !made.crowned) {
      list_continuation(made.to);
      again = moves.capture_found != 0;
    }
    if (!again) switch_side();
    total += steps_node(depth - 1, again);
    if (!again) switch_side();
    close_nested_list(parent, false);
    unmake_step(made);
  }
  return total;
}

void prepare() {
  reset_move_lists();
  moves.move_count = 0;
  count_pieces();
  build_sets();
}

} // namespace

uint64_t perft_complete(int depth) {
  prepare();
  return depth < 1 ? 1 : complete_node(depth);
}

uint64_t perft_steps(int depth) {
  prepare();
  return depth < 1 ? 1 : steps_node(depth, false);
}
