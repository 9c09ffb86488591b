#include "platform/sdl/front.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/machine.h"
#include "platform/pc.h"
#include "platform/sdl/audio.h"
#include "platform/sdl/keymap.h"
#include "platform/sdl/screenshot.h"
#include "platform/sdl/video_driver.h"
#include "platform/sdl/window_games.h"
#include "platform/sdl/window_icon.h"
#include "platform/sdl/window_manager.h"
#include "platform/view.h"

namespace pc {

namespace {

// Keys the PC's keyboard buffer holds; further presses are dropped, as the
// BIOS does, so a held key cannot pile up while the program computes.
constexpr size_t KEY_BUFFER = 15;
constexpr Uint32 PROGRAM_ENDED = SDL_USEREVENT;

// Presents come no closer together than one frame of a 60 Hz display.
constexpr Uint32 MIN_PRESENT_GAP_MS = 16;
// Longest sleep of the window thread with nothing to do.
constexpr Uint32 IDLE_WAKE_MS = 1000;
constexpr Uint32 MACHINE_CHANGED = SDL_USEREVENT + 1;
constexpr Uint32 GAME_KEPT = SDL_USEREVENT + 2;
constexpr const char* WINDOW_TITLE = "Zorbelmantiko";
// How long the title shows what became of a screenshot.
constexpr Uint32 TITLE_MESSAGE_MS = 2000;
// Room kept above a new window for a window manager's title bar, which
// SDL cannot measure before the window is shown.
constexpr int TITLE_BAR_ALLOWANCE = 40;

struct Window {
  SDL_Window* window = nullptr;
  // With a graphics processor the picture is scaled by the renderer; with a
  // software renderer (or none) it is scaled on the processor straight into
  // the window's surface, and only what changed is sent to the screen.
  SDL_Renderer* renderer = nullptr;
  SoftwareScaler scaler;
  SDL_Surface* staging = nullptr;  // for a window surface that is not 32-bit
  bool covering_screen = false;    // fullscreen made by the window itself
  SDL_Rect windowed{0, 0, 0, 0};   // its place and size before
  SDL_Texture* picture = nullptr;  // the mode's pixels
  SDL_Texture* scaled = nullptr;   // the same, enlarged by whole factors
  int picture_w = 0, picture_h = 0;
  int scaled_w = 0, scaled_h = 0;
  SpeakerOutput speaker;
};

// Draws the machine's picture: whole-factor nearest-neighbour enlargement to
// at least the view's size, then a smooth reduction to the exact 4:3 view,
// so pixels stay crisp and rows of the 200-line mode stay even.
void present_rendered(Window& w, const Frame& frame) {
  if (frame.width != w.picture_w || frame.height != w.picture_h) {
    if (w.picture) SDL_DestroyTexture(w.picture);
    w.picture = SDL_CreateTexture(w.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                  frame.width, frame.height);
    SDL_SetTextureScaleMode(w.picture, SDL_ScaleModeNearest);
    w.picture_w = frame.width;
    w.picture_h = frame.height;
  }
  void* pixels;
  int pitch;
  if (SDL_LockTexture(w.picture, nullptr, &pixels, &pitch) == 0) {
    for (int y = 0; y < frame.height; ++y) {
      auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(pixels) + y * pitch);
      const uint8_t* src = &frame.pixels[static_cast<size_t>(y * frame.width)];
      for (int x = 0; x < frame.width; ++x) row[x] = 0xFF000000u | frame.rgb[src[x] & 15];
    }
    SDL_UnlockTexture(w.picture);
  }

