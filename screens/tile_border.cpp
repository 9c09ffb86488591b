// The decoration tile border and the help pages' pause.
#include "screens/tile_border.h"

#include "board/random.h"
#include "display/devices.h"
#include "display/sprites.h"
#include "display/text.h"
#include "display/video.h"
#include "screens/coded_text.h"

// Draws the ring of tiles at random and keeps it moving while a screen waits. animate_border
// compares the clock's phase with the one stored here and lets change_border_cell redraw one pair
// when they differ; page_pause draws a whole new ring instead and leaves the stored phase alone.
TileBorder tile_border;

namespace {

constexpr int16_t TILE_KINDS = 3;

int16_t random_tile() { return int16_t(next_random() % TILE_KINDS); }

} // namespace

int16_t border_rows() { return is_vga() ? 25 : 19; }

void draw_random_border() {
  const int16_t rows = border_rows();
  for (int16_t c = 1; c <= BORDER_COLUMNS; ++c) {
    draw_cell_image(c, 1, random_tile());
    draw_cell_image(c, rows, random_tile());
  }
  // Starting at row 1 again draws the four corners a second time, so the tile from this loop is
  // the one that stays.
  for (int16_t r = 1; r <= rows; ++r) {
    draw_cell_image(1, r, random_tile());
    draw_cell_image(BORDER_COLUMNS, r, random_tile());
  }
}

void change_border_cell() {
  const int16_t rows = border_rows();
  const int16_t c = int16_t(next_random() % BORDER_COLUMNS + 1);
  const int16_t r = int16_t(next_random() % rows + 1);
  const int16_t k = random_tile();
  wait_retrace();
  if (next_random() & 1) {
    draw_cell_image(c, 1, k);
    draw_cell_image(c, rows, k);
  } else {
    draw_cell_image(1, r, k);
    draw_cell_image(BORDER_COLUMNS, r, k);
  }
}

void animate_border() {
  const Ticks now = read_ticks();
  // Ticks 4 and 5 give phase 0, 6 and 7 give 2. From 4 or 5 the wait below is handed tick 6, just
  // where the phase flips.
  const int16_t phase = int16_t(now & 2);
  // The next cell changes with the next phase, after a retrace: till then
  // the title's loop waits for input alone.
  idle_until_tick(Ticks((now | 1) + 1), true);
  if (phase == tile_border.border_phase) return;
  tile_border.border_phase = phase;
  change_border_cell();
}

void page_pause() {
  draw_random_border();
  set_text_colour(15);
  prepare_screen(0);
  set_cursor(6, is_vga() ? 26 : 22);
  wait_continue();
  prepare_screen(1);
  set_cursor(1, is_vga() ? 5 : 3);
  set_text_colour(14);
}
