// The machine's picture in the window, scaled to the 4:3 view.
#include "platform/sdl/picture.h"

#include <algorithm>
#include <string>

namespace pc {

namespace {

// True when the renderer draws on the processor: SDL's own software
// renderer, or OpenGL through a software rasteriser.
bool renders_in_software(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0) return true;
  const std::string name = info.name ? info.name : "";
  if (name == "software") return true;
  // A prefix test, so "opengles2" passes as well as "opengl". Other back ends are not asked for a
  // GL string and count as hardware.
  if (name.rfind("opengl", 0) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned int);
  auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (!get_string) return false;
  const unsigned char* text = get_string(0x1F01);  // GL_RENDERER
  const std::string gl = text ? reinterpret_cast<const char*>(text) : "";
  for (const char* soft : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
    if (gl.find(soft) != std::string::npos) return true;
  return false;
}

// Draws the machine's picture: whole-factor nearest-neighbour enlargement to
// at least the view's size, then a smooth reduction to the exact 4:3 view,
// so pixels stay crisp and rows of the 200-line mode stay even.
void present_rendered(WindowPicture& p, const Frame& frame) {
  // The sizes start at 0, so the first frame makes the texture and later ones remake it only when
  // the mode's size changes.
  if (frame.width != p.picture_w || frame.height != p.picture_h) {
    if (p.picture) SDL_DestroyTexture(p.picture);
    p.picture = SDL_CreateTexture(p.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                  frame.width, frame.height);
    SDL_SetTextureScaleMode(p.picture, SDL_ScaleModeNearest);
    p.picture_w = frame.width;
    p.picture_h = frame.height;
  }
  void* pixels;
  int pitch;
  if (SDL_LockTexture(p.picture, nullptr, &pixels, &pitch) == 0) {
    for (int y = 0; y < frame.height; ++y) {
      auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(pixels) + y * pitch);
      const uint8_t* src = &frame.pixels[static_cast<size_t>(y * frame.width)];
      // Only the low four bits pick a colour, so the index stays within 0 to 15; the top byte
      // makes the pixel opaque.
      for (int x = 0; x < frame.width; ++x) row[x] = 0xFF000000u | frame.rgb[src[x] & 15];
    }
    SDL_UnlockTexture(p.picture);
  }

  int out_w, out_h;
  SDL_GetRendererOutputSize(p.renderer, &out_w, &out_h);
  ViewRect view = fit_picture(out_w, out_h);
  // Rounded up, so the smooth step never has to enlarge. A 320 x 200 mode in a 960 x 720 view
  // gives kx = 1279 / 320 = 3 and ky = 919 / 200 = 4: a 960 x 800 texture, then reduced to 720
  // rows. The floor of 1 keeps a view of no size from asking for an empty texture.
  int kx = std::max(1, (view.w + frame.width - 1) / frame.width);
  int ky = std::max(1, (view.h + frame.height - 1) / frame.height);
  int sw = frame.width * kx, sh = frame.height * ky;
  if (sw != p.scaled_w || sh != p.scaled_h) {
    if (p.scaled) SDL_DestroyTexture(p.scaled);
    p.scaled = SDL_CreateTexture(p.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, sw, sh);
    SDL_SetTextureScaleMode(p.scaled, SDL_ScaleModeLinear);
    p.scaled_w = sw;
    p.scaled_h = sh;
  }
  SDL_SetRenderDrawColor(p.renderer, 0, 0, 0, 255);
  if (p.scaled) {
    SDL_SetRenderTarget(p.renderer, p.scaled);
    SDL_RenderCopy(p.renderer, p.picture, nullptr, nullptr);
    SDL_SetRenderTarget(p.renderer, nullptr);
  }
  // Clears the window, not the texture, so the render target has to be reset first; the black left
  // outside the view forms the bars.
  SDL_RenderClear(p.renderer);
  SDL_Rect dst{view.x, view.y, view.w, view.h};
  SDL_RenderCopy(p.renderer, p.scaled ? p.scaled : p.picture, nullptr, &dst);
  SDL_RenderPresent(p.renderer);
}

void present_on_surface(SDL_Window* window, WindowPicture& p, const Frame& frame) {
  // Asked for on every call because SDL drops the old surface when the window is resized; a stored
  // pointer would dangle.
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (!surface) return;
  SDL_Surface* target = surface;
  // The scaler writes 32-bit pixels, so a window of another depth gets them by way of a staging
  // surface of the same size.
  if (surface->format->BytesPerPixel != 4) {
    if (!p.staging || p.staging->w != surface->w || p.staging->h != surface->h) {
      if (p.staging) SDL_FreeSurface(p.staging);
      p.staging = SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_XRGB8888);
      // A new surface holds none of the last picture, so the scaler must not leave out pixels as
      // unchanged.
      p.scaler.invalidate();
      if (!p.staging) return;
    }
    target = p.staging;
  }
  PixelLayout layout{target->format->Rshift, target->format->Gshift, target->format->Bshift};
  if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return;
  ViewRect changed = p.scaler.draw(frame, static_cast<uint32_t*>(target->pixels), target->w, target->h,
                                   target->pitch / 4, layout);
  if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
  if (changed.w <= 0 || changed.h <= 0) return;
  SDL_Rect rect{changed.x, changed.y, changed.w, changed.h};
  if (target != surface) SDL_BlitSurface(target, &rect, surface, &rect);
  SDL_UpdateWindowSurfaceRects(window, &rect, 1);
}

} // namespace

void output_size(SDL_Window* window, const WindowPicture& p, int& out_w, int& out_h) {
  if (p.renderer) {
    SDL_GetRendererOutputSize(p.renderer, &out_w, &out_h);
  } else if (SDL_Surface* s = SDL_GetWindowSurface(window)) {
    out_w = s->w;
    out_h = s->h;
  } else {
    SDL_GetWindowSize(window, &out_w, &out_h);
  }
}

void present(SDL_Window* window, WindowPicture& p, Machine& m, Frame& frame) {
  m.frame_into(frame, true);
  if (p.renderer) present_rendered(p, frame);
  else present_on_surface(window, p, frame);
}

bool open_picture(SDL_Window* window, WindowPicture& p) {
  p.renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC |
                                                  SDL_RENDERER_TARGETTEXTURE);
  if (!p.renderer || renders_in_software(p.renderer)) {
    // SDL does not allow a window surface beside a renderer on the same window, so the renderer
    // goes first.
    if (p.renderer) SDL_DestroyRenderer(p.renderer);
    p.renderer = nullptr;
    // The window's own pixels, sent to the X server as they are rather
    // than through a texture of a software OpenGL.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (!SDL_GetWindowSurface(window)) p.renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  }
  return p.renderer || SDL_GetWindowSurface(window);
}

// Textures go before the renderer, which would free them itself and leave the pointers dangling.
// The window's surface belongs to the window and is not freed here. The reset to a blank struct
// makes a second call do nothing.
void close_picture(WindowPicture& p) {
  if (p.scaled) SDL_DestroyTexture(p.scaled);
  if (p.picture) SDL_DestroyTexture(p.picture);
  if (p.renderer) SDL_DestroyRenderer(p.renderer);
  if (p.staging) SDL_FreeSurface(p.staging);
  p = WindowPicture{};
}

} // namespace pc
