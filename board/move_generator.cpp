#include "board/move_generator.h"

#include <type_traits>

#include "board/geometry.h"
#include "board/piece_sets.h"
#include "board/set_directions.h"
#include "board/variant.h"

namespace {

// The board offsets of the four directions in the piece's order, doubled
// for jumps.
template <Side SIDE>
[[gnu::always_inline]] inline void direction_offsets(int16_t offset[4], int times) {
  const BoardGeometry& g = geometry;
  const int16_t lower[2] = {g.dir_lower_left, g.dir_lower_right};
  const int16_t higher[2] = {g.dir_higher_left, g.dir_higher_right};
  const int16_t* first = SIDE == BLACK ? lower : higher;
  const int16_t* second = SIDE == BLACK ? higher : lower;
  offset[0] = int16_t(times * first[0]);
  offset[1] = int16_t(times * first[1]);
  offset[2] = int16_t(times * second[0]);
  offset[3] = int16_t(times * second[1]);
}

// Appends the moves of the sources in the scan's order, each piece's in its
// direction order; returns the new count. Every board is scanned by square
// number (the highest bit first), except that on the standard board White
// walks row 1 to row 8, each row from the highest column down.
template <Side SIDE, bool KINGS>
[[gnu::always_inline]] inline int list_sources(const DirectionSets& d, const int16_t offset[4], int count,
                                               bool by_rows) {
  const PieceSets& p = piece_sets;
  int16_t* from_list = moves.move_from;
  int16_t* step_list = moves.move_step;
  int16_t* order_list = moves.move_order;
  // Every direction's entry is written and counted only when the piece has
  // that move. A list never needs more than half its MAX_LIST_LENGTH entries
  // (each move pairs a piece with an empty square, four at most per piece or
  // per empty square), so the entry past the last always has room.
  auto piece = [&](int bit) {
    const Square from = p.bit_square[bit];
    for (int k = 0; k < (KINGS ? 4 : 2); ++k) {
      from_list[count + 1] = from;
      step_list[count + 1] = offset[k];
      order_list[count + 1] = 0;
      count += int((d.set[k] >> bit) & 1);
    }
  };
  const uint64_t pieces = d.set[0] | d.set[1] | d.set[2] | d.set[3];
  if (by_rows) {
    // The lowest row with a piece first.
    for (uint64_t left = pieces; left;) {
      const uint64_t row = p.row_of_bit[__builtin_ctzll(left)];
      for (uint64_t in_row = left & row; in_row;) {
        const int bit = 63 - __builtin_clzll(in_row);
        in_row ^= 1ULL << bit;
        piece(bit);
      }
      left &= ~row;
    }
  } else {
    for (uint64_t left = pieces; left;) {
      const int bit = 63 - __builtin_clzll(left);
      left ^= 1ULL << bit;
      piece(bit);
    }
  }
  return count;
}

enum class Scan { LIST, COUNT, CAPTURES };

// One scan of the side to move. Captures, once any exists, are listed alone;
// otherwise LIST lists the steps, COUNT counts them (move_count 0) and
// CAPTURES leaves the list empty. NEAR is the board's near shift when it is
// known at compile time, else 0. The sets show every piece at once, so
// pieces_to_visit is not needed and left as the caller set it.
template <Side SIDE, Scan MODE, int NEAR, bool KINGS>
[[gnu::always_inline]] inline int16_t scan_sets(const SideSets& s, bool by_rows) {
  MoveList& m = moves;
  const PieceSets& p = piece_sets;
  const int near = NEAR ? NEAR : p.near_shift, far = NEAR ? NEAR + 1 : p.far_shift;
  const DirectionSets jumps = jump_sources<SIDE, KINGS>(s, near, far);
  if (jumps.set[0] | jumps.set[1] | jumps.set[2] | jumps.set[3]) {
    int16_t offset[4];
    direction_offsets<SIDE>(offset, 2);
    m.capture_found = 1;
    m.move_count = int16_t(list_sources<SIDE, KINGS>(jumps, offset, 0, by_rows));
    return m.move_count;
  }
  m.move_count = 0;
  if (MODE == Scan::CAPTURES || m.capture_found) return 0;
  const DirectionSets steps = step_sources<SIDE, KINGS>(s, near, far);
  if (MODE == Scan::COUNT) return int16_t(bits_in_four(steps.set[0], steps.set[1], steps.set[2], steps.set[3]));
  int16_t offset[4];
  direction_offsets<SIDE>(offset, 1);
  m.move_count = int16_t(list_sources<SIDE, KINGS>(steps, offset, 0, by_rows));
  return m.move_count;
}

// Sides without kings need only the forward pair.
template <Side SIDE, Scan MODE, int NEAR>
[[gnu::always_inline]] inline int16_t scan(bool by_rows) {
  const SideSets s = side_sets<SIDE>();
  if (s.kings) return scan_sets<SIDE, MODE, NEAR, true>(s, by_rows);
  return scan_sets<SIDE, MODE, NEAR, false>(s, by_rows);
}

// Boards 7 and 8 wide (the standard board among them) have their shifts
// built in; the others read them.
template <Scan MODE>
int16_t scan_side() {
  const bool built_in = piece_sets.near_shift == 4;
  if (position.side_to_move == BLACK) return built_in ? scan<BLACK, MODE, 4>(false) : scan<BLACK, MODE, 0>(false);
  const bool by_rows = geometry.standard_board != 0;
  return built_in ? scan<WHITE, MODE, 4>(by_rows) : scan<WHITE, MODE, 0>(by_rows);
}

} // namespace

