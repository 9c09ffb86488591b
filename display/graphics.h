// Drawing primitives of the graphics modes. x counts byte columns of 8
// pixels and y pixel rows, so everything starts on an 8-pixel boundary.
//
// Frame buffers: the two-colour mode has 80 bytes a row, even rows from
// offset 0 and odd rows from 8192 (two interleaved banks); the VGA mode has
// four planes, plane p holding bit p of the colour, row y at y * 80. Bit 7
// of a byte is the leftmost pixel. Outside a primitive the map mask reaches
// all four planes and both set/reset registers are 0.
#pragma once

#include <cstdint>

// Images are opaque: two-colour ones are h rows of w bytes; VGA ones are four
// such blocks, plane 0 first.
void put_image(int16_t x, int16_t y, int16_t w, int16_t h, const uint8_t* image);
// Writes `pattern` into every byte; on VGA the planes in `plane_mask` are
// cleared, so a set bit shows colour 15 & ~plane_mask and a clear bit colour 0.
void fill_rect(int16_t x, int16_t y, int16_t w, int16_t h, uint8_t pattern, uint8_t plane_mask);

// Offset of row y in the two-colour frame buffer.
inline uint16_t cga_row_offset(int16_t y) {
  return uint16_t((y & 1) * 8192 + (y >> 1) * 80);
}

// VGA register access.
void set_map_mask(uint8_t planes);
void set_set_reset(uint8_t value);
void set_enable_set_reset(uint8_t planes);
