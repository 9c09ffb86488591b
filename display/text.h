// Characters, strings and numbers at the text cursor, the side panel's rows,
// square and move names, and the headline lettering with its drop shadow.
#pragma once

#include <cstdint>

#include "board/position.h"

struct TextOutput {
  int16_t text_column = 1;    // the position last set by set_cursor (from 1)
  int16_t text_row = 1;
  int16_t output_count = 0;   // characters written; callers set it before pad_to
  int16_t headline_style = 0x13; // bits 0-3 ground colour, bit 4 drop shadow
};
extern TextOutput text;

inline constexpr int16_t HEADLINE_SHADOW = 0x10;

void set_cursor(int16_t column, int16_t row);
void put_char(uint8_t ch);
void put_text(const char* s);
void put_long(int32_t value);
void put_int(int16_t value);
void put_label_int(const char* label, int16_t value);
void put_int_label(int16_t value, const char* label);
void put_label_long(const char* label, int32_t value);
void pad_to(int16_t n);

void panel_line(const char* s, int16_t row);
void panel_line_value(const char* s, int16_t value, int16_t row);
void panel_text(const char* s, int16_t row);

void put_square_name(int16_t column, int16_t row);
void put_move_text(Square square, int16_t step);
int16_t find_char(const char* s, char c);

// VGA headline lettering: white glyphs on the style's ground colour.
void draw_glyph(int16_t x, int16_t y, uint8_t ch, int16_t style);
void put_headline_char(uint8_t ch);
void put_headline(const char* s);
