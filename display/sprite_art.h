// The images the sprite store copies from, drawn once in code.
#pragma once

#include <cstdint>

inline constexpr int VGA_PIECE_BYTES = 6 * 48 * 4;   // 48 x 48 pixels, four planes
inline constexpr int CGA_PIECE_BYTES = 7 * 23;       // 56 x 23 pixels
inline constexpr int VGA_TILE_BYTES = 3 * 18 * 4;    // 24 x 18 pixels, four planes
inline constexpr int CGA_TILE_BYTES = 3 * 10;        // 24 x 10 pixels

struct SpriteArt {
  uint8_t vga_board[5][VGA_PIECE_BYTES]; // black man, black king, white man, white king, cursor
  uint8_t cga_board[4][CGA_PIECE_BYTES];
  uint8_t vga_decoration[3][VGA_TILE_BYTES];
  uint8_t cga_decoration[3][CGA_TILE_BYTES];
};

// Drawn on the first call; never changed afterwards.
const SpriteArt& sprite_art();

// Packing of a picture of colour indices (one byte a pixel, rows top first)
// into the stored formats.
void pack_planes(const uint8_t* colours, int width_px, int height, uint8_t* out);
void pack_bits(const uint8_t* pixels, int width_px, int height, uint8_t* out);

// The two halves of the drawing, one per display kind.
void draw_vga_art(SpriteArt& art);
void draw_cga_art(SpriteArt& art);
