// Whether a window manager looks after the window: without one (a bare X
// server) nothing carries out a request for fullscreen, and the window has
// to cover the screen by itself.
#pragma once

#include <SDL2/SDL.h>

namespace pc {

bool window_manager_present(SDL_Window* window);

} // namespace pc
