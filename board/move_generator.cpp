#include "board/move_generator.h"

#include <bit>
#include <cstring>
#include <type_traits>

#include "board/geometry.h"
#include "board/piece_sets.h"
#include "board/set_directions.h"
#include "board/variant.h"

namespace {

// Appends the moves of the sources in the scan's order, each piece's in its
// direction order; returns the new count. Every board is scanned by square
// number (the highest bit first), except that on the standard board White
// walks row 1 to row 8, each row from the highest column down.
// The packed offsets are stored as words in memory order.
static_assert(std::endian::native == std::endian::little);

template <Side SIDE, bool KINGS, bool ONE_PIECE = false>
[[gnu::always_inline]] inline int list_sources(const DirectionSets& d, bool jumps, int count, bool by_rows) {
  static constexpr int8_t MOVES_IN[16] = {0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4};
  const PieceSets& p = piece_sets;
  const uint64_t* packed = p.packed_offsets[SIDE == WHITE][jumps];
  int16_t* from_list = moves.move_from;
  int16_t* step_list = moves.move_step;
  int16_t* order_list = moves.move_order;
  // A piece's entries are written four at a time, from its packed offsets;
  // those past its last move are overwritten by the next piece or lie past
  // the end. A list never needs more than half its MAX_LIST_LENGTH entries
  // (each move pairs a piece with an empty square, four at most per piece or
  // per empty square), so there is room for them.
  auto piece = [&](int bit) {
    unsigned directions = unsigned((d.set[0] >> bit) & 1) | unsigned((d.set[1] >> bit) & 1) << 1;
    if (KINGS) directions |= unsigned((d.set[2] >> bit) & 1) << 2 | unsigned((d.set[3] >> bit) & 1) << 3;
    const uint64_t from = uint64_t(uint16_t(p.bit_square[bit])) * 0x0001000100010001ULL, zero = 0;
    std::memcpy(from_list + count + 1, &from, sizeof from);
    std::memcpy(step_list + count + 1, &packed[directions], sizeof from);
    std::memcpy(order_list + count + 1, &zero, sizeof zero);
    count += MOVES_IN[directions];
  };
  const uint64_t pieces = d.all();
  if (ONE_PIECE) {
    if (pieces) piece(lowest_bit(pieces));
    return count;
  }
  if (by_rows) {
    // The lowest row with a piece first, each row from its highest bit down.
    for (uint64_t left = pieces; left;) {
      const uint64_t row = p.row_of_bit[lowest_bit(left)];
      for (uint64_t in_row = left & row; in_row; in_row = without_highest_bit(in_row)) piece(highest_bit(in_row));
      left &= ~row;
    }
    return count;
  }
  for (uint64_t left = pieces; left; left = without_highest_bit(left)) piece(highest_bit(left));
  return count;
}

enum class Scan { LIST, COUNT, CAPTURES };

// The listing itself, kept out of line so that a scan which finds nothing to
// list returns without saving registers for it.
template <Side SIDE, bool KINGS, bool JUMPS, bool BY_ROWS>
[[gnu::noinline]] void list_into(uint64_t d0, uint64_t d1, uint64_t d2, uint64_t d3) {
  MoveList& m = moves;
  if (JUMPS) m.capture_found = 1;
  m.move_count = int16_t(list_sources<SIDE, KINGS>(DirectionSets{{d0, d1, d2, d3}}, JUMPS, 0, BY_ROWS));
}

// One scan of the side to move. Captures, once any exists, are listed alone;
// otherwise LIST lists the steps, COUNT counts them (move_count 0) and
// CAPTURES leaves the list empty. NEAR is the board's near shift when it is
// known at compile time, else 0.
template <Side SIDE, Scan MODE, int NEAR, bool KINGS, bool BY_ROWS>
[[gnu::always_inline]] inline int16_t scan_sets(const SideSets& s) {
  MoveList& m = moves;
  const auto [near, far] = board_shifts<NEAR>();
  const DirectionSets jumps = jump_sources<SIDE, KINGS>(s, near, far);
  if (jumps.all()) {
    list_into<SIDE, KINGS, true, BY_ROWS>(jumps.set[0], jumps.set[1], jumps.set[2], jumps.set[3]);
    return MODE == Scan::COUNT ? m.move_count : 0;
  }
  m.move_count = 0;
  if (MODE == Scan::CAPTURES || m.capture_found) return 0;
  const DirectionSets steps = step_sources<SIDE, KINGS>(s, near, far);
  if (MODE == Scan::COUNT) return int16_t(bits_in_four(steps.set[0], steps.set[1], steps.set[2], steps.set[3]));
  list_into<SIDE, KINGS, false, BY_ROWS>(steps.set[0], steps.set[1], steps.set[2], steps.set[3]);
  return 0;
}

// Sides without kings need only the forward pair. Each kind of scan is a
// function of its own, which saves only the registers that it needs.
template <Side SIDE, Scan MODE, int NEAR, bool BY_ROWS>
[[gnu::noinline]] int16_t scan() {
  const SideSets s = side_sets<SIDE>();
  if (s.kings) return scan_sets<SIDE, MODE, NEAR, true, BY_ROWS>(s);
  return scan_sets<SIDE, MODE, NEAR, false, BY_ROWS>(s);
}

// Boards 7 and 8 wide (the standard board among them) have their shifts
// built in; the others read them. On the standard board White lists by rows.
// Every branch ends in the call of its scan, so the compiler enters the scan
// by a jump (a tail call) and the entry points below save no registers and
// build no frame: work added after such a call would cost every node of the
// search a call frame, and the scans that keep this shape must stay
// noinline with nothing after them here.
template <Scan MODE>
[[gnu::always_inline]] inline int16_t scan_side() {
  const bool built_in = piece_sets.near_shift == 4;
  if (position.side_to_move == BLACK) return built_in ? scan<BLACK, MODE, 4, false>() : scan<BLACK, MODE, 0, false>();
  if (geometry.standard_board && built_in) return scan<WHITE, MODE, 4, true>();
  if (geometry.standard_board) return scan<WHITE, MODE, 0, true>();
  return built_in ? scan<WHITE, MODE, 4, false>() : scan<WHITE, MODE, 0, false>();
}

} // namespace

