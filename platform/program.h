// The program that the machine boots: its entry point is provided by the
// game (game/), the way a PC runs whatever program it is given.
#pragma once

namespace pc {

// Runs the whole program on the machine; returns its exit status.
int program_entry();

} // namespace pc
