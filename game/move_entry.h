// The human's move: the piece under the board cursor, then a direction key
// or a click on the destination, jump by jump until a capture is complete.
#pragma once

#include <cstdint>

// Digits 1 2 3 4 6 7 8 9, then the keypad keys that act like them
// (End Down PgDn Left Right Home Up PgUp, by their scan codes).
extern const char DIRECTION_KEYS[];

// Column and row change on the screen for the digits in keypad layout.
struct ScreenStep {
  int16_t dx, dy;
};
extern const ScreenStep DIRECTION_STEPS[8];

// The board change for direction index 0 to 7: the screen direction, negated
// while the board is drawn turned, so that a key always moves its way on the
// screen.
ScreenStep direction_step(int16_t index);

// 1 when a complete move was made, 0 when none was (nothing changed: a
// capture left half way is taken back).
int16_t enter_human_move();
// The saved start of a move, as at power-on.
void forget_entry_start();

// 1: shows the listed pieces on their destinations; 0: puts them back.
void show_destinations(int16_t flag);
