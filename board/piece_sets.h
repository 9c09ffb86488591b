// The pieces of the position as bit sets over the playable squares, kept
// beside the board for the move generator; the board stays what the rest of
// the program reads.
//
// Square (column c, row r) is bit (r * span + c - origin) / 2, where the span
// is odd (width + 1 or width + 2): every playable square then has the same
// parity of r * span + c, so each diagonal direction is one fixed shift on
// every board. The bits between the rows belong to no square, so a shift off
// either side of the board lands on a bit that no set holds; shifts off the
// top and the bottom leave the 64 bits or land there too (10 x 10 uses 55).
#pragma once

#include <bit>
#include <cstdint>

#include "board/position.h"

struct PieceSets {
  // Indexed by piece code & 7: BLACK_MAN, BLACK_KING, WHITE_MAN, WHITE_KING.
  // Slot 0 takes what toggling an EMPTY or OFF_BOARD code writes; it is not read.
  uint64_t by_code[8] = {};
  // The layout of the current variant, rebuilt with the geometry.
  uint64_t square_set[BOARD_SIZE] = {};  // the square's bit, 0 off the board
  Square bit_square[64] = {};
  uint64_t playable = 0;
  uint64_t row_set[MAX_BOARD_SIDE + 1] = {};  // rows 1 to height
  uint64_t row_of_bit[64] = {};                // the row set of each square's bit
  // The offsets of a piece's moves for each set of its directions (bit k for
  // the k-th direction in the side's order), packed as four words in list
  // order: [White][jump][directions].
  uint64_t packed_offsets[2][2][16] = {};
  int near_shift = 4;  // up and to the lower column, or down and to the higher
  int far_shift = 5;   // up and to the higher column, or down and to the lower
};

extern PieceSets piece_sets;

// The layout for the current variant (called by build_geometry).
void build_set_layout();

// Refills the sets from the board.
void load_piece_sets();

// The lowest and the highest bit of a set that is not empty, and the set
// without its highest bit.
inline int lowest_bit(uint64_t set) { return std::countr_zero(set); }
inline int highest_bit(uint64_t set) { return 63 - std::countl_zero(set); }
inline uint64_t without_highest_bit(uint64_t set) { return set ^ (uint64_t(1) << highest_bit(set)); }

// Adds or removes a piece of `code` on `square` in the sets only.
inline void toggle_piece(Square square, int16_t code) {
  piece_sets.by_code[code & 7] ^= piece_sets.square_set[square];
}

// A piece of code `before` on `from` becomes `after` on `to` (a king when
// crowned), or back again: in the sets only. One write when the code stays.
inline void move_in_sets(Square from, Square to, int16_t before, int16_t after) {
  PieceSets& p = piece_sets;
  if (before == after) {
    p.by_code[before & 7] ^= p.square_set[from] | p.square_set[to];
  } else {
    p.by_code[before & 7] ^= p.square_set[from];
    p.by_code[after & 7] ^= p.square_set[to];
  }
}

// The number of bits of four sets together; the total must stay below 256.
// There is no population count instruction in the baseline instruction set,
// and the library call costs more than this.
[[gnu::always_inline]] inline int bits_in_four(uint64_t a, uint64_t b, uint64_t c, uint64_t d) {
  auto nibbles = [](uint64_t x) {
    x = x - ((x >> 1) & 0x5555555555555555ULL);
    return (x & 0x3333333333333333ULL) + ((x >> 2) & 0x3333333333333333ULL);
  };
  const uint64_t ab = nibbles(a) + nibbles(b), cd = nibbles(c) + nibbles(d);
  const uint64_t bytes = (ab & 0x0F0F0F0F0F0F0F0FULL) + ((ab >> 4) & 0x0F0F0F0F0F0F0F0FULL) +
                         (cd & 0x0F0F0F0F0F0F0F0FULL) + ((cd >> 4) & 0x0F0F0F0F0F0F0F0FULL);
  return int((bytes * 0x0101010101010101ULL) >> 56);
}
