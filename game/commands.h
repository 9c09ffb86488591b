// The commands of the game loop that are more than a flag toggle.
#pragma once

#include <cstdint>

// Marks every piece that may move now and waits for SPACE or a click.
void show_movable_pieces();

// "+" and "-": the computer's time per move within 0 to 10 seconds, 0 being
// the easy mode; the average is measured afresh.
void change_time_per_move(int16_t key);

// VGA: the square numbers until a key or a mouse button.
void show_board_numbers();

// The notice and the closing pages in text mode, then the board again.
void show_information_pages();
