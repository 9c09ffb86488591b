// The machine in a window, in named steps: open the window, start the
// machine and the program's thread, the event loop (input, then present),
// close. The program runs on its thread while the window, input and sound
// live on the main one.
#include "platform/sdl/front.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/face.h"
#include "platform/pc.h"
#include "platform/sdl/audio.h"
#include "platform/sdl/keymap.h"
#include "platform/sdl/picture.h"
#include "platform/sdl/screenshot.h"
#include "platform/sdl/video_driver.h"
#include "platform/sdl/window_games.h"
#include "platform/sdl/window_icon.h"
#include "platform/sdl/window_manager.h"
#include "platform/view.h"

namespace pc {

namespace {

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
  WindowPicture picture;
  bool covering_screen = false;   // fullscreen made by the window itself
  SDL_Rect windowed{0, 0, 0, 0};  // its place and size before
  SpeakerOutput speaker;
};

void update_pointer(Window& w, Machine& m, int wx, int wy) {
  int out_w, out_h, win_w, win_h;
  output_size(w.window, w.picture, out_w, out_h);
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
  close_picture(w.picture);
  if (w.window) SDL_DestroyWindow(w.window);
  SDL_Quit();
}

// Alt+Enter. Under a window manager SDL's fullscreen; on a bare X server,
// where no one would carry that out, the window covers the screen itself,
// without its border, and comes back to its place and size afterwards.
void toggle_fullscreen(Window& w) {
  w.picture.scaler.invalidate();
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

// ---- open --------------------------------------------------------------------

// The window's place and size: the one asked for, on the usable part of the
// first screen when SDL can tell it.
StartPlace choose_place(const WindowOptions& options) {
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
  return place;
}

// The video system and the window; false, with one line on standard error
// and SDL closed again, when there is no window to be had.
bool open_window(Window& w, const WindowOptions& options) {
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
    return false;
  }
  const StartPlace place = choose_place(options);
  w.window = SDL_CreateWindow(WINDOW_TITLE, place.rect.x, place.rect.y, place.rect.w, place.rect.h,
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                                  (options.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
  if (!w.window || !open_picture(w.window, w.picture)) {
    std::fprintf(stderr, "zorbelmantiko: cannot open a window: %s\n", SDL_GetError());
    close_window(w);
    return false;
  }
  SDL_SetWindowMinimumSize(w.window, 320, 240);
  set_window_icon(w.window);
  return true;
}

// A fresh machine whose changes wake the window, with its speaker on the
// sound device unless muted, and the game it starts with, if any.
void start_machine(Window& w, Machine& m, WindowGames& games, const MachineConfig& config,
                   const WindowOptions& options) {
  MachineConfig window_config = config;
  window_config.tones_kept = 0;  // the tones are heard, not kept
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
  // One event stands for all the changes until the window takes them.
  m.set_change_listener([] {
    SDL_Event e{};
    e.type = MACHINE_CHANGED;
    SDL_PushEvent(&e);
  });
}

// The program on a thread of its own; its end wakes the window.
struct ProgramThread {
  std::atomic<bool> ended{false};
  int status = 0;
  std::thread thread;
};

void start_program(ProgramThread& program, int (*entry)()) {
  program.thread = std::thread([&program, entry] {
    program.status = run_program(entry);
    program.ended.store(true);
    SDL_Event e{};
    e.type = PROGRAM_ENDED;
    SDL_PushEvent(&e);
  });
}

// ---- the event loop -----------------------------------------------------------

// What the loop keeps from one turn to the next.
struct Loop {
  WindowGames& games;
  Frame frame;
  uint64_t shown_generation = ~0ull;
  int64_t shown_cursor_phase = -1;
  bool pointer_shown = true, redraw = true, quit = false;
  Uint32 last_present = 0;
  Uint32 timeout = 0;      // how long the next wait for events may sleep
  Uint32 title_until = 0;  // when the title's message ends; 0: none shown
};

// The window's own keys first (screenshot, saving the game, Alt+Enter); every
// other key that the PC knows goes to its keyboard.
void handle_key(Window& w, Machine& m, Loop& loop, const SDL_KeyboardEvent& key) {
  const SDL_Keysym& k = key.keysym;
  if (is_screenshot_key(k) || is_save_key(k)) {
    if (!key.repeat) {
      // Also in the title, for a user who started the game without a terminal.
      const std::string message = is_save_key(k) ? loop.games.save(m) : take_screenshot(m);
      SDL_SetWindowTitle(w.window, (std::string(WINDOW_TITLE) + " - " + message).c_str());
      loop.title_until = std::max<Uint32>(1, SDL_GetTicks() + TITLE_MESSAGE_MS);
    }
    return;
  }
  if ((k.scancode == SDL_SCANCODE_RETURN || k.scancode == SDL_SCANCODE_KP_ENTER) && (k.mod & KMOD_ALT)) {
    if (!key.repeat) toggle_fullscreen(w);
    loop.redraw = true;
    return;
  }
  PcKey pc_key;
  if (map_key_down(k.sym, k.scancode, k.mod, &pc_key)) m.press_key(pc_key.ch, pc_key.scan);
}

void handle_mouse_button(Window& w, Machine& m, const SDL_MouseButtonEvent& button) {
  update_pointer(w, m, button.x, button.y);
  const int bit = button.button == SDL_BUTTON_LEFT ? 1 : button.button == SDL_BUTTON_RIGHT ? 2 : 0;
  if (!bit) return;
  const int held = m.mouse_buttons_held();
  m.set_mouse_buttons(button.type == SDL_MOUSEBUTTONDOWN ? held | bit : held & ~bit);
}

void handle_event(Window& w, Machine& m, Loop& loop, const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT: loop.quit = true; break;
    case GAME_KEPT: loop.games.write_kept(m); break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_EXPOSED ||
          e.window.event == SDL_WINDOWEVENT_RESIZED) {
        w.picture.scaler.invalidate();
        loop.redraw = true;
      }
      break;
    case SDL_KEYDOWN: handle_key(w, m, loop, e.key); break;
    case SDL_TEXTINPUT: {
      PcKey keys[16];
      const int n = map_text_input(e.text.text, keys, 16);
      for (int i = 0; i < n; ++i)
        if (!m.press_key(keys[i].ch, keys[i].scan)) break;
      break;
    }
    case SDL_MOUSEMOTION: update_pointer(w, m, e.motion.x, e.motion.y); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: handle_mouse_button(w, m, e.button); break;
    default: break;
  }
}

// ---- present ------------------------------------------------------------------

// Shows the machine when video memory changed, when the text cursor blinks,
// and after the window's pixels were lost, at most once a frame; sets how
// long the loop may sleep before it must look again.
void show_machine(Window& w, Machine& m, Loop& loop, const FrontHooks& hooks) {
  m.take_change();
  const bool show_pointer = m.mouse_pointer_visible();
  if (show_pointer != loop.pointer_shown) {
    SDL_ShowCursor(show_pointer ? SDL_ENABLE : SDL_DISABLE);
    loop.pointer_shown = show_pointer;
  }
  const bool text = m.mode() == MODE_TEXT;
  const int64_t machine_now = m.now_us();
  const int64_t cursor_phase = text ? machine_now / Machine::TEXT_CURSOR_PHASE_US : -1;
  const uint64_t gen = m.video_generation();
  const Uint32 now = SDL_GetTicks();
  loop.timeout = IDLE_WAKE_MS;
  if (loop.title_until) {
    if (SDL_TICKS_PASSED(now, loop.title_until)) {
      SDL_SetWindowTitle(w.window, WINDOW_TITLE);
      loop.title_until = 0;
    } else {
      loop.timeout = std::min(loop.timeout, loop.title_until - now);
    }
  }
  if (loop.redraw || gen != loop.shown_generation || cursor_phase != loop.shown_cursor_phase) {
    if (now - loop.last_present < MIN_PRESENT_GAP_MS) {
      loop.timeout = MIN_PRESENT_GAP_MS - (now - loop.last_present);
      return;
    }
    present(w.window, w.picture, m, loop.frame);
    if (hooks.presented) hooks.presented(gen);
    loop.shown_generation = gen;
    loop.shown_cursor_phase = cursor_phase;
    loop.last_present = now;
    loop.redraw = false;
  }
  if (text) {
    const int64_t next_blink = (cursor_phase + 1) * Machine::TEXT_CURSOR_PHASE_US - machine_now;
    loop.timeout = std::min<Uint32>(loop.timeout, Uint32(next_blink / 1000 + 1));
  }
}

// Sleeps until something happens or the next picture is due, handles what
// came, and shows the machine; until the window is closed or the program ends.
void run_event_loop(Window& w, Machine& m, WindowGames& games, const ProgramThread& program,
                    const FrontHooks& hooks) {
  Loop loop{games, {}};
  loop.last_present = SDL_GetTicks() - MIN_PRESENT_GAP_MS;
  while (!loop.quit && !program.ended.load()) {
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, int(loop.timeout))) {
      do {
        handle_event(w, m, loop, e);
      } while (!loop.quit && SDL_PollEvent(&e));
    }
    if (loop.quit) break;
    show_machine(w, m, loop, hooks);
  }
}