void generate_moves_from_sets() { scan_side<Scan::LIST>(); }

int16_t count_moves_from_sets() { return scan_side<Scan::COUNT>(); }

void list_captures_from_sets() { scan_side<Scan::CAPTURES>(); }

// One piece's moves appended to the list: its jumps, which discard the
// ordinary steps listed so far, or else its steps unless the list already
// holds captures.
template <Side SIDE, int NEAR, bool KINGS, bool JUMPS_ONLY>
[[gnu::always_inline]] inline void add_piece(const SideSets& s) {
  MoveList& m = moves;
  const auto [near, far] = board_shifts<NEAR>();
  const DirectionSets jumps = jump_sources<SIDE, KINGS>(s, near, far);
  if (jumps.all()) {
    if (!m.capture_found) {
      m.capture_found = 1;
      m.move_count = 0;
    }
    m.move_count = int16_t(list_sources<SIDE, KINGS, true>(jumps, true, m.move_count, false));
    return;
  }
  if (JUMPS_ONLY || m.capture_found) return;
  m.move_count =
      int16_t(list_sources<SIDE, KINGS, true>(step_sources<SIDE, KINGS>(s, near, far), false, m.move_count, false));
}

template <Side SIDE, bool JUMPS_ONLY>
void add_piece(Square square) {
  SideSets s = side_sets<SIDE>();
  const uint64_t at = piece_sets.square_set[square];
  s.men &= at;
  s.kings &= at;
  const bool built_in = piece_sets.near_shift == 4;
  if (s.kings)
    built_in ? add_piece<SIDE, 4, true, JUMPS_ONLY>(s) : add_piece<SIDE, 0, true, JUMPS_ONLY>(s);
  else
    built_in ? add_piece<SIDE, 4, false, JUMPS_ONLY>(s) : add_piece<SIDE, 0, false, JUMPS_ONLY>(s);
}

void add_piece_moves(Square square) {
  if (position.side_to_move == BLACK)
    add_piece<BLACK, false>(square);
  else
    add_piece<WHITE, false>(square);
}

void list_further_jumps(Square square) {
  moves.capture_found = 0;
  moves.move_count = 0;
  if (position.side_to_move == BLACK)
    add_piece<BLACK, true>(square);
  else
    add_piece<WHITE, true>(square);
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
