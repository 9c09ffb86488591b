// Mouse driver wrappers: functions 0 to 3, gated by mouse_enabled.
#include "display/mouse.h"

#include "platform/pc.h"

MouseState mouse;

void mouse_reset() {
  if (pc::mouse_reset() == 0) {
    mouse.mouse_present = 0;
    mouse.mouse_enabled = 0;
  } else {
    mouse.mouse_present = 1;
  }
}

void mouse_show() {
  if (mouse.mouse_enabled) pc::mouse_show();
}

void mouse_hide() {
  if (mouse.mouse_enabled) pc::mouse_hide();
}

int16_t mouse_buttons() {
  if (!mouse.mouse_enabled) return 0;
  // The driver call fills ints, so the position passes through locals before it is narrowed to the
  // 16-bit fields.
  int x = 0, y = 0;
  const int buttons = pc::mouse_state(x, y);
  mouse.mouse_x = int16_t(x);
  mouse.mouse_y = int16_t(y);
  return int16_t(buttons);
}

void mouse_drop_clicks() {
  // Tests mouse_present rather than mouse_enabled, so presses can be dropped even while the mouse
  // is switched off.
  if (mouse.mouse_present) pc::mouse_drop_presses();
}
