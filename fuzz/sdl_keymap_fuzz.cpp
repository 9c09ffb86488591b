// The window's key map: any key, scan code and modifiers give at most one PC
// key, and typed text gives one PC key for each well-formed character that
// the PC set has, none for anything else.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/utf8_reference.h"
#include "platform/cp437.h"
#include "platform/sdl/keymap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input in{data, size};
  uint32_t key = 0;
  for (int i = 0; i < 4; ++i) key = key << 8 | in.byte();
  const auto scan = SDL_Scancode((in.byte() << 8 | in.byte()) % SDL_NUM_SCANCODES);
  const uint16_t mod = uint16_t(in.byte() << 8 | in.byte());
  pc::PcKey out[33] = {};
  const int n = pc::map_key_down(SDL_Keycode(key), scan, mod, out);
  if (n < 0 || n > 1) std::abort();
  (void)pc::key_types_text(SDL_Keycode(key), scan, mod);

  const int max = in.byte() % 33;
  std::string text(reinterpret_cast<const char*>(in.data), in.size);
  text = text.substr(0, text.find('\0'));
  const int typed = pc::map_text_input(text.c_str(), out, max);
  if (typed < 0 || typed > max) std::abort();
  // The same text by the reference decoder.
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  int expected = 0;
  for (size_t i = 0; i < text.size() && expected < max;) {
    uint32_t cp = 0;
    const size_t length = fuzz::well_formed(s + i, text.size() - i, cp);
    i += length ? length : 1;
    const int c = length ? pc::cp437_from_unicode(cp) : -1;
    if (c <= 0 || c == 127) continue;
    if (expected >= typed || out[expected].ch != c || out[expected].scan != 0) std::abort();
    ++expected;
  }
  if (expected != typed) std::abort();
  return 0;
}
