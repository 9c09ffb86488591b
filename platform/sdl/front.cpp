#include "platform/sdl/front.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "platform/machine.h"
#include "platform/pc.h"
#include "platform/sdl/audio.h"
#include "platform/sdl/keymap.h"
#include "platform/sdl/screenshot.h"
#include "platform/sdl/view.h"

namespace pc {

namespace {

// Keys the PC's keyboard buffer holds; further presses are dropped, as the
// BIOS does, so a held key cannot pile up while the program computes.
constexpr size_t KEY_BUFFER = 15;
constexpr Uint32 PROGRAM_ENDED = SDL_USEREVENT;

struct Window {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* picture = nullptr;  // the mode's pixels
  SDL_Texture* scaled = nullptr;   // the same, enlarged by whole factors
  int picture_w = 0, picture_h = 0;
  int scaled_w = 0, scaled_h = 0;
  SpeakerOutput speaker;
};

// Draws the machine's picture: whole-factor nearest-neighbour enlargement to
// at least the view's size, then a smooth reduction to the exact 4:3 view,
// so pixels stay crisp and rows of the 200-line mode stay even.
void present(Window& w, Machine& m, Frame& frame) {
  m.frame_into(frame, true);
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
      const uint8_t* src = &frame.pixels[y * frame.width];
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

void update_pointer(Window& w, Machine& m, int wx, int wy) {
  int out_w, out_h, win_w, win_h;
  SDL_GetRendererOutputSize(w.renderer, &out_w, &out_h);
  SDL_GetWindowSize(w.window, &win_w, &win_h);
  // Window coordinates to renderer pixels (they differ on high-density screens).
  int px = win_w > 0 ? wx * out_w / win_w : wx;
  int py = win_h > 0 ? wy * out_h / win_h : wy;
  int mw, mh, x, y;
  m.mode_size(mw, mh);
  window_to_mode(px, py, fit_picture(out_w, out_h), mw, mh, x, y);
  m.set_mouse_position(x, y);
}

void close_window(Window& w) {
  close_speaker(w.speaker);
  if (w.scaled) SDL_DestroyTexture(w.scaled);
  if (w.picture) SDL_DestroyTexture(w.picture);
  if (w.renderer) SDL_DestroyRenderer(w.renderer);
  if (w.window) SDL_DestroyWindow(w.window);
  SDL_Quit();
}

} // namespace

int run_sdl(int (*entry)(), const MachineConfig& config, const WindowOptions& options) {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "zorbelmantiko: cannot open a window: %s\n", SDL_GetError());
    return 1;
  }
  Window w;
  const int window_w = options.scale > 0 ? 640 * options.scale : 960;
  const int window_h = options.scale > 0 ? 480 * options.scale : 720;
  w.window = SDL_CreateWindow("Zorbelmantiko", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, window_w, window_h,
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                                  (options.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
  if (w.window) {
    w.renderer = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC |
                                                      SDL_RENDERER_TARGETTEXTURE);
    if (!w.renderer) w.renderer = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!w.window || !w.renderer) {
    std::fprintf(stderr, "zorbelmantiko: cannot open a window: %s\n", SDL_GetError());
    close_window(w);
    return 1;
  }
  SDL_SetWindowMinimumSize(w.window, 320, 240);

  Machine& m = machine();
  m.reset(config);
  if (!options.mute) open_speaker(w.speaker, m, options.volume);
  SDL_StartTextInput();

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
  bool pointer_shown = true, redraw = true, quit = false;
  Uint32 last_present = 0;
  while (!quit && !ended.load()) {
    SDL_Event e;
    // Sleep until something happens or the next refresh is due.
    if (SDL_WaitEventTimeout(&e, 8)) {
      do {
        switch (e.type) {
          case SDL_QUIT: quit = true; break;
          case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_EXPOSED)
              redraw = true;
            break;
          case SDL_KEYDOWN: {
            const auto& k = e.key.keysym;
            if (is_screenshot_key(k)) {
              if (!e.key.repeat) take_screenshot(m);
              break;
            }
            if ((k.scancode == SDL_SCANCODE_RETURN || k.scancode == SDL_SCANCODE_KP_ENTER) &&
                (k.mod & KMOD_ALT)) {
              if (!e.key.repeat) {
                bool full = SDL_GetWindowFlags(w.window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
                SDL_SetWindowFullscreen(w.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
                redraw = true;
              }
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

    bool show_pointer = m.mouse_pointer_visible();
    if (show_pointer != pointer_shown) {
      SDL_ShowCursor(show_pointer ? SDL_ENABLE : SDL_DISABLE);
      pointer_shown = show_pointer;
    }
    // Redraw when video memory changed, and now and then for the text
    // cursor's blink.
    Uint32 now = SDL_GetTicks();
    bool text_blink = m.mode() == MODE_TEXT && now - last_present > 100;
    uint64_t gen = m.video_generation();
    if (redraw || gen != shown_generation || text_blink) {
      present(w, m, frame);
      shown_generation = gen;
      last_present = now;
      redraw = false;
    }
  }

  if (!ended.load()) {
    // Closing the window ends the program at once, also while it computes.
    m.request_stop();
    for (int i = 0; i < 30 && !ended.load(); ++i) SDL_Delay(10);
    if (!ended.load()) {
      close_window(w);
      std::fflush(nullptr);
      std::_Exit(0);
    }
  }
  program.join();
  close_window(w);
  return status;
}

} // namespace pc
