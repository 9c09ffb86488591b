// Display modes, the screen geometry of each display kind and the text colour.
#include "display/video.h"

#include "board/variant.h"
#include "display/graphics.h"
#include "display/sprites.h"
#include "platform/pc.h"

DisplaySettings display;
ScreenGeometry screen;

// Four columns are added to the board's width in bytes: 6 x 8 squares give 52, 5 x 10 give 54. The
// limits hold very small and very large boards to columns 52 and 64.
int16_t panel_column_for(int16_t square_width, int16_t board_width) {
  const int16_t column = int16_t(square_width * board_width + 4);
  return column < 52 ? 52 : column > 64 ? 64 : column;
}

void set_display_mode(int16_t mode) { pc::set_mode(mode); }

void set_graphics_mode() {
  // The cell width comes from the loaded sprite set, so load_sprites has to run before this for
  // the panel to match the board.
  screen.panel_column = panel_column_for(sprites.cell_width, variant.width);
  screen.char_height = 8;
  screen.screen_rows = 25;
  if (is_vga()) {
    screen.screen_rows = 30;
    screen.frame_buffer = pc::SEGMENT_VGA;
    set_display_mode(SIXTEEN_COLOUR_MODE);
    screen.char_height = 16;
    // Plain writes reach all four planes; no plane is forced.
    set_map_mask(0x0F);
    set_set_reset(0);
    set_enable_set_reset(0);
    set_text_colour(15);
    screen.board_top = 18;
  } else {
    screen.frame_buffer = pc::SEGMENT_CGA;
    set_display_mode(TWO_COLOUR_MODE);
    screen.board_top = 2;
  }
  screen.font = pc::font(16);
}

void set_text_colour(int16_t colour) {
  if (display.video_mode != CGA) display.text_colour = colour;
}

void set_text_screen(uint8_t attribute, int16_t row) {
  int first = 0, cells = 0;
  if (row == 0) {
    set_display_mode(TEXT_MODE);
    cells = 25 * 80;
  } else if (row >= 1 && row <= 25) {
    // Row 2 starts at cell 80. Each cell is two bytes with the attribute second, so its first
    // write goes to offset 161 and the characters stay.
    first = (row - 1) * 80;
    cells = 80;
  }
  for (int i = first; i < first + cells; ++i)
    pc::poke(pc::SEGMENT_CGA, uint16_t(i * 2 + 1), attribute);
}
