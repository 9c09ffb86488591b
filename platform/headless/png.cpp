/*
 * Turns 32-bit pixels into PNG files through libpng. A captured frame is first expanded from
 * palette indexes to 0xRRGGBB and then takes the same path as raw pixels. One row at a time is
 * repacked into bytes and handed to the library, so only a single packed row is held here.
 */
#include "platform/headless/png.h"

#include <png.h>

#include <cstdio>
#include <vector>

namespace pc {

namespace {

// Writes 0xAARRGGBB or 0xRRGGBB pixels as 8-bit RGBA or RGB.
bool write_pixels(int width, int height, const uint32_t* pixels, bool alpha, const std::string& path) {
  if (width <= 0 || height <= 0) return false;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // libpng reports an error by jumping back to this setjmp, which then returns nonzero, so
  // failures of the calls below end in this branch too. png_jmpbuf needs a valid png, hence the
  // order of the tests.
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8,
               alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  const size_t channels = alpha ? 4 : 3;
  std::vector<png_byte> row(size_t(width) * channels);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint32_t c = pixels[size_t(y) * size_t(width) + size_t(x)];
      png_byte* out = &row[size_t(x) * channels];
      // Shifts fix the byte order whatever the machine's endianness: 0xFF102030 gives 10 20 30,
      // then FF when alpha is kept.
      out[0] = png_byte(c >> 16);
      out[1] = png_byte(c >> 8);
      out[2] = png_byte(c);
      if (alpha) out[3] = png_byte(c >> 24);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // fclose flushes what is still buffered, so a full disk may show only here.
  return std::fclose(f) == 0;
}

} // namespace

bool write_rgb_png(int width, int height, const uint32_t* rgb, const std::string& path) {
  return write_pixels(width, height, rgb, false, path);
}

bool write_argb_png(int width, int height, const uint32_t* argb, const std::string& path) {
  return write_pixels(width, height, argb, true, path);
}

bool write_png(const Frame& frame, const std::string& path) {
  std::vector<uint32_t> rgb(frame.pixels.size());
  // The mask keeps the palette index within 0 to 15.
  for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = frame.rgb[frame.pixels[i] & 15];
  return write_rgb_png(frame.width, frame.height, rgb.data(), path);
}

} // namespace pc
