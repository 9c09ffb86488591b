// The UTF-8 decoder that the window's typed text, the page's keys and the
// scripts share: well-formed characters only.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp437.h"

namespace {

// Each step of decoding: the code point, or -1 for a refused byte.
std::vector<long> decode(const std::string& bytes) {
  std::vector<long> got;
  // Bytes are read as unsigned so that 0x80 and above don't turn negative where char is signed.
  // The loop below ends only because next_code_point moves p forward itself.
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* end = p + bytes.size();
  while (p < end) got.push_back(pc::next_code_point(p, end));
  return got;
}

// A row's steps hold one -1 per refused byte, so they also check where decoding resumes:
// "a\xE2\x95" must give 'a', -1, -1, not a single -1 for the cut-off character.
TEST(Utf8Decoder, TakesWellFormedCharactersAndRefusesEveryOtherByteAlone) {
  struct Case {
    const char* what;
    // Built from a literal, so a NUL would end the row early. A hex escape also takes in any hex
    // digit after it, hence the split literal in "\xC3" "A".
    std::string bytes;
    std::vector<long> steps;
  } cases[] = {
      {"ASCII", "Az~", {'A', 'z', '~'}},
      {"two bytes", "\xC2\xA2\xDF\xBF", {0xA2, 0x7FF}},
      {"three bytes", "\xE0\xA0\x80\xE2\x95\x94\xEF\xBF\xBD", {0x800, 0x2554, 0xFFFD}},
      {"four bytes", "\xF0\x90\x80\x80\xF4\x8F\xBF\xBF", {0x10000, 0x10FFFF}},
      {"either side of the surrogates", "\xED\x9F\xBF\xEE\x80\x80", {0xD7FF, 0xE000}},
      // Overlong forms of "A" and of U+07FF, U+FFFF: each byte refused alone.
      {"overlong two bytes", "\xC1\x81", {-1, -1}},
      {"overlong C0", "\xC0\x80", {-1, -1}},
      {"overlong three bytes", "\xE0\x81\x81", {-1, -1, -1}},
      {"overlong three bytes, high", "\xE0\x9F\xBF", {-1, -1, -1}},
      {"overlong four bytes", "\xF0\x8F\xBF\xBF", {-1, -1, -1, -1}},
      {"surrogates", "\xED\xA0\x80\xED\xBF\xBF", {-1, -1, -1, -1, -1, -1}},
      {"past U+10FFFF", "\xF4\x90\x80\x80", {-1, -1, -1, -1}},
      {"lead F5", "\xF5\x80\x80\x80", {-1, -1, -1, -1}},
      {"five-byte lead", "\xF8\x80\x80\xBF", {-1, -1, -1, -1}},
      {"six-byte lead and FF", "\xFC\x80\xFF", {-1, -1, -1}},
      {"lone continuation bytes", "\xA2\xA3", {-1, -1}},
      {"cut short", "a\xE2\x95", {'a', -1, -1}},
      {"a lead before ASCII", "\xC3" "A", {-1, 'A'}},
  };
  for (const Case& c : cases) EXPECT_EQ(decode(c.bytes), c.steps) << c.what;
}

TEST(Utf8Decoder, EveryCharacterOfThePcSetComesBackToItsCode) {
  for (int code = 1; code < 256; ++code) {
    const uint32_t cp = pc::CP437_UNICODE[code];
    std::string bytes;
    // Encodes cp by hand, independently of the decoder. For 0xA3 the two-byte form is 0xC0 | 2 and
    // 0x80 | 0x23, giving C2 A3. Three bytes reach only to U+FFFF.
    if (cp < 0x80) bytes = char(cp);
    else if (cp < 0x800) bytes = {char(0xC0 | (cp >> 6)), char(0x80 | (cp & 63))};
    else bytes = {char(0xE0 | (cp >> 12)), char(0x80 | ((cp >> 6) & 63)), char(0x80 | (cp & 63))};
    // The braces make a vector of one element; parentheses would make cp zeros.
    ASSERT_EQ(decode(bytes), std::vector<long>{long(cp)}) << code;
    if (code >= 0x20 && code < 0x7F) continue;  // ASCII stays ASCII
    EXPECT_EQ(pc::cp437_from_unicode(cp), code) << code;
  }
}

} // namespace
