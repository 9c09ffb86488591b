// Taking moves back: the game keeps no earlier positions, so the position is
// rebuilt from the start of the record by replaying it. The record can also
// be restarted from the current position, which then becomes its start.
#pragma once

#include <cstdint>

#include "board/position.h"

// The current position becomes the start of an empty record (with a beep).
void start_new_record();
// Takes the last step of the record back and redraws the board; nothing
// when the record is empty.
void undo_move();
// The position after the first n steps of the record, without display.
void replay_record(int16_t n);
