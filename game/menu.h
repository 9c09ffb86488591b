// The mouse on the board screen: which square a pixel falls on, and the
// pull-down menu that the right button opens in the top-left corner.
#pragma once

#include <cstdint>

#include "board/position.h"

// Eight items of 21 characters: an 18-character label, then "[", the key
// that the item stands for, and "]".
extern const char MENU_ITEMS[];
inline constexpr int16_t MENU_WIDTH = 20;   // text columns of the box
inline constexpr int16_t MENU_ENTRIES = 8;

// The board square under the pixel, playable or not, following the board's
// orientation; 0 when the pixel is not over the board.
Square square_at_pixel(int16_t x, int16_t y);

// Runs the menu while the right button alone is held. Returns the item under
// the pointer when it was released (and puts its key in session.last_key),
// or 0. Erases the box to black and leaves the pointer hidden.
int16_t pull_down_menu();

// The box of w text columns with n items from `items`: text columns 2 to
// w + 1, rows 1 to n + 2, labels from column 3, framed in colour 14.
void draw_menu(int16_t w, int16_t n, const char* items);

// Writes exactly n characters (n at most 39): those of label before its first
// `stop` character or its end, then spaces.
void print_cut(const char* label, char stop, int16_t n);

// The key that item k (1 to 8) of MENU_ITEMS injects.
int16_t menu_item_key(int16_t k);
