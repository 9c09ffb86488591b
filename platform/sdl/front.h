// The machine in a window: the program runs on a thread of its own while
// the window, input and sound live on the main thread.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/machine.h"

namespace pc {

// What a measuring tool may watch of the window.
struct FrontHooks {
  // Called on the window's thread after each present, with the video
  // generation that the picture shows.
  std::function<void(uint64_t generation)> presented;
};

// Runs `entry` on the machine in a window until the program ends or the
// window is closed; returns the program's exit status.
int run_sdl(int (*entry)(), const MachineConfig& config, const FrontHooks& hooks = {});

} // namespace pc
