// The page's key map: any key event gives at most one PC key, and a typed
// character comes only from a key that holds exactly one well-formed
// character of the PC set.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/utf8_reference.h"
#include "platform/cp437.h"
#include "platform/web/keymap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input in{data, size};
  const uint8_t flags = in.byte();
  const std::string rest(reinterpret_cast<const char*>(in.data), in.size);
  const size_t cut = rest.find('\0');
  const std::string key = rest.substr(0, cut);
  const std::string code = cut == std::string::npos ? "" : rest.substr(cut + 1).c_str();
  pc::DomKey k{key.c_str(), code.c_str()};
  k.ctrl = flags & 1;
  k.alt = flags & 2;
  k.shift = flags & 4;
  k.meta = flags & 8;
  k.alt_graph = flags & 16;
  pc::PcKey out{};
  if (!pc::map_dom_key(k, out)) return 0;
  if (k.meta || (out.ch == 0) == (out.scan == 0)) std::abort();
  // The named keys and Ctrl's letters give codes below 32: any other
  // character was typed.
  if (out.ch >= 32) {
    uint32_t cp = 0;
    const auto* s = reinterpret_cast<const unsigned char*>(key.data());
    const size_t length = fuzz::well_formed(s, key.size(), cp);
    if (length == 0 || length != key.size() || pc::cp437_from_unicode(cp) != out.ch) std::abort();
  }
  return 0;
}
