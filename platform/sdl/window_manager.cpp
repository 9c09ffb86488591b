/*
 * Asks the X server itself, over SDL's own connection, whether a window manager runs and whether
 * it shows the window fullscreen. Built without X11, or when SDL uses another video system, it
 * takes a manager for granted and goes by SDL's window flags.
 */
#include "platform/sdl/window_manager.h"

#ifdef ZORB_HAVE_X11
#include <SDL2/SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace pc {

#ifdef ZORB_HAVE_X11
// A window manager of today names its own window on the root window.
bool window_manager_present(SDL_Window* window) {
  SDL_SysWMinfo info;
  // SDL reads this version to know the structure's layout, so it has to be set before the call.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
  Display* display = info.info.x11.display;
  // True means look up without creating: None shows that no client has ever named this atom, so no
  // manager has announced itself.
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                        &format, &count, &after, &data);
  const bool found = status == Success && data && count == 1;
  if (data) XFree(data);
  return found;
}

bool shown_fullscreen(SDL_Window* window) {
  const bool by_sdl = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return by_sdl;
  Display* display = info.info.x11.display;
  const Atom state = XInternAtom(display, "_NET_WM_STATE", True);
  const Atom fullscreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", True);
  if (state == None || fullscreen == None) return by_sdl;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  bool full = false;
  if (XGetWindowProperty(display, info.info.x11.window, state, 0, 64, False, XA_ATOM, &type, &format, &count,
                         &after, &data) == Success && data && format == 32) {
    // Xlib delivers format 32 items as longs, even where a long has 64 bits, so Atom is the right
    // element type.
    const Atom* atoms = reinterpret_cast<const Atom*>(data);
    for (unsigned long i = 0; i < count; ++i) full = full || atoms[i] == fullscreen;
  }
  if (data) XFree(data);
  return full;
}
#else
bool window_manager_present(SDL_Window*) { return true; }
bool shown_fullscreen(SDL_Window* window) { return SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN; }
#endif

} // namespace pc
