#include "platform/png.h"

#include <png.h>

#include <csetjmp>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/safe_text.h"

namespace pc {

namespace {

// libpng reports through these instead of printing to standard error: its
// error ends the write through the jump buffer with the message kept.
void on_png_error(png_structp png, png_const_charp message) {
  auto* why = static_cast<std::string*>(png_get_error_ptr(png));
  if (why->empty()) *why = message ? message : "libpng error";
  png_longjmp(png, 1);
}

void on_png_warning(png_structp, png_const_charp) {}

// The writes of libpng go straight to the descriptor, so that the first
// failing write (a full disk) ends the picture with the system's reason.
struct Output {
  int fd;
  std::string& why;
};

void write_data(png_structp png, png_bytep data, size_t length) {
  auto* out = static_cast<Output*>(png_get_io_ptr(png));
  if (!write_all(out->fd, data, length, out->why)) png_longjmp(png, 1);
}

void flush_data(png_structp) {}

// Encodes 0xAARRGGBB or 0xRRGGBB pixels as 8-bit RGBA or RGB into the open
// file; false with `why` set on any failure.
bool encode(int fd, int width, int height, const uint32_t* pixels, bool alpha, std::string& why) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &why, on_png_error, on_png_warning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  const size_t channels = alpha ? 4 : 3;
  std::vector<png_byte> row(size_t(width) * channels);
  if (!png || !info) {
    png_destroy_write_struct(&png, &info);
    why = "out of memory";
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  Output out{fd, why};
  png_set_write_fn(png, &out, write_data, flush_data);
  png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8,
               alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint32_t c = pixels[size_t(y) * size_t(width) + size_t(x)];
      png_byte* px = &row[size_t(x) * channels];
      px[0] = png_byte(c >> 16);
      px[1] = png_byte(c >> 8);
      px[2] = png_byte(c);
      if (alpha) px[3] = png_byte(c >> 24);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

// The file written whole or not at all, through a temporary file.
bool write_pixels(int width, int height, const uint32_t* pixels, bool alpha, const std::string& path,
                  std::string* why) {
  if (width <= 0 || height <= 0) {
    if (why) *why = "cannot write " + safe_text(path, QUOTED_PATH_BYTES) + ": an empty picture";
    return false;
  }
  return write_file_atomically(
      path, [&](int fd, std::string& reason) { return encode(fd, width, height, pixels, alpha, reason); }, why);
}

} // namespace

bool write_rgb_png(int width, int height, const uint32_t* rgb, const std::string& path, std::string* why) {
  return write_pixels(width, height, rgb, false, path, why);
}

bool write_argb_png(int width, int height, const uint32_t* argb, const std::string& path, std::string* why) {
  return write_pixels(width, height, argb, true, path, why);
}

bool write_png(const Frame& frame, const std::string& path, std::string* why) {
  std::vector<uint32_t> rgb(frame.pixels.size());
  for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = frame.rgb[frame.pixels[i] & 15];
  return write_rgb_png(frame.width, frame.height, rgb.data(), path, why);
}

} // namespace pc
