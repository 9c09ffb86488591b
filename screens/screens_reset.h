// The screens' state as at power-on: the coded text's reader and the tile
// border.
#pragma once

void reset_screens_state();
