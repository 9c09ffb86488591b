// Headline lettering: on VGA each glyph is drawn plane by plane over a ground
// of its own colour, with a black drop shadow; on CGA it is plain text.
#include "display/text.h"

#include "display/graphics.h"
#include "display/video.h"
#include "platform/pc.h"

void draw_glyph(int16_t x, int16_t y, uint8_t ch, int16_t style) {
  const uint8_t* g = screen.font ? screen.font + ch * 16 : pc::font(16) + ch * 16;
  for (int plane = 0; plane < 4; ++plane) {
    set_map_mask(uint8_t(1 << plane));
    for (int k = 0; k < 16; ++k) {
      uint8_t v;
      if (!(style >> plane & 1)) {
        v = g[k];
      } else if (style & HEADLINE_SHADOW) {
        // A pixel whose upper-left neighbour is glyph goes dark; the
        // leftmost column of the cell never does.
        const uint8_t above = g[k == 0 ? 0 : k - 1];
        v = uint8_t(~((above >> 1) | (above & 0x80)) | g[k] | 0x80);
      } else {
        v = 0xFF;
      }
      pc::poke(pc::SEGMENT_VGA, uint16_t((y + k) * 80 + x), v);
    }
  }
  // The map mask stays at plane 3; the next primitive sets it again.
}

void put_headline_char(uint8_t ch) {
  if (ch == '\n') {
    ++text.text_row;
    return;
  }
  if (ch == '\r') {
    text.text_column = 0;
    return;
  }
  if (is_vga()) {
    draw_glyph(text.text_column, int16_t((text.text_row - 1) * 16), ch, text.headline_style);
  } else {
    if (text.text_row > 25) text.text_row = 25;
    set_cursor(text.text_column, text.text_row);
    put_char(ch);
  }
  if (++text.text_column > 79) {
    text.text_column = 0;
    ++text.text_row;
  }
}

void put_headline(const char* s) {
  for (; *s; ++s) put_headline_char(uint8_t(*s));
}
