// How the window draws the machine's picture. With a graphics processor the
// renderer scales it; with a software renderer (or none) it is scaled on the
// processor straight into the window's surface, and only what changed is
// sent to the screen.
#pragma once

#include <SDL2/SDL.h>

#include "platform/face.h"
#include "platform/view.h"

namespace pc {

struct WindowPicture {
  SDL_Renderer* renderer = nullptr;  // none: the window's surface
  SoftwareScaler scaler;
  SDL_Surface* staging = nullptr;  // for a window surface that is not 32-bit
  SDL_Texture* picture = nullptr;  // the mode's pixels
  SDL_Texture* scaled = nullptr;   // the same, enlarged by whole factors
  int picture_w = 0, picture_h = 0;
  int scaled_w = 0, scaled_h = 0;
};

// A renderer on a graphics processor, else the window's surface (or SDL's
// software renderer where the window has none); false with neither.
bool open_picture(SDL_Window* window, WindowPicture& p);
// Shows the machine as it is now, in `frame`'s memory.
void present(SDL_Window* window, WindowPicture& p, Machine& m, Frame& frame);
// The size of what the window shows, in pixels.
void output_size(SDL_Window* window, const WindowPicture& p, int& out_w, int& out_h);
void close_picture(WindowPicture& p);

} // namespace pc
