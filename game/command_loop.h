// One game: set-up, then passes of panel, game-end test, cursor, a
// non-blocking poll of keyboard and mouse, and the command that arrived.
#pragma once

#include <cstdint>

// The keys that end the poll; a key's index is its position. 0 to 7 move the
// cursor, 8 to 15 are the keypad keys that act like the digit at index - 8.
extern const char COMMAND_KEYS[];
inline constexpr int16_t COMMAND_KEY_COUNT = 59;

struct CommandLoopState {
  int16_t blink_phase = 0;  // bit 2 of the tick count at the last blink (0 or 4)
};
extern CommandLoopState command_loop;

// The key's index in COMMAND_KEYS by its low 8 bits, or -1.
int16_t command_index(int16_t key);

// Plays one game; returns with session.last_key 27 (ESC), 3 (CTRL-C) or
// 113 (the menu's quit item).
void run_game();

// Waits until no mouse button is down, then for SPACE or the left button
// alone; other keys are read and dropped.
void wait_space_or_click();