// ---- close --------------------------------------------------------------------

// Ends the program if it still runs and closes the window; the program's
// exit status.
int close_front(Window& w, Machine& m, WindowGames& games, ProgramThread& program) {
  if (!program.ended.load()) {
    // Closing the window ends the program at once, also while it computes.
    m.request_stop();
    for (int i = 0; i < 30 && !program.ended.load(); ++i) SDL_Delay(10);
    if (!program.ended.load()) {
      games.write_kept(m);
      close_window(w);
      std::fflush(nullptr);
      std::_Exit(0);
    }
  }
  program.thread.join();
  m.set_change_listener(nullptr);
  m.keeper().set_listener(nullptr);
  m.keeper().set_refusal_listener(nullptr);
  games.write_kept(m);
  close_window(w);
  return program.status;
}

} // namespace

int run_sdl(int (*entry)(), const MachineConfig& config, const WindowOptions& options,
            const FrontHooks& hooks) {
  Window w;
  if (!open_window(w, options)) return 1;
  Machine& m = machine();
  WindowGames games(options.resume, options.load, options.game);
  start_machine(w, m, games, config, options);
  ProgramThread program;
  start_program(program, entry);
  run_event_loop(w, m, games, program, hooks);
  return close_front(w, m, games, program);
}

} // namespace pc
