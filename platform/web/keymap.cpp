#include "platform/web/keymap.h"

#include <cstring>

#include "platform/cp437.h"
#include "platform/key_codes.h"

namespace pc {

namespace {

struct Named {
  const char* key;
  PcKey pc;
};

// Keys by their names. The keypad's digits with NumLock off arrive named as
// the cursor block's keys (Numpad5 as "Clear"); with NumLock on they are
// digits and type text.
constexpr Named NAMED[] = {
    {"Enter", {keys::ENTER, 0}},     {"Escape", {keys::ESC, 0}},      {"Esc", {keys::ESC, 0}},
    {"Backspace", {keys::BACKSPACE, 0}}, {"Tab", {keys::TAB, 0}},         {"Home", {0, keys::HOME}},
    {"ArrowUp", {0, keys::UP}},      {"Up", {0, keys::UP}},           {"PageUp", {0, keys::PGUP}},
    {"ArrowLeft", {0, keys::LEFT}},  {"Left", {0, keys::LEFT}},       {"Clear", {0, keys::CENTRE}},
    {"ArrowRight", {0, keys::RIGHT}}, {"Right", {0, keys::RIGHT}},     {"End", {0, keys::END}},
    {"ArrowDown", {0, keys::DOWN}},  {"Down", {0, keys::DOWN}},       {"PageDown", {0, keys::PGDN}},
    {"Insert", {0, keys::INS}},      {"Delete", {0, keys::DEL}},      {"Del", {0, keys::DEL}},
};

// The one code point of `s` in UTF-8, or -1 when it holds none or several.
long single_code_point(const char* s) {
  const auto* p = reinterpret_cast<const unsigned char*>(s);
  const auto* end = p + std::strlen(s);
  if (p == end) return -1;
  const long cp = next_code_point(p, end);
  return p == end ? cp : -1;
}

// Ctrl with a letter of the user's layout, or with the key at a letter's
// place when the layout has no Latin letter there: 1 to 26, else 0.
int control_letter(const DomKey& k) {
  const long cp = single_code_point(k.key);
  if (cp >= 'a' && cp <= 'z') return int(cp - 'a' + 1);
  if (cp >= 'A' && cp <= 'Z') return int(cp - 'A' + 1);
  if (std::strncmp(k.code, "Key", 3) == 0 && k.code[3] >= 'A' && k.code[3] <= 'Z' && !k.code[4])
    return k.code[3] - 'A' + 1;
  return 0;
}

} // namespace

bool map_dom_key(const DomKey& k, PcKey& out) {
  if (k.meta) return false;
  for (const Named& n : NAMED) {
    if (std::strcmp(k.key, n.key) != 0) continue;
    out = n.pc;
    return true;
  }
  // F1 to F10 without modifiers.
  if (k.key[0] == 'F' && !k.ctrl && !k.alt && !k.shift) {
    const char* digits = k.key + 1;
    int n = 0;
    for (const char* d = digits; *d; ++d) n = (*d >= '0' && *d <= '9' && n < 100) ? n * 10 + (*d - '0') : 1000;
    if (*digits && n >= 1 && n <= 10) {
      out = {0, uint8_t(keys::F1 + n - 1)};
      return true;
    }
  }
  // Ctrl and Alt together without AltGr's flag is how some systems report
  // AltGr; it types text.
  const bool third_level = k.alt_graph || (k.ctrl && k.alt);
  if (k.ctrl && !third_level) {
    const int letter = control_letter(k);
    if (letter == 0) return false;
    out = {uint8_t(letter), 0};
    return true;
  }
  if (k.alt && !third_level) return false;
  // Everything else that types one character of the PC set.
  const long cp = single_code_point(k.key);
  if (cp < 32) return false;
  const int c = cp437_from_unicode(uint32_t(cp));
  if (c <= 0 || c == 127) return false;
  out = {uint8_t(c), 0};
  return true;
}

} // namespace pc
