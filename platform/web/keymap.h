// From a browser key press to the PC's keyboard: the same mapping as the
// window's. The page passes the key event's `key` (what the user's layout
// types, or the key's name) and `code` (the key's place on the keyboard).
#pragma once

#include "platform/pc_key.h"

namespace pc {

struct DomKey {
  const char* key;   // KeyboardEvent.key: "a", "+", "Enter", "ArrowUp", "F1"...
  const char* code;  // KeyboardEvent.code: "KeyA", "Numpad8", "F1"...
  bool ctrl = false, alt = false, shift = false, meta = false;
  bool alt_graph = false;  // the layout's third-level shift (AltGr) is held
};

// The PC key of one key press; false when the press gives the PC nothing
// (the browser may then keep its own action for it).
bool map_dom_key(const DomKey& k, PcKey& out);

} // namespace pc
