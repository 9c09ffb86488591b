// The side panel's fixed lines: title, game type, level, side to move, cursor
// and key hints. Rows 5 to 13 belong to the search display and the messages,
// row 21 to the move entry.
#pragma once

#include <cstdint>

// Brings every fixed line up to date without clearing the screen. The
// engine's IQ level and time per move come as arguments because the display
// sits below the engine: callers pass engine_settings.iq_level and
// engine_settings.time_per_move. Leaves the text colour at 14 and the cursor
// after the cursor line.
void draw_panel(int16_t iq_level, int32_t time_per_move);
