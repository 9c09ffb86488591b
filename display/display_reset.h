// The display's state as at power-on: the display kind and screen geometry,
// the text output, the devices' timing, the mouse and the sprite store.
#pragma once

void reset_display_state();
