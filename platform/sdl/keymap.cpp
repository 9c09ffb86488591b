/*
 * Turns SDL key presses and typed UTF-8 text into PC keys, which carry either a character or, with
 * the character zero, a scan code. key_types_text divides the work: a press it claims yields
 * nothing from map_key_down, and its character comes through map_text_input instead, so a stroke
 * is not queued twice. Nothing is remembered between calls.
 */
#include "platform/sdl/keymap.h"

#include <cstring>

#include "platform/cp437.h"
#include "platform/key_codes.h"

namespace pc {

namespace {

// The keypad's keys with NumLock off, and the separate cursor block.
int navigation_scan(SDL_Scancode scan) {
  switch (scan) {
    case SDL_SCANCODE_KP_7: case SDL_SCANCODE_HOME: return keys::HOME;
    case SDL_SCANCODE_KP_8: case SDL_SCANCODE_UP: return keys::UP;
    case SDL_SCANCODE_KP_9: case SDL_SCANCODE_PAGEUP: return keys::PGUP;
    case SDL_SCANCODE_KP_4: case SDL_SCANCODE_LEFT: return keys::LEFT;
    case SDL_SCANCODE_KP_5: return keys::CENTRE;
    case SDL_SCANCODE_KP_6: case SDL_SCANCODE_RIGHT: return keys::RIGHT;
    case SDL_SCANCODE_KP_1: case SDL_SCANCODE_END: return keys::END;
    case SDL_SCANCODE_KP_2: case SDL_SCANCODE_DOWN: return keys::DOWN;
    case SDL_SCANCODE_KP_3: case SDL_SCANCODE_PAGEDOWN: return keys::PGDN;
    case SDL_SCANCODE_KP_0: case SDL_SCANCODE_INSERT: return keys::INS;
    case SDL_SCANCODE_KP_PERIOD: case SDL_SCANCODE_DELETE: return keys::DEL;
    default: return 0;
  }
}

// SDL numbers the keypad digits 1 to 9 and then 0, so the range from KP_1 to KP_0 covers all ten.
bool is_keypad_digit_or_point(SDL_Scancode scan) {
  return (scan >= SDL_SCANCODE_KP_1 && scan <= SDL_SCANCODE_KP_0) || scan == SDL_SCANCODE_KP_PERIOD;
}

} // namespace

bool key_types_text(SDL_Keycode key, SDL_Scancode scan, uint16_t mod) {
  if (mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) return false;
  // Must come before the test of the key code: SDL gives keypad keys codes above 0x40000000, which
  // that test refuses even when NumLock makes them type digits.
  if (is_keypad_digit_or_point(scan)) return (mod & KMOD_NUM) != 0;
  if (scan == SDL_SCANCODE_KP_ENTER || scan == SDL_SCANCODE_RETURN || scan == SDL_SCANCODE_TAB ||
      scan == SDL_SCANCODE_BACKSPACE || scan == SDL_SCANCODE_ESCAPE)
    return false;
  // Everything else that has a printable key code types text.
  return key >= 32 && key < 0x40000000 && key != SDLK_DELETE;
}

int map_key_down(SDL_Keycode key, SDL_Scancode scan, uint16_t mod, PcKey* out) {
  if (key_types_text(key, scan, mod)) return 0;
  switch (scan) {
    case SDL_SCANCODE_RETURN: case SDL_SCANCODE_KP_ENTER: *out = {keys::ENTER, 0}; return 1;
    case SDL_SCANCODE_ESCAPE: *out = {keys::ESC, 0}; return 1;
    case SDL_SCANCODE_BACKSPACE: *out = {keys::BACKSPACE, 0}; return 1;
    case SDL_SCANCODE_TAB: *out = {keys::TAB, 0}; return 1;
    default: break;
  }
  if (scan >= SDL_SCANCODE_F1 && scan <= SDL_SCANCODE_F10 && !(mod & (KMOD_CTRL | KMOD_ALT | KMOD_SHIFT))) {
    *out = {0, uint8_t(keys::F1 + (scan - SDL_SCANCODE_F1))};
    return 1;
  }
  if (mod & KMOD_CTRL) {
    // Ctrl with a letter of the user's layout, or with the key at a letter's
    // place when the layout has no Latin letters there.
    int letter = -1;
    // The layout's letter goes first: on a French keyboard Ctrl with the key marked A, at the
    // place of Q, gives 1 and not 17.
    if (key >= 'a' && key <= 'z') letter = int(key - 'a');
    else if (scan >= SDL_SCANCODE_A && scan <= SDL_SCANCODE_Z) letter = int(scan - SDL_SCANCODE_A);
    if (letter >= 0) {
      *out = {uint8_t(letter + 1), 0};
      return 1;
    }
  }
  if (int nav = navigation_scan(scan)) {
    // With NumLock on, a keypad digit gets this far only with Ctrl, Alt or GUI held, and then
    // gives no key.
    if (is_keypad_digit_or_point(scan) && (mod & KMOD_NUM)) return 0;
    *out = {0, uint8_t(nav)};
    return 1;
  }
  return 0;
}

int map_text_input(const char* utf8, PcKey* out, int max) {
  int n = 0;
  const auto* s = reinterpret_cast<const unsigned char*>(utf8);
  const auto* end = s + std::strlen(utf8);
  // A dropped character takes no slot, so max limits the keys written, not the characters read.
  while (s < end && n < max) {
    const long cp = next_code_point(s, end);
    const int c = cp < 0 ? -1 : cp437_from_unicode(uint32_t(cp));
    if (c > 0 && c != 127) out[n++] = {uint8_t(c), 0};
  }
  return n;
}

} // namespace pc
