// The page's key map on this machine: what one browser key event gives the
// PC, and nothing for a key whose text is not one well-formed character.
#include <gtest/gtest.h>

#include "platform/web/keymap.h"

namespace {

TEST(WebKeyMap, TypedCharactersNamedKeysAndMalformedText) {
  struct Case {
    const char* key;
    const char* code;
    bool ctrl;
    bool mapped;
    uint8_t ch, scan;
  } cases[] = {
      {"a", "KeyA", false, true, 'a', 0},
      {"\xC2\xA3", "Digit3", false, true, 0x9C, 0},  // the pound sign
      {"Enter", "Enter", false, true, 13, 0},
      {"ArrowUp", "ArrowUp", false, true, 0, 72},
      {"F10", "F10", false, true, 0, 68},
      {"c", "KeyC", true, true, 3, 0},
      // Overlong "A", a lone continuation byte, a five-byte lead, a surrogate,
      // a code point past U+10FFFF: nothing, whatever the key's place.
      {"\xC1\x81", "KeyA", false, false, 0, 0},
      {"\xA2", "KeyA", false, false, 0, 0},
      {"\xF8\x80\x80\xBF", "KeyA", false, false, 0, 0},
      {"\xED\xA0\x80", "KeyA", false, false, 0, 0},
      {"\xF4\x90\x80\x80", "KeyA", false, false, 0, 0},
      {"\xC1\x81", "KeyB", true, true, 2, 0},  // Ctrl takes the key's place then
  };
  for (const Case& c : cases) {
    pc::DomKey k{c.key, c.code};
    k.ctrl = c.ctrl;
    pc::PcKey out{};
    ASSERT_EQ(pc::map_dom_key(k, out), c.mapped) << c.key;
    if (!c.mapped) continue;
    EXPECT_EQ(out.ch, c.ch) << c.key;
    EXPECT_EQ(out.scan, c.scan) << c.key;
  }
}

} // namespace
