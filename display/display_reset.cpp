/*
 * Overwrites six shared display records with newly constructed defaults, so values detected or
 * changed earlier are lost.
 */
#include "display/display_reset.h"

#include "display/devices.h"
#include "display/mouse.h"
#include "display/sprites.h"
#include "display/text.h"
#include "display/video.h"

void reset_display_state() {
  display = DisplaySettings{};
  screen = ScreenGeometry{};
  text = TextOutput{};
  devices = Devices{};
  mouse = MouseState{};
  sprites = SpriteStore{};
}
