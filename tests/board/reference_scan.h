// Today's square-by-square scans and capture walk, kept as the reference
// that the generator on piece sets must match entry for entry: the same
// lists in the same order, the same capture_found, the same capture values.
#pragma once

#include "board/board.h"

namespace reference_scan {


// The list being written, held in locals while a scan runs: the list arrays
// are words like the board, so the compiler would otherwise reload every
// global after each store.
template <bool STORE>
struct Lister {
  const int16_t* board;
  int16_t* from_list;
  int16_t* step_list;
  int16_t* order_list;
  int count;     // entries listed, or counted while only steps were found
  int captures;
  int visit;
  int lower_left, lower_right, higher_left, higher_right;

  Lister()
      : board(position.board), from_list(moves.move_from), step_list(moves.move_step),
        order_list(moves.move_order), count(moves.move_count), captures(moves.capture_found),
        visit(pieces_of(position.side_to_move)), lower_left(geometry.dir_lower_left), lower_right(geometry.dir_lower_right),
        higher_left(geometry.dir_higher_left), higher_right(geometry.dir_higher_right) {}

  void commit() const {
    moves.move_count = int16_t(count);
    moves.capture_found = int16_t(captures);
  }

  void append(Square from, int step) {
    ++count;
    from_list[count] = from;
    step_list[count] = int16_t(step);
    order_list[count] = 0;
  }

  // Without STORE ordinary steps are only counted; captures are always listed.
  void append_step(Square from, int step) {
    if constexpr (STORE)
      append(from, step);
    else
      ++count;
  }

  // One direction of one piece. A capture discards every ordinary step listed
  // so far in this scan, from this piece or any earlier one.
  template <Side SIDE, bool MAN>
  void try_direction(Square from, int dir) {
    constexpr int16_t enemy_man = SIDE == BLACK ? WHITE_MAN : BLACK_MAN;
    constexpr int16_t enemy_bit = 6 - SIDE;
    const int16_t next = board[from + dir];
    if (next == EMPTY) {
      if (!captures) append_step(from, dir);
    } else if ((MAN ? next == enemy_man : (next & enemy_bit) != 0) && board[from + 2 * dir] == EMPTY) {
      if (!captures) {
        captures = 1;
        count = 0;
      }
      append(from, 2 * dir);
    }
  }

  // Forward pair first, lower column before higher column.
  template <Side SIDE>
  void add_piece(Square from) {
    --visit;
    if (SIDE == BLACK) {
      if (board[from] == BLACK_MAN) {
        try_direction<SIDE, true>(from, lower_left);
        try_direction<SIDE, true>(from, lower_right);
      } else {
        try_direction<SIDE, false>(from, lower_left);
        try_direction<SIDE, false>(from, lower_right);
        try_direction<SIDE, false>(from, higher_left);
        try_direction<SIDE, false>(from, higher_right);
      }
    } else {
      if (board[from] == WHITE_MAN) {
        try_direction<SIDE, true>(from, higher_left);
        try_direction<SIDE, true>(from, higher_right);
      } else {
        try_direction<SIDE, false>(from, higher_left);
        try_direction<SIDE, false>(from, higher_right);
        try_direction<SIDE, false>(from, lower_left);
        try_direction<SIDE, false>(from, lower_right);
      }
    }
  }

  template <Side SIDE>
  void visit_square(Square square) {
    if (board[square] & SIDE) add_piece<SIDE>(square);
  }

