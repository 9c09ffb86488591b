// The UTF-8 decoder against its contract: it takes exactly the well-formed
// sequences (no overlong form, surrogate, code point past U+10FFFF, lead of
// five bytes or more, lone continuation byte) and on a refusal moves one
// byte on. Also the error lines' quoting (safe_text) on the same bytes.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/utf8_reference.h"
#include "platform/cp437.h"
#include "platform/safe_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const unsigned char* p = data;
  const unsigned char* end = data + size;
  while (p < end) {
    uint32_t want = 0;
    const size_t length = fuzz::well_formed(p, size_t(end - p), want);
    const unsigned char* at = p;
    const long got = pc::next_code_point(p, end);
    if (length == 0 ? (got != -1 || p != at + 1) : (got != long(want) || p != at + length)) std::abort();
    // Every character the PC set has maps back to the same code point.
    if (got > 0) {
      const int c = pc::cp437_from_unicode(uint32_t(got));
      if (c > 0 && got >= 0x80 && pc::CP437_UNICODE[c] != got) std::abort();
    }
  }
  // The quoted text: no control byte, well-formed throughout, cut short.
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::string safe = pc::safe_text(input, 40);
  const auto* s = reinterpret_cast<const unsigned char*>(safe.data());
  for (size_t i = 0; i < safe.size();) {
    uint32_t cp = 0;
    const size_t length = fuzz::well_formed(s + i, safe.size() - i, cp);
    if (length == 0 || cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp <= 0x9F)) std::abort();
    i += length;
  }
  if (safe.size() > 40 * 4 + 3) std::abort();
  if (pc::safe_text(safe, safe.size()) != safe) std::abort();  // its own output passes unchanged
  return 0;
}
