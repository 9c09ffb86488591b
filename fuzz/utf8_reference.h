// UTF-8 as the Unicode standard's table of well-formed byte sequences has it,
// written apart from the program's decoder so that the fuzz targets can hold
// one against the other.
#pragma once

#include <cstddef>
#include <cstdint>

namespace fuzz {

// The length of the well-formed sequence at the start of s[0..n), 0 when
// there is none; `cp` gets its code point.
inline size_t well_formed(const unsigned char* s, size_t n, uint32_t& cp) {
  if (n == 0) return 0;
  const unsigned char b0 = s[0];
  auto in = [&](size_t i, unsigned lo, unsigned hi) { return i < n && s[i] >= lo && s[i] <= hi; };
  if (b0 <= 0x7F) {
    cp = b0;
    return 1;
  }
  if (b0 >= 0xC2 && b0 <= 0xDF && in(1, 0x80, 0xBF)) {
    cp = (b0 & 0x1Fu) << 6 | (s[1] & 0x3Fu);
    return 2;
  }
  // Second bytes: E0 A0..BF, E1..EC 80..BF, ED 80..9F, EE..EF 80..BF.
  if (b0 >= 0xE0 && b0 <= 0xEF) {
    const unsigned lo = b0 == 0xE0 ? 0xA0 : 0x80, hi = b0 == 0xED ? 0x9F : 0xBF;
    if (in(1, lo, hi) && in(2, 0x80, 0xBF)) {
      cp = (b0 & 0x0Fu) << 12 | (s[1] & 0x3Fu) << 6 | (s[2] & 0x3Fu);
      return 3;
    }
    return 0;
  }
  // F0 90..BF, F1..F3 80..BF, F4 80..8F.
  if (b0 >= 0xF0 && b0 <= 0xF4) {
    const unsigned lo = b0 == 0xF0 ? 0x90 : 0x80, hi = b0 == 0xF4 ? 0x8F : 0xBF;
    if (in(1, lo, hi) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF)) {
      cp = (b0 & 0x07u) << 18 | (s[1] & 0x3Fu) << 12 | (s[2] & 0x3Fu) << 6 | (s[3] & 0x3Fu);
      return 4;
    }
  }
  return 0;
}

// Reads one byte of the fuzz input, 0 past its end.
struct Input {
  const uint8_t* data;
  size_t size;
  uint8_t byte() {
    if (size == 0) return 0;
    --size;
    return *data++;
  }
};

} // namespace fuzz
