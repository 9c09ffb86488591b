// Every record the program keeps, as at power-on: what a fresh start of the
// program finds, whatever an earlier run in the same process left. Resets
// the folders below too (board, engine, display, screens).
#pragma once

void reset_game_state();
