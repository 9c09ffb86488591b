// Display kind, graphics mode, screen geometry and palette.
// CGA and EGA share the two-colour 640 x 200 mode and every drawing path;
// EGA only keeps the text colour that callers set. VGA is 640 x 480 in 16
// colours with a palette of its own.
#pragma once

#include <cstdint>

using VideoMode = int16_t;
inline constexpr VideoMode CGA = 0;
inline constexpr VideoMode EGA = 1;
inline constexpr VideoMode VGA = 2;

// BIOS display modes.
inline constexpr int16_t TEXT_MODE = 3;
inline constexpr int16_t TWO_COLOUR_MODE = 6;
inline constexpr int16_t SIXTEEN_COLOUR_MODE = 0x12;

struct DisplaySettings {
  VideoMode video_mode = CGA; // chosen once on the start page
  int16_t text_colour = 15;   // colour of character output in graphics modes
  int16_t alt_colours = 0;    // 0 normal colours, 16 the set for monochrome screens
};
extern DisplaySettings display;

// Set by set_graphics_mode; read by every drawing Part.
struct ScreenGeometry {
  int16_t screen_rows = 25;
  int16_t char_height = 8;
  int16_t board_top = 2;      // pixel row of the board's top edge
  int16_t board_left = 1;     // byte column of the board's left edge
  int16_t panel_column = 52;  // text column (from 1) where the side panel starts
  uint16_t frame_buffer = 0xB800;
  const uint8_t* font = nullptr; // 8 x 16 glyphs for the headline lettering
};
extern ScreenGeometry screen;

inline bool is_vga() { return display.video_mode == VGA; }

void set_display_mode(int16_t mode);
void set_graphics_mode();
void set_text_colour(int16_t colour);

// The 16 palette registers, indexed by alt_colours + colour.
extern const uint8_t PALETTE_REGISTERS[32];

void set_palette_register(int16_t reg, int16_t value);
void set_dac_register(int16_t reg, int16_t red, int16_t green, int16_t blue);
void blank_palette();
void load_palette();
void prepare_screen(int16_t flag);

// Text mode: attribute a for the whole screen (row 0, which also sets text
// mode) or for row 1 to 25 alone.
void set_text_screen(uint8_t attribute, int16_t row);

// panel_column for a square width in bytes and a board width in squares.
int16_t panel_column_for(int16_t square_width, int16_t board_width);
