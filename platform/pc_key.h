// One key as the PC's console input queue holds it, what every face's key
// map and the headless scripts produce.
#pragma once

#include <cstdint>

namespace pc {

struct PcKey {
  uint8_t ch;    // character, or 0 for an extended key
  uint8_t scan;  // scan code of an extended key
};

} // namespace pc
