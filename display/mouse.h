// The thin layer over the mouse driver: reset, show and hide the pointer,
// and a non-blocking read of the buttons and the pointer position.
// The mouse is optional; without a driver every call but the reset is a no-op.
#pragma once

#include <cstdint>

// Button bits of mouse_buttons. Callers compare the exact value: both
// buttons together (3) count as neither.
inline constexpr int16_t MOUSE_LEFT = 1;
inline constexpr int16_t MOUSE_RIGHT = 2;

struct MouseState {
  int16_t mouse_present = 0; // 1 when the driver answered the last mouse_reset
  int16_t mouse_enabled = 1; // driver calls other than the reset only while 1
  int16_t mouse_x = 0;       // pointer position in pixels of the current mode,
  int16_t mouse_y = 0;       // as of the last mouse_buttons call
};
extern MouseState mouse;

// Driver reset. No driver: mouse_present = 0 and mouse_enabled = 0 for good;
// otherwise mouse_present = 1 and mouse_enabled keeps its value. The driver
// leaves the pointer hidden.
void mouse_reset();
// The driver counts hides; a show beyond them has no effect. Keep them paired
// around every drawing while the pointer may be visible.
void mouse_show();
void mouse_hide();
// Button bits (1 left, 2 right), storing the position in mouse_x, mouse_y;
// 0 and the position unchanged while the mouse is disabled. Never waits.
int16_t mouse_buttons();
// Forgets the clicks that no mouse_buttons call has seen yet: those made
// while the mouse was off, or just before it went off, are not for later.
void mouse_drop_clicks();
