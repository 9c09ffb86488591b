// Characters, strings and decimal numbers through the teletype output.
#include "display/text.h"

#include "display/video.h"
#include "platform/pc.h"

// Strings and numbers all reach the screen through put_char, which adds each character to
// text.output_count, the count pad_to works from.
TextOutput text;

void set_cursor(int16_t column, int16_t row) {
  // A rejected position leaves both the cursor and the recorded column and row unchanged.
  if (column < 1 || column > 80 || row < 1) return;
  text.text_column = column;
  text.text_row = row;
  pc::set_cursor(column - 1, row - 1);
}

void put_char(uint8_t ch) {
  ++text.output_count;
  pc::teletype(ch == 0 ? uint8_t(' ') : ch, uint8_t(display.text_colour));
}

void put_text(const char* s) {
  for (; *s; ++s) {
    put_char(uint8_t(*s));
    // A newline therefore adds 2 to output_count.
    if (*s == '\n') put_char('\r');
  }
}

void put_long(int32_t value) {
  if (value == 0) {
    put_char('0');
    return;
  }
  // The magnitude is taken unsigned so that the most negative value prints too.
  uint32_t v = uint32_t(value);
  if (value < 0) {
    put_char('-');
    v = 0u - v;
  }
  // Ten digits fit the largest magnitude, 2147483648. They are stored lowest first, 507 as 7, 0,
  // 5, and so printed from the end.
  char digits[10];
  int n = 0;
  for (; v != 0; v /= 10) digits[n++] = char('0' + v % 10);
  while (n > 0) put_char(uint8_t(digits[--n]));
}

void put_int(int16_t value) { put_long(value); }

void put_label_int(const char* label, int16_t value) {
  put_text(label);
  put_int(value);
}

void put_int_label(int16_t value, const char* label) {
  put_int(value);
  put_text(label);
}

void put_label_long(const char* label, int32_t value) {
  put_text(label);
  put_long(value);
}

// With 3 characters counted and n = 8 this writes five spaces; at n or beyond, none.
void pad_to(int16_t n) {
  while (text.output_count < n) put_char(' ');
}

// Index from 0 of the first match; the terminator is not searched, so c = 0 gives -1.
int16_t find_char(const char* s, char c) {
  for (int16_t i = 0; s[i]; ++i)
    if (s[i] == c) return i;
  return -1;
}
