// The VGA palette: two sets of 16 mappings and the colour registers they use.
#include "display/video.h"

#include "platform/pc.h"

// Colour k uses register k below 8 and register 48 + k above, in both sets;
// the sets differ only in the register values below.
const uint8_t PALETTE_REGISTERS[32] = {
    0, 1, 2, 3, 4, 5, 6, 7, 56, 57, 58, 59, 60, 61, 62, 63,
    0, 1, 2, 3, 4, 5, 6, 7, 56, 57, 58, 59, 60, 61, 62, 63,
};

namespace {

struct DacValue {
  uint8_t reg, red, green, blue;
};

// Brown pieces, orange rims and the two greens of the board, normal and dimmed.
constexpr DacValue NORMAL_LOOK[] = {
    {6, 40, 20, 5}, {62, 58, 29, 7}, {3, 0, 25, 25}, {57, 0, 35, 35}};
constexpr DacValue ALTERNATIVE_LOOK[] = {
    {6, 30, 15, 2}, {62, 45, 22, 2}, {3, 0, 15, 15}, {57, 0, 25, 25}};
constexpr DacValue SHARED_LOOK[] = {{61, 58, 40, 20}, {63, 60, 60, 60}};

void set_dac(const DacValue& v) { set_dac_register(v.reg, v.red, v.green, v.blue); }

} // namespace

void set_palette_register(int16_t reg, int16_t value) {
  if (is_vga()) pc::set_palette_register(reg, value);
}

void set_dac_register(int16_t reg, int16_t red, int16_t green, int16_t blue) {
  if (is_vga()) pc::set_dac_register(reg, red, green, blue);
}

void blank_palette() {
  for (int16_t k = 0; k < 16; ++k) set_palette_register(k, 0);
}

void load_palette() {
  for (int16_t k = 0; k < 16; ++k)
    set_palette_register(k, PALETTE_REGISTERS[(display.alt_colours + k) & 31]);
  for (const DacValue& v : display.alt_colours ? ALTERNATIVE_LOOK : NORMAL_LOOK) set_dac(v);
  for (const DacValue& v : SHARED_LOOK) set_dac(v);
}

void prepare_screen(int16_t flag) {
  if (flag) {
    set_graphics_mode();
    if (is_vga()) blank_palette();
  } else if (is_vga()) {
    load_palette();
  }
}
