// The variant selection screen before every game: title, introduction, the
// settings line, and the keys that change the variant.
#pragma once

#include <cstdint>

// Names of the game types on the settings line, 8 characters each.
extern const char* const GAME_TYPE_NAMES[3];

// Runs until SPACE or a left click (play), ESC (leave the program) or
// CTRL-C (quit at once); leaves 32, 27 or 3 in session.last_key.
void title_screen();

// Applies one key of the selection screen to the variant: F1 corner, F2 game
// type, F3/F4 width, F5/F6 height, - and + men. Keys that would leave a
// range, and all others, change nothing.
void apply_variant_key(int16_t key);

// The settings line, each key hint after the value it changes.
void show_variant_line();
