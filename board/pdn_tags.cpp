/*
 * Looks up and stores PDN tags in a fixed table, checking name and value before anything is
 * written, and turns game results into their PDN text.
 */
#include <cstring>

#include "board/pdn.h"
#include "board/pdn_lexer.h"

const char* PdnTags::find(std::string_view name) const {
  for (int i = 0; i < count; ++i)
    if (name == tag[i].name) return tag[i].value;
  return nullptr;
}

bool pdn_tag_name_ok(std::string_view name) {
  if (name.empty() || name.size() >= size_t(PDN_TAG_NAME_BYTES)) return false;
  for (const char c : name)
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_')) return false;
  return true;
}

bool PdnTags::set(std::string_view name, std::string_view value) {
  // Both sizes must stay below those of their buffers, which leaves a byte for the closing zero; a
  // refusal here or further down changes nothing.
  if (!pdn_tag_name_ok(name) || value.size() >= size_t(PDN_TAG_VALUE_BYTES)) return false;
  // A value stands on one line of the file.
  for (const char c : value)
    if (pdn_bad_byte(static_cast<unsigned char>(c)) || c == '\n' || c == '\r') return false;
  int i = 0;
  while (i < count && name != tag[i].name) ++i;
  if (i == count) {
    // A full table refuses only new names; a name it already holds still gets its new value.
    if (count == PDN_MAX_TAGS) return false;
    ++count;
    std::memcpy(tag[i].name, name.data(), name.size());
    tag[i].name[name.size()] = '\0';
  }
  std::memcpy(tag[i].value, value.data(), value.size());
  tag[i].value[value.size()] = '\0';
  return true;
}

const char* pdn_result_text(PdnResult result) {
  switch (result) {
    case PdnResult::WHITE_WINS: return "1-0";
    case PdnResult::BLACK_WINS: return "0-1";
    case PdnResult::DRAW: return "1/2-1/2";
    case PdnResult::UNKNOWN: break;
  }
  return "*";
}

// Any game_end but 2 or 1 gives UNKNOWN, which is written as "*".
PdnResult pdn_result_of(int16_t game_end) {
  return game_end == 2 ? PdnResult::WHITE_WINS : game_end == 1 ? PdnResult::BLACK_WINS : PdnResult::UNKNOWN;
}