  int out_w, out_h;
  SDL_GetRendererOutputSize(w.renderer, &out_w, &out_h);
  ViewRect view = fit_picture(out_w, out_h);
  int kx = std::max(1, (view.w + frame.width - 1) / frame.width);
  int ky = std::max(1, (view.h + frame.height - 1) / frame.height);
  int sw = frame.width * kx, sh = frame.height * ky;
  if (sw != w.scaled_w || sh != w.scaled_h) {
    if (w.scaled) SDL_DestroyTexture(w.scaled);
    w.scaled = SDL_CreateTexture(w.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, sw, sh);
    SDL_SetTextureScaleMode(w.scaled, SDL_ScaleModeLinear);
    w.scaled_w = sw;
    w.scaled_h = sh;
  }
  SDL_SetRenderDrawColor(w.renderer, 0, 0, 0, 255);
  if (w.scaled) {
    SDL_SetRenderTarget(w.renderer, w.scaled);
    SDL_RenderCopy(w.renderer, w.picture, nullptr, nullptr);
    SDL_SetRenderTarget(w.renderer, nullptr);
  }
  SDL_RenderClear(w.renderer);
  SDL_Rect dst{view.x, view.y, view.w, view.h};
  SDL_RenderCopy(w.renderer, w.scaled ? w.scaled : w.picture, nullptr, &dst);
  SDL_RenderPresent(w.renderer);
}

void present_on_surface(Window& w, const Frame& frame) {
  SDL_Surface* surface = SDL_GetWindowSurface(w.window);
  if (!surface) return;
  SDL_Surface* target = surface;
  if (surface->format->BytesPerPixel != 4) {
    if (!w.staging || w.staging->w != surface->w || w.staging->h != surface->h) {
      if (w.staging) SDL_FreeSurface(w.staging);
      w.staging = SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_XRGB8888);
      w.scaler.invalidate();
      if (!w.staging) return;
    }
    target = w.staging;
  }
  PixelLayout layout{target->format->Rshift, target->format->Gshift, target->format->Bshift};
  if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return;
  ViewRect changed = w.scaler.draw(frame, static_cast<uint32_t*>(target->pixels), target->w, target->h,
                                   target->pitch / 4, layout);
  if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
  if (changed.w <= 0 || changed.h <= 0) return;
  SDL_Rect rect{changed.x, changed.y, changed.w, changed.h};
  if (target != surface) SDL_BlitSurface(target, &rect, surface, &rect);
  SDL_UpdateWindowSurfaceRects(w.window, &rect, 1);
}

void present(Window& w, Machine& m, Frame& frame) {
  m.frame_into(frame, true);
  if (w.renderer) present_rendered(w, frame);
  else present_on_surface(w, frame);
}

// The size of what the window shows, in pixels.
void output_size(Window& w, int& out_w, int& out_h) {
  if (w.renderer) {
    SDL_GetRendererOutputSize(w.renderer, &out_w, &out_h);
  } else if (SDL_Surface* s = SDL_GetWindowSurface(w.window)) {
    out_w = s->w;
    out_h = s->h;
  } else {
    SDL_GetWindowSize(w.window, &out_w, &out_h);
  }
}

// True when the renderer draws on the processor: SDL's own software
// renderer, or OpenGL through a software rasteriser.
bool renders_in_software(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0) return true;
  const std::string name = info.name ? info.name : "";
  if (name == "software") return true;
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

void update_pointer(Window& w, Machine& m, int wx, int wy) {
  int out_w, out_h, win_w, win_h;
  output_size(w, out_w, out_h);
  SDL_GetWindowSize(w.window, &win_w, &win_h);
  // Window coordinates to renderer pixels (they differ on high-density screens).
  int px = win_w > 0 ? wx * out_w / win_w : wx;
  int py = win_h > 0 ? wy * out_h / win_h : wy;
  int mw, mh, x, y;
  m.mode_size(mw, mh);
  window_to_mode(px, py, fit_picture(out_w, out_h), mw, mh, x, y);
  m.set_mouse_position(x, y);
}

void set_window_icon(SDL_Window* window) {
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<uint32_t*>(WINDOW_ICON_PIXELS), WINDOW_ICON_SIZE, WINDOW_ICON_SIZE, 32, WINDOW_ICON_SIZE * 4,
      SDL_PIXELFORMAT_ARGB8888);
  if (!icon) return;
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}

void close_window(Window& w) {
  close_speaker(w.speaker);
  if (w.scaled) SDL_DestroyTexture(w.scaled);
  if (w.picture) SDL_DestroyTexture(w.picture);
  if (w.renderer) SDL_DestroyRenderer(w.renderer);
  if (w.staging) SDL_FreeSurface(w.staging);
  if (w.window) SDL_DestroyWindow(w.window);
  SDL_Quit();
}

// Alt+Enter. Under a window manager SDL's fullscreen; on a bare X server,
// where no one would carry that out, the window covers the screen itself,
// without its border, and comes back to its place and size afterwards.
void toggle_fullscreen(Window& w) {
  w.scaler.invalidate();
  if (w.covering_screen) {
    SDL_SetWindowBordered(w.window, SDL_TRUE);
    SDL_SetWindowSize(w.window, w.windowed.w, w.windowed.h);
    SDL_SetWindowPosition(w.window, w.windowed.x, w.windowed.y);
    w.covering_screen = false;
    return;
  }
  // What the screen shows decides, also when the window manager switched.
  const bool full = shown_fullscreen(w.window);
  if (full || window_manager_present(w.window)) {
    // SDL ignores a request for the state it believes the window is in:
    // bring its belief in step first.
    const bool sdl_full = SDL_GetWindowFlags(w.window) & SDL_WINDOW_FULLSCREEN;
    if (sdl_full != full) SDL_SetWindowFullscreen(w.window, full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    SDL_SetWindowFullscreen(w.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    return;
  }
  SDL_Rect screen;
  if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(w.window)), &screen) != 0) return;
  SDL_GetWindowPosition(w.window, &w.windowed.x, &w.windowed.y);
  SDL_GetWindowSize(w.window, &w.windowed.w, &w.windowed.h);
  SDL_SetWindowBordered(w.window, SDL_FALSE);
  SDL_SetWindowPosition(w.window, screen.x, screen.y);
  SDL_SetWindowSize(w.window, screen.w, screen.h);
  w.covering_screen = true;
}

} // namespace