void generate_moves_from_sets() { scan_side<Scan::LIST>(); }

int16_t count_moves_from_sets() { return scan_side<Scan::COUNT>(); }

void list_captures_from_sets() { scan_side<Scan::CAPTURES>(); }

// One piece's moves appended to the list: its jumps, which discard the
// ordinary steps listed so far, or else its steps unless the list already
// holds captures.
template <Side SIDE, int NEAR, bool KINGS>
[[gnu::always_inline]] inline void add_piece(const SideSets& s) {
  MoveList& m = moves;
  const PieceSets& p = piece_sets;
  const int near = NEAR ? NEAR : p.near_shift, far = NEAR ? NEAR + 1 : p.far_shift;
  int16_t offset[4];
  const DirectionSets jumps = jump_sources<SIDE, KINGS>(s, near, far);
  if (jumps.set[0] | jumps.set[1] | jumps.set[2] | jumps.set[3]) {
    if (!m.capture_found) {
      m.capture_found = 1;
      m.move_count = 0;
    }
    direction_offsets<SIDE>(offset, 2);
    m.move_count = int16_t(list_sources<SIDE, KINGS>(jumps, offset, m.move_count, false));
    return;
  }
  if (m.capture_found) return;
  direction_offsets<SIDE>(offset, 1);
  m.move_count = int16_t(list_sources<SIDE, KINGS>(step_sources<SIDE, KINGS>(s, near, far), offset, m.move_count, false));
}

template <Side SIDE>
void add_piece(Square square) {
  SideSets s = side_sets<SIDE>();
  const uint64_t at = piece_sets.square_set[square];
  s.men &= at;
  s.kings &= at;
  --moves.pieces_to_visit;
  const bool built_in = piece_sets.near_shift == 4;
  if (s.kings)
    built_in ? add_piece<SIDE, 4, true>(s) : add_piece<SIDE, 0, true>(s);
  else
    built_in ? add_piece<SIDE, 4, false>(s) : add_piece<SIDE, 0, false>(s);
}

void add_piece_moves(Square square) {
  if (position.side_to_move == BLACK)
    add_piece<BLACK>(square);
  else
    add_piece<WHITE>(square);
}

void generate_moves() {
  load_piece_sets();
  generate_moves_from_sets();
}

int16_t count_moves() {
  load_piece_sets();
  return count_moves_from_sets();
}

void generate_piece_moves(Square square) {
  load_piece_sets();
  moves.capture_found = 0;
  moves.move_count = 0;
  if (position.board[square] & position.side_to_move) add_piece_moves(square);
}
