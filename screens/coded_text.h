// Page text that carries its own colour changes and can hide passages on the
// 25-row screens, and the continue prompt that ends the pages.
#pragma once

#include <cstdint>

// A code is this byte and the code byte after it; neither is written.
inline constexpr uint8_t PAGE_CODE = 0x80;
// Code byte that switches writing off, then on again, on CGA and EGA; any
// other code byte sets the text colour to its low four bits.
inline constexpr uint8_t CODE_HIDE_TOGGLE = '+';

struct CodedTextState {
  int16_t text_visible = 1; // 0 inside a passage hidden on the 25-row screens
};
extern CodedTextState coded_text;

extern const char CONTINUE_PROMPT[];

// Writes a zero-terminated coded text at the display cursor.
void show_coded_text(const char* t);

// Polls until no mouse button is down, so that a click still held from the
// screen before does not count on this one.
void wait_buttons_up();

// Random tones, the continue prompt at the display cursor, then waits for
// SPACE or a click of the left button alone; other keys are dropped.
void wait_continue();
