// put_image and fill_rect in both frame-buffer layouts.
#include "display/graphics.h"

#include "display/video.h"
#include "platform/pc.h"

namespace {

constexpr uint16_t SEQUENCER = 0x3C4;
constexpr uint16_t GRAPHICS_CONTROLLER = 0x3CE;
constexpr uint8_t MAP_MASK = 2;
constexpr uint8_t SET_RESET = 0;
constexpr uint8_t ENABLE_SET_RESET = 1;
constexpr uint8_t ALL_PLANES = 0x0F;

// The port selects the register and port + 1 takes its value, so the index must go out first.
void write_register(uint16_t port, uint8_t index, uint8_t value) {
  pc::port_out(port, index);
  pc::port_out(uint16_t(port + 1), value);
}

// For example, x = 2 and y = 3 give offset 242, the same in every plane.
uint16_t vga_offset(int16_t x, int16_t y) { return uint16_t(y * 80 + x); }

} // namespace

void set_map_mask(uint8_t planes) { write_register(SEQUENCER, MAP_MASK, planes); }
void set_set_reset(uint8_t value) { write_register(GRAPHICS_CONTROLLER, SET_RESET, value); }
void set_enable_set_reset(uint8_t planes) {
  write_register(GRAPHICS_CONTROLLER, ENABLE_SET_RESET, planes);
}

void put_image(int16_t x, int16_t y, int16_t w, int16_t h, const uint8_t* image) {
  if (!is_vga()) {
    for (int16_t row = y; row < y + h; ++row)
      for (int16_t col = x; col < x + w; ++col)
        pc::poke(pc::SEGMENT_CGA, uint16_t(cga_row_offset(row) + col), *image++);
    return;
  }
  // With set/reset enabled, a plane would take the set/reset value instead of the image byte.
  set_set_reset(0);
  set_enable_set_reset(0);
  // One plane at a time, so each image byte is a single write.
  for (int plane = 0; plane < 4; ++plane) {
    // Plane 2 gives mask 4; `image` keeps advancing from plane to plane, so 4 * w * h bytes are
    // read.
    set_map_mask(uint8_t(1 << plane));
    for (int16_t row = y; row < y + h; ++row)
      for (int16_t col = x; col < x + w; ++col)
        pc::poke(pc::SEGMENT_VGA, vga_offset(col, row), *image++);
  }
  // Without this, later writes would reach plane 3 only.
  set_map_mask(ALL_PLANES);
}

void fill_rect(int16_t x, int16_t y, int16_t w, int16_t h, uint8_t pattern, uint8_t plane_mask) {
  if (!is_vga()) {
    // This buffer has no planes, so plane_mask is ignored here.
    for (int16_t row = y; row < y + h; ++row)
      for (int16_t col = x; col < x + w; ++col)
        pc::poke(pc::SEGMENT_CGA, uint16_t(cga_row_offset(row) + col), pattern);
    return;
  }
  // Set/reset forces the masked planes to 0; the others take the pattern.
  set_map_mask(ALL_PLANES);
  set_set_reset(0);
  // With mask 6, planes 1 and 2 stay 0, so a set pattern bit shows colour 9.
  set_enable_set_reset(plane_mask);
  for (int16_t row = y; row < y + h; ++row)
    for (int16_t col = x; col < x + w; ++col)
      pc::poke(pc::SEGMENT_VGA, vga_offset(col, row), pattern);
  set_set_reset(0);
  // Disabling it again lets later writes carry their own data to every plane.
  set_enable_set_reset(0);
}
