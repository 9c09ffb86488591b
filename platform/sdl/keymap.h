// From the host's keyboard to the PC's: what one key press or one piece of
// typed text puts into the console input queue.
#pragma once

#include <SDL2/SDL_keyboard.h>

#include "platform/pc_key.h"

namespace pc {

// A key press. Printable characters are not produced here but from the text
// that the user's keyboard layout types (map_text_input), so "+" or "*" work
// on every layout. Returns the number of PC keys written to `out` (0 or 1).
int map_key_down(SDL_Keycode key, SDL_Scancode scan, uint16_t mod, PcKey* out);

// Typed text (UTF-8): one PC key per character of the PC set, others dropped.
// Returns the number written, at most `max`.
int map_text_input(const char* utf8, PcKey* out, int max);

// True when a key press will also arrive as typed text, so map_key_down
// leaves it alone.
bool key_types_text(SDL_Keycode key, SDL_Scancode scan, uint16_t mod);

} // namespace pc
