// The board on the screen: one cell per square, the line around it, the
// cursor and the square numbers. All drawing maps board coordinates to
// screen cells in one place, so the picture follows session.board_inverted.
#pragma once

#include <cstdint>

#include "board/position.h"

// Drawing codes: the piece codes, EMPTY, and these.
inline constexpr int16_t BOARD_CONTENT = -1;   // whatever the board holds there
inline constexpr int16_t UNPLAYABLE_LOOK = 6;
inline constexpr int16_t CURSOR_LOOK = 7;

// Board column c and row r, from 1; code 0 or 2 to 7.
void draw_square(int16_t c, int16_t r, int16_t code);
void draw_board_square(int16_t c, int16_t r, int16_t code);
void draw_square_index(Square square, int16_t code);
void draw_board();
void draw_board_frame();
// Redraws the cells under the screen area of w byte columns and h text rows
// from the top-left corner, then the frame.
void repaint_board_area(int16_t w, int16_t h);
// VGA: each playable square's number in its cell.
void draw_square_numbers();

// Fills the rules' display record so that moves are animated and heard.
void install_board_display();
