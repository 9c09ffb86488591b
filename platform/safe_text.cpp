/*
 * Copies quoted input one code point at a time, keeping printable ones byte for byte and turning
 * each byte of the others into an escape.
 */
#include "platform/safe_text.h"

#include "platform/cp437.h"

namespace pc {

namespace {

void append_hex(std::string& out, unsigned char byte) {
  static constexpr char HEX[] = "0123456789ABCDEF";
  out += "\\x";
  out += HEX[byte >> 4];
  out += HEX[byte & 15];
}

} // namespace

std::string safe_text(std::string_view input, size_t most) {
  const auto* begin = reinterpret_cast<const unsigned char*>(input.data());
  const auto* whole_end = begin + input.size();
  const auto* end = begin + (input.size() > most ? most : input.size());
  // The cut falls between characters, not inside one.
  for (int back = 0; back < 3 && end > begin && end < whole_end && (*end & 0xC0) == 0x80; ++back) --end;
  std::string out;
  for (const unsigned char* p = begin; p < end;) {
    const unsigned char* start = p;
    // Has to move p forward even on a bad byte, or the loop would never end.
    const long cp = next_code_point(p, end);
    if (cp >= 0x20 && cp != 0x7F && (cp < 0x80 || cp > 0x9F))
      out.append(reinterpret_cast<const char*>(start), size_t(p - start));
    else
      for (const unsigned char* q = start; q < p; ++q) append_hex(out, *q);
  }
  // Comes on top of `most`, which counts input bytes; an escaped byte alone takes four characters.
  if (end < whole_end) out += "...";
  return out;
}

} // namespace pc
