// Whether a window manager looks after the window: without one (a bare X
// server) nothing carries out a request for fullscreen, and the window has
// to cover the screen by itself. And what it made of the window.
#pragma once

#include <SDL2/SDL.h>

namespace pc {

bool window_manager_present(SDL_Window* window);

// Whether the window is fullscreen as the window manager has it: it may have
// switched by its own key or menu, which SDL 2.26 does not follow in the
// window's flags. Without X11, SDL's flags.
bool shown_fullscreen(SDL_Window* window);

} // namespace pc
