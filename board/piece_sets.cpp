/*
 * Builds the mapping between board squares and bits, then fills the piece sets through it. The
 * layout reads the variant, the geometry's direction offsets and the board's OFF_BOARD marks, so
 * those must be in place first; refilling the sets needs the finished layout.
 */
#include "board/piece_sets.h"

#include "board/geometry.h"

PieceSets piece_sets;

void build_set_layout() {
  PieceSets& p = piece_sets;
  const int width = variant.width, height = variant.height;
  // Widths 7 and 8 both give span 9 and shifts 4 and 5; width 10 gives 11, 5 and 6.
  const int span = width % 2 == 0 ? width + 1 : width + 2;
  p.near_shift = (span - 1) / 2;
  p.far_shift = (span + 1) / 2;
  for (uint64_t& set : p.square_set) set = 0;
  for (Square& s : p.bit_square) s = 0;
  for (uint64_t& set : p.row_set) set = 0;
  for (uint64_t& set : p.row_of_bit) set = 0;
  for (uint64_t& set : p.by_code) set = 0;
  p.playable = 0;
  // The lowest playable square of row 1 is bit 0.
  int origin = -1;
  for (int r = 1; r <= height; ++r)
    for (int c = 1; c <= width; ++c) {
      const Square s = square_at(c, r);
      if (position.board[s] == OFF_BOARD) continue;
      if (origin < 0) origin = r * span + c;
      // On an 8-wide board whose first playable square is column 1, row 1, origin is 10; column 2,
      // row 2 gets (18 + 2 - 10) / 2 = 5, one far shift up from bit 0.
      const int bit = (r * span + c - origin) / 2;
      p.square_set[s] = 1ULL << bit;
      p.bit_square[bit] = s;
      p.row_set[r] |= 1ULL << bit;
      p.playable |= 1ULL << bit;
    }
  // The direction order of each side: forward pair first, lower column first.
  const BoardGeometry& g = geometry;
  const int16_t order[2][4] = {{g.dir_lower_left, g.dir_lower_right, g.dir_higher_left, g.dir_higher_right},
                               {g.dir_higher_left, g.dir_higher_right, g.dir_lower_left, g.dir_lower_right}};
  for (int white = 0; white < 2; ++white)
    for (int jump = 0; jump < 2; ++jump)
      for (int directions = 0; directions < 16; ++directions) {
        uint64_t packed = 0;
        int n = 0;
        // Offsets are packed without gaps: directions 5 (bits 0 and 2) fills words 0 and 1 and
        // leaves the rest 0.
        for (int k = 0; k < 4; ++k)
          if (directions & (1 << k)) packed |= uint64_t(uint16_t((jump + 1) * order[white][k])) << (16 * n++);
        p.packed_offsets[white][jump][directions] = packed;
      }
  for (int bit = 0; bit < 64; ++bit)
    for (int r = 1; r <= height; ++r)
      if (p.row_set[r] & (1ULL << bit)) p.row_of_bit[bit] = p.row_set[r];
}

void load_piece_sets() {
  PieceSets& p = piece_sets;
  uint64_t sets[8] = {};
  const BoardGeometry& g = geometry;
  for (int n = 1; n <= g.playable_count; ++n) {
    const Square s = g.numbered_square[n];
    // Empty squares fall into slot 0, which is not copied below.
    sets[position.board[s] & 7] |= p.square_set[s];
  }
  for (int code = BLACK_MAN; code <= WHITE_KING; ++code) p.by_code[code] = sets[code];
}
