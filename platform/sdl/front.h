// The machine in a window: the program runs on a thread of its own while
// the window, input and sound live on the main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/face.h"

namespace pc {

// What a measuring tool may watch of the window.
struct FrontHooks {
  // Called on the window's thread after each present, with the video
  // generation that the picture shows.
  std::function<void(uint64_t generation)> presented;
};

// How the window starts, from the command line.
struct WindowOptions {
  bool fullscreen = false;
  int scale = 0;      // window size in 640 x 480 pictures; 0: the usual 960 x 720
  bool mute = false;  // no sound device is opened
  int volume = 50;    // 0 to 100
  bool resume = false;     // start with the kept game
  std::string load;        // start with game `game` of this file
  int game = 1;
};

// Runs `entry` on the machine in a window until the program ends or the
// window is closed; returns the program's exit status.
int run_sdl(int (*entry)(), const MachineConfig& config, const WindowOptions& options = {},
            const FrontHooks& hooks = {});

} // namespace pc
