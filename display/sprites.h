// The sprite store: the images of the current set, one format per display
// kind, and the loader that picks and, for large boards, shrinks them.
#pragma once

#include <cstdint>

inline constexpr int SPRITE_STORE_BYTES = 8000;

struct SpriteStore {
  uint8_t sprite_store[SPRITE_STORE_BYTES]; // image k at k * sprite_size
  int16_t sprite_size = 1152;               // bytes per image
  int16_t cell_width = 6;                   // bytes of one image and board square
  int16_t cell_height = 48;                 // pixel rows of one image and board square
};
extern SpriteStore sprites;

// Board set images: piece code - 2, and the VGA cursor.
inline constexpr int16_t IMAGE_BLACK_MAN = 0;
inline constexpr int16_t IMAGE_BLACK_KING = 1;
inline constexpr int16_t IMAGE_WHITE_MAN = 2;
inline constexpr int16_t IMAGE_WHITE_KING = 3;
inline constexpr int16_t IMAGE_CURSOR = 4;

// 1: the decoration tiles of the title and help screens; 0: the board set for
// the current board size (VGA also loads the palette).
void load_sprites(int16_t flag);

// Image k of the current set at the board cell of column c, row r (from 1).
void draw_cell_image(int16_t c, int16_t r, int16_t k);

// Crops `rows` rows from `first_row` and the pixels from column 4 of an image
// block `src_width` bytes wide into rows of `out_width` bytes (one byte fewer).
void shrink_block(const uint8_t* src, int16_t src_width, int16_t first_row, int16_t rows,
                  uint8_t* out);
