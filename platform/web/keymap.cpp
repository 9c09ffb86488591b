#include "platform/web/keymap.h"

#include <cstring>

#include "platform/cp437.h"

namespace pc {

namespace {

constexpr uint8_t PC_F1 = 59;

struct Named {
  const char* key;
  PcKey pc;
};

// Keys by their names. The keypad's digits with NumLock off arrive named as
// the cursor block's keys (Numpad5 as "Clear"); with NumLock on they are
// digits and type text.
constexpr Named NAMED[] = {
    {"Enter", {13, 0}},      {"Escape", {27, 0}},    {"Esc", {27, 0}},       {"Backspace", {8, 0}},
    {"Tab", {9, 0}},         {"Home", {0, 71}},      {"ArrowUp", {0, 72}},   {"Up", {0, 72}},
    {"PageUp", {0, 73}},     {"ArrowLeft", {0, 75}}, {"Left", {0, 75}},      {"Clear", {0, 76}},
    {"ArrowRight", {0, 77}}, {"Right", {0, 77}},     {"End", {0, 79}},       {"ArrowDown", {0, 80}},
    {"Down", {0, 80}},       {"PageDown", {0, 81}},  {"Insert", {0, 82}},    {"Delete", {0, 83}},
    {"Del", {0, 83}},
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
      out = {0, uint8_t(PC_F1 + n - 1)};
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
