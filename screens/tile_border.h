// The border of decoration tiles around the title screen and the help pages,
// and the pause that ends each help page.
#pragma once

#include <cstdint>

// The border is a ring of cells of the decoration set: 26 columns wide and
// BORDER_ROWS high (25 on VGA, 19 on CGA and EGA).
inline constexpr int16_t BORDER_COLUMNS = 26;
int16_t border_rows();

struct TileBorder {
  // Bit 1 of the tick count at the last tile change (0 or 2); it starts
  // unlike both, so the first wait already changes a tile.
  int16_t border_phase = 1;
};
extern TileBorder tile_border;

// Every cell of the ring with a random tile. Needs the decoration set loaded.
void draw_random_border();
// One random tile pair: the top and bottom cells of a column, or the left
// and right cells of a row, after the next retrace.
void change_border_cell();
// change_border_cell whenever bit 1 of the tick count has changed (about
// nine changes a second); for screens that animate the border while waiting.
void animate_border();

// Ends a help page: border, palette, continue prompt; then a fresh blank
// screen with the cursor at the start of the next page's text in colour 14.
void page_pause();
