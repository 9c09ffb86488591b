// The PC character set: each code's Unicode code point, and back.
#pragma once

#include <cstdint>

namespace pc {

// Unicode code point of each character code 0 to 255 (0 for code 0).
extern const uint16_t CP437_UNICODE[256];

// The character code of a code point, or -1 when the set has none. Code
// points below 0x80 map to themselves.
int cp437_from_unicode(uint32_t code_point);

// Decodes the UTF-8 character at `s`, which must lie before `end`, and moves
// `s` past it. Returns its code point, or -1 for a sequence that is cut short
// or malformed (then `s` stands after its first byte): a lone continuation
// byte, an overlong form, a surrogate (U+D800 to U+DFFF), a code point past
// U+10FFFF, or a lead of five bytes or more.
long next_code_point(const unsigned char*& s, const unsigned char* end);

} // namespace pc
