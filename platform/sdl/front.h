// The machine in a window: the program runs on a thread of its own while
// the window, input and sound live on the main thread.
#pragma once

#include "platform/machine.h"

namespace pc {

// Runs `entry` on the machine in a window until the program ends or the
// window is closed; returns the program's exit status.
int run_sdl(int (*entry)(), const MachineConfig& config);

} // namespace pc