int run_sdl(int (*entry)(), const MachineConfig& config, const WindowOptions& options,
            const FrontHooks& hooks) {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // The desktop entry's StartupWMClass on X11, its id on Wayland, so that a
  // shell ties the window to the entry and its icon. SDL reads these from
  // the environment when its video starts; a user's own value stays.
  setenv("SDL_VIDEO_X11_WMCLASS", ZORB_APP_ID, 0);
  setenv("SDL_VIDEO_WAYLAND_WMCLASS", ZORB_APP_ID, 0);
  std::string reason;
  if (!start_video(reason)) {
    std::fprintf(stderr, "zorbelmantiko: cannot open a window: %s\n", reason.c_str());
    SDL_Quit();
    return 1;
  }
  Window w;
  // On a screen of unknown size: the size asked for, centred by SDL.
  StartPlace place = start_place(options.scale, {0, 0, 1 << 20, 1 << 20}, 0);
  place.rect.x = place.rect.y = int(SDL_WINDOWPOS_CENTERED);
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
    place = start_place(options.scale, {usable.x, usable.y, usable.w, usable.h}, TITLE_BAR_ALLOWANCE);
    if (place.scale < options.scale)
      std::fprintf(stderr, "zorbelmantiko: --scale %d does not fit on the screen (%d x %d); using --scale %d\n",
                   options.scale, usable.w, usable.h, place.scale);
  }
  w.window = SDL_CreateWindow(WINDOW_TITLE, place.rect.x, place.rect.y, place.rect.w, place.rect.h,
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                                  (options.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
  if (w.window) {
    w.renderer = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC |
                                                      SDL_RENDERER_TARGETTEXTURE);
    if (!w.renderer || renders_in_software(w.renderer)) {
      if (w.renderer) SDL_DestroyRenderer(w.renderer);
      w.renderer = nullptr;
      // The window's own pixels, sent to the X server as they are rather
      // than through a texture of a software OpenGL.
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
      if (!SDL_GetWindowSurface(w.window)) w.renderer = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_SOFTWARE);
    }
  }
  if (!w.window || (!w.renderer && !SDL_GetWindowSurface(w.window))) {
    std::fprintf(stderr, "zorbelmantiko: cannot open a window: %s\n", SDL_GetError());
    close_window(w);
    return 1;
  }
  SDL_SetWindowMinimumSize(w.window, 320, 240);
  set_window_icon(w.window);

  Machine& m = machine();
  MachineConfig window_config = config;
  window_config.tones_kept = 0;  // the tones are heard, not kept
  WindowGames games(options.resume, options.load, options.game);
  games.configure(window_config);
  m.reset(window_config);
  games.listen(m);
  // The kept game is written on this thread, so the program never waits for the disk.
  m.keeper().set_listener([](const std::string&) {
    SDL_Event e{};
    e.type = GAME_KEPT;
    SDL_PushEvent(&e);
  });
  if (!options.mute) open_speaker(w.speaker, m, options.volume);
  SDL_StartTextInput();

  // The program's changes wake the window; one event stands for all the
  // changes until the window takes them.
  m.set_change_listener([] {
    SDL_Event e{};
    e.type = MACHINE_CHANGED;
    SDL_PushEvent(&e);
  });

  std::atomic<bool> ended{false};
  int status = 0;
  std::thread program([&] {
    status = run_program(entry);
    ended.store(true);
    SDL_Event e{};
    e.type = PROGRAM_ENDED;
    SDL_PushEvent(&e);
  });

  Frame frame;
  uint64_t shown_generation = ~0ull;
  int64_t shown_cursor_phase = -1;
  bool pointer_shown = true, redraw = true, quit = false;
  Uint32 last_present = SDL_GetTicks() - MIN_PRESENT_GAP_MS;
  Uint32 timeout = 0;
  Uint32 title_until = 0;  // when the title's message ends; 0: none shown
  while (!quit && !ended.load()) {
    SDL_Event e;
    // Sleep until something happens or the next picture is due.
    if (SDL_WaitEventTimeout(&e, int(timeout))) {
      do {
        switch (e.type) {
          case SDL_QUIT: quit = true; break;
          case GAME_KEPT: games.write_kept(m); break;
          case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                e.window.event == SDL_WINDOWEVENT_RESIZED) {
              w.scaler.invalidate();
              redraw = true;
            }
            break;
          case SDL_KEYDOWN: {
            const auto& k = e.key.keysym;
            if (is_screenshot_key(k) || is_save_key(k)) {
              if (!e.key.repeat) {
                // Also in the title, for a user who started the game without a terminal.
                const std::string message = is_save_key(k) ? games.save(m) : take_screenshot(m);
                SDL_SetWindowTitle(w.window, (std::string(WINDOW_TITLE) + " - " + message).c_str());
                title_until = std::max<Uint32>(1, SDL_GetTicks() + TITLE_MESSAGE_MS);
              }
              break;
            }
            if ((k.scancode == SDL_SCANCODE_RETURN || k.scancode == SDL_SCANCODE_KP_ENTER) &&
                (k.mod & KMOD_ALT)) {
              if (!e.key.repeat) toggle_fullscreen(w);
              redraw = true;
              break;
            }
            PcKey key;
            if (map_key_down(k.sym, k.scancode, k.mod, &key) && m.keys_waiting() < KEY_BUFFER)
              m.push_key(key.ch, key.scan);
            break;
          }
          case SDL_TEXTINPUT: {
            PcKey keys[16];
            int n = map_text_input(e.text.text, keys, 16);
            for (int i = 0; i < n && m.keys_waiting() < KEY_BUFFER; ++i) m.push_key(keys[i].ch, keys[i].scan);
            break;
          }
          case SDL_MOUSEMOTION: update_pointer(w, m, e.motion.x, e.motion.y); break;
          case SDL_MOUSEBUTTONDOWN:
          case SDL_MOUSEBUTTONUP: {
            update_pointer(w, m, e.button.x, e.button.y);
            int bit = e.button.button == SDL_BUTTON_LEFT ? 1 : e.button.button == SDL_BUTTON_RIGHT ? 2 : 0;
            if (bit) {
              int b = m.mouse_buttons_held();
              m.set_mouse_buttons(e.type == SDL_MOUSEBUTTONDOWN ? b | bit : b & ~bit);
            }
            break;
          }
          default: break;
        }
      } while (!quit && SDL_PollEvent(&e));
    }
    if (quit) break;

    m.take_change();
    bool show_pointer = m.mouse_pointer_visible();
    if (show_pointer != pointer_shown) {
      SDL_ShowCursor(show_pointer ? SDL_ENABLE : SDL_DISABLE);
      pointer_shown = show_pointer;
    }
    // Present when video memory changed, when the text cursor blinks, and
    // after the window's pixels were lost; at most once a frame.
    const bool text = m.mode() == MODE_TEXT;
    const int64_t machine_now = m.now_us();
    const int64_t cursor_phase = text ? machine_now / Machine::TEXT_CURSOR_PHASE_US : -1;
    const uint64_t gen = m.video_generation();
    const Uint32 now = SDL_GetTicks();
    timeout = IDLE_WAKE_MS;
    if (title_until) {
      if (SDL_TICKS_PASSED(now, title_until)) {
        SDL_SetWindowTitle(w.window, WINDOW_TITLE);
        title_until = 0;
      } else {
        timeout = std::min(timeout, title_until - now);
      }
    }
    if (redraw || gen != shown_generation || cursor_phase != shown_cursor_phase) {
      if (now - last_present >= MIN_PRESENT_GAP_MS) {
        present(w, m, frame);
        if (hooks.presented) hooks.presented(gen);
        shown_generation = gen;
        shown_cursor_phase = cursor_phase;
        last_present = now;
        redraw = false;
      } else {
        timeout = MIN_PRESENT_GAP_MS - (now - last_present);
        continue;
      }
    }
    if (text) {
      const int64_t next_blink = (cursor_phase + 1) * Machine::TEXT_CURSOR_PHASE_US - machine_now;
      timeout = std::min<Uint32>(timeout, Uint32(next_blink / 1000 + 1));
    }
  }
  if (!ended.load()) {
    // Closing the window ends the program at once, also while it computes.
    m.request_stop();
    for (int i = 0; i < 30 && !ended.load(); ++i) SDL_Delay(10);
    if (!ended.load()) {
      games.write_kept(m);
      close_window(w);
      std::fflush(nullptr);
      std::_Exit(0);
    }
  }
  program.join();
  m.set_change_listener(nullptr);
  m.keeper().set_listener(nullptr);
  m.keeper().set_refusal_listener(nullptr);
  games.write_kept(m);
  close_window(w);
  return status;
}

} // namespace pc
