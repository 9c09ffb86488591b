// Input quoted in error lines: nothing a terminal would act on, and short.
#include <gtest/gtest.h>

#include <string>

#include "platform/safe_text.h"

namespace {

TEST(SafeText, ControlBytesAndMalformedBytesAreWrittenAsHex) {
  struct Case {
    std::string input, shown;
  } cases[] = {
      {"plain words", "plain words"},
      {"\x1B[2J", "\\x1B[2J"},
      {"one\rtwo\nthree\t", "one\\x0Dtwo\\x0Athree\\x09"},
      {std::string("a\0b", 3), "a\\x00b"},
      {"\x7F", "\\x7F"},
      {"\xC2\x9B" "31m", "\\xC2\\x9B31m"},  // the C1 control CSI
      {"\xC2\xA3 \xE2\x95\x94", "\xC2\xA3 \xE2\x95\x94"},  // well-formed characters stay
      {"\xC1\x81\xA2\xF8", "\\xC1\\x81\\xA2\\xF8"},
      {"\\x41", "\\x41"},
  };
  for (const Case& c : cases) EXPECT_EQ(pc::safe_text(c.input), c.shown) << c.shown;
}

TEST(SafeText, LongInputIsCutAfterEightyBytesBetweenCharacters) {
  EXPECT_EQ(pc::safe_text(std::string(100000, 'x')), std::string(80, 'x') + "...");
  EXPECT_EQ(pc::safe_text(std::string(80, 'x')), std::string(80, 'x'));
  // A two-byte character across the cut goes whole to the part left out.
  const std::string pounds = std::string(79, 'x') + "\xC2\xA3" + "tail";
  EXPECT_EQ(pc::safe_text(pounds), std::string(79, 'x') + "...");
  // Escapes count the input's bytes, so the line stays within four times.
  EXPECT_EQ(pc::safe_text(std::string(200, '\r')).size(), 80u * 4 + 3);
  // Made safe twice, a message stays as it was.
  const std::string once = pc::safe_text("bad \x1B value");
  EXPECT_EQ(pc::safe_text(once, 1000), once);
}

} // namespace
