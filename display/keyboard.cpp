// Key poll: one direct console read without waiting or echo.
#include "display/devices.h"

#include "platform/pc.h"

KeyCode poll_key() {
  uint8_t ch = 0;
  if (!pc::console_input(ch)) return 0;
  // An extended key reads as 0; its scan code is the next byte in the queue.
  return ch != 0 ? KeyCode(ch) : KeyCode(-1);
}