  template <Side SIDE>
  void visit_four(const Square* order) {
    visit_square<SIDE>(order[0]);
    visit_square<SIDE>(order[1]);
    visit_square<SIDE>(order[2]);
    visit_square<SIDE>(order[3]);
  }
};

// The standard board's fixed orders. Black walks the numbers 1 to 32; White
// walks row 1 to row 8, each row from the highest column down.
inline constexpr Square BLACK_ORDER[32] = {88, 86, 84, 82, 77, 75, 73, 71, 68, 66, 64, 62, 57, 55, 53, 51,
                                    48, 46, 44, 42, 37, 35, 33, 31, 28, 26, 24, 22, 17, 15, 13, 11};
inline constexpr Square WHITE_ORDER[32] = {17, 15, 13, 11, 28, 26, 24, 22, 37, 35, 33, 31, 48, 46, 44, 42,
                                    57, 55, 53, 51, 68, 66, 64, 62, 77, 75, 73, 71, 88, 86, 84, 82};

// The scan may end once every piece of the side has been seen.
template <bool STORE>
void scan_standard_black(Lister<STORE>& l) {
  const Square* o = BLACK_ORDER;
  for (int i = 0; i < 20; i += 4) l.template visit_four<BLACK>(o + i);
  if (l.visit == 0) return;
  l.template visit_four<BLACK>(o + 20);
  if (l.visit == 0) return;
  l.template visit_four<BLACK>(o + 24);
  if (l.visit == 0) return;
  l.template visit_four<BLACK>(o + 28);
}

template <bool STORE>
void scan_standard_white(Lister<STORE>& l) {
  const Square* o = WHITE_ORDER;
  for (int i = 0; i < 20; i += 4) l.template visit_four<WHITE>(o + i);
  if (l.visit == 0) return;
  l.template visit_four<WHITE>(o + 20);
  if (l.visit == 0) return;
  for (int i = 24; i < 32; i += 4) l.template visit_four<WHITE>(o + i);
}

// Four entries per loop test; the sentinels after the list name a border
// square, which the side test skips.
template <Side SIDE, bool STORE>
void scan_playable_squares(Lister<STORE>& l) {
  const Square* list = geometry.playable_squares;
  const int count = geometry.playable_count;
  for (int i = 1; i <= count; i += 4) {
    l.template visit_four<SIDE>(list + i);
    if (l.visit == 0) return;
  }
}

template <bool STORE>
void scan_side(Lister<STORE>& l) {
  const bool black = position.side_to_move == BLACK;
  if (geometry.standard_board) {
    if (black)
      scan_standard_black(l);
    else
      scan_standard_white(l);
  } else if (black) {
    scan_playable_squares<BLACK>(l);
  } else {
    scan_playable_squares<WHITE>(l);
  }
}



inline void add_piece_moves(Square square) {
  Lister<true> l;
  if (position.side_to_move == BLACK)
    l.add_piece<BLACK>(square);
  else
    l.add_piece<WHITE>(square);
  l.commit();
}

inline void generate_moves() {
  moves.move_count = 0;
  Lister<true> l;
  scan_side(l);
  l.commit();
}

inline int16_t count_moves() {
  moves.move_count = 0;
  Lister<false> l;
  scan_side(l);
  const int16_t counted = int16_t(l.count);
  if (!l.captures) l.count = 0;
  l.commit();
  return counted;
}

inline void generate_piece_moves(Square square) {
  moves.capture_found = 0;
  moves.move_count = 0;
  if (position.board[square] & position.side_to_move) add_piece_moves(square);
}

// The capture walk on the board with a nested list per level.
inline int16_t walk_level(int16_t value, int16_t first_level) {
  int16_t* board = position.board;
  const int16_t level = moves.ply;
  const int16_t count = moves.move_count;
  int16_t best = 0;
  for (int16_t i = 1; i <= count; ++i) {
    const Square from = moves.move_from[i];
    const int16_t step = moves.move_step[i];
    const Square to = Square(from + step);
    const Square middle = Square(from + step / 2);
    const int16_t mover = board[from];
    const int16_t taken = board[middle];
    int16_t sequence = int16_t(value + ((taken & KING_BIT) ? KING_POINTS : MAN_POINTS));
    if (level == first_level) {
      if (mover & KING_BIT) sequence = int16_t(sequence + KING_MOVER_POINTS);
      if (taken & KING_BIT) sequence = int16_t(sequence + KING_FIRST_POINTS);
    }
    board[from] = EMPTY;
    board[middle] = OFF_BOARD;
    board[to] = mover;
    {
      const NestedList<true> further(count);
      moves.capture_found = 1;
      moves.move_count = 0;
      add_piece_moves(to);
      if (moves.move_count > 0) {
        if (++moves.ply > MAX_WALK_LEVEL) fatal_stop(RECUR_OVERFLOW);
        sequence = walk_level(sequence, first_level);
        --moves.ply;
      }
    }
    board[to] = EMPTY;
    board[from] = mover;
    board[middle] = taken;
    moves.capture_value[i] = sequence;
    if (sequence > best) best = sequence;
  }
  return best;
}

inline int16_t score_capture_sequences() { return walk_level(0, moves.ply); }

} // namespace reference_scan
