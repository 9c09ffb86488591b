// The rules' state as at power-on: the variant, the position, the record and
// session, the geometry and piece sets built from the variant, the move lists,
// the opening book's state, the random generator and the board display hooks.
#pragma once

void reset_board_state();
