#include "platform/sdl/video_driver.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <string>

namespace pc {

namespace {

bool set(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

bool absolute(const char* name) {
  const char* v = std::getenv(name);
  return v && *v == '/';
}

// SDL's drivers that show nothing on a screen.
bool shows_nothing(const std::string& driver) {
  return driver == "offscreen" || driver == "dummy" || driver == "evdev";
}

} // namespace

bool start_video(std::string& reason) {
  if (!set("SDL_VIDEODRIVER")) {
    // The real drivers, in SDL's order. Wayland only where its library can
    // look for a compositor: a socket named by a path, or any name in
    // XDG_RUNTIME_DIR; without that folder it prints a stray line.
    std::string list;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
      const std::string driver = SDL_GetVideoDriver(i);
      if (shows_nothing(driver)) continue;
      if (driver == "wayland" && !absolute("WAYLAND_DISPLAY") && !absolute("XDG_RUNTIME_DIR")) continue;
      list += (list.empty() ? "" : ",") + driver;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, list.c_str());
  }
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) return true;
  if (set("SDL_VIDEODRIVER")) reason = SDL_GetError();
  else if (set("DISPLAY")) reason = std::string("no X server answers on display ") + std::getenv("DISPLAY");
  else if (set("WAYLAND_DISPLAY")) reason = std::string("no Wayland compositor answers on ") + std::getenv("WAYLAND_DISPLAY");
  else reason = "no display (is DISPLAY set?)";
  return false;
}

} // namespace pc
