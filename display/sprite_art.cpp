// Assembles the stored images and packs pictures into the display formats.
#include "display/sprite_art.h"

// Planes follow one another whole, not interleaved by row: a 48 x 48 picture gives four runs of
// 288 bytes. The width must be a multiple of 8, as the division drops leftover pixels.
void pack_planes(const uint8_t* colours, int width_px, int height, uint8_t* out) {
  const int bytes = width_px / 8;
  for (int plane = 0; plane < 4; ++plane)
    for (int y = 0; y < height; ++y)
      for (int b = 0; b < bytes; ++b) {
        uint8_t v = 0;
        for (int bit = 0; bit < 8; ++bit)
          if (colours[y * width_px + b * 8 + bit] >> plane & 1) v |= uint8_t(0x80 >> bit);
        *out++ = v;
      }
}

void pack_bits(const uint8_t* pixels, int width_px, int height, uint8_t* out) {
  const int bytes = width_px / 8;
  for (int y = 0; y < height; ++y)
    for (int b = 0; b < bytes; ++b) {
      // Any nonzero pixel sets its bit, the leftmost in bit 7.
      uint8_t v = 0;
      for (int bit = 0; bit < 8; ++bit)
        if (pixels[y * width_px + b * 8 + bit]) v |= uint8_t(0x80 >> bit);
      *out++ = v;
    }
}

const SpriteArt& sprite_art() {
  // Static storage keeps the returned reference valid after the call.
  static SpriteArt art;
  static bool drawn = false;
  if (!drawn) {
    draw_vga_art(art);
    draw_cga_art(art);
    drawn = true;
  }
  return art;
}
