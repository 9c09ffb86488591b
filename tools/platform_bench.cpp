// zorb-platform-bench: what waiting costs on the emulated PC.
//
// 1. A program that waits for a key in the usual loop (keyboard, mouse and
//    tick polls, as the game's screens do), one that waits out ticks, and one
//    that waits for retraces: the share of one core each uses.
// 2. A long computation that polls the keyboard and the tick count between
//    slices of work, as the search does between root moves: what one poll
//    costs and how much slower the work gets.
// 3. The window (on $DISPLAY, or SDL's dummy video driver without one): the
//    whole process's CPU share while the program waits, and the delay from
//    a key event to the changed picture being presented.
#include <SDL2/SDL.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include "platform/cli/command_line.h"
#include "platform/machine.h"
#include "platform/pc.h"
#include "platform/sdl/front.h"

namespace {

double thread_cpu_seconds() {
  timespec ts;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double wall_seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::atomic<double> cpu_used{0};

// Runs `entry` on its own thread of a real-clock machine for `seconds`, then
// stops it; returns the program thread's CPU time as a share of the wall time.
double cpu_share(int (*entry)(), double seconds, bool has_retrace = true) {
  pc::MachineConfig cfg;
  cfg.clock = pc::ClockKind::Real;
  cfg.has_retrace = has_retrace;
  pc::machine().reset(cfg);
  double start = wall_seconds();
  std::thread program([&] {
    double c0 = thread_cpu_seconds();
    pc::run_program(entry);
    cpu_used = thread_cpu_seconds() - c0;
  });
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  pc::machine().request_stop();
  program.join();
  return cpu_used / (wall_seconds() - start);
}

int wait_for_key() {
  pc::set_mode(pc::MODE_VGA_HI);
  pc::mouse_reset();
  uint32_t phase = 99;
  for (;;) {
    uint8_t ch;
    if (pc::console_input(ch)) return ch;
    int x, y;
    pc::mouse_state(x, y);
    uint32_t t = pc::read_ticks();
    if ((t & 4) != phase) {  // a blinking cursor, as the game's board shows
      phase = t & 4;
      for (int k = 0; k < 48; ++k) pc::poke(pc::SEGMENT_VGA, uint16_t(k * 80), phase ? 0xFF : 0);
    }
  }
}

int wait_ticks_forever() {
  for (;;) {
    uint32_t target = pc::read_ticks() + 5;
    while (pc::read_ticks() < target) {
    }
  }
}

int wait_retraces_forever() {
  pc::set_mode(pc::MODE_VGA_HI);
  for (;;) {
    while (pc::port_in(0x3DA) & 8) {
    }
    while (!(pc::port_in(0x3DA) & 8)) {
    }
  }
}

// Busy work of about `n` units that the compiler cannot remove.
uint64_t work(uint64_t seed, int n) {
  for (int i = 0; i < n; ++i) seed = seed * 6364136223846793005ull + 1442695040888963407ull;
  return seed;
}

void poll_cost(int slice) {
  pc::MachineConfig cfg;
  cfg.clock = pc::ClockKind::Real;
  pc::machine().reset(cfg);
  const int slices = std::max(200, 400'000'000 / slice);
  uint64_t seed = 1;
  // Work alone.
  double t0 = wall_seconds();
  for (int i = 0; i < slices; ++i) seed = work(seed, slice);
  double alone = wall_seconds() - t0;
  // The same work with a keyboard poll and a tick read after each slice.
  double in_polls = 0;
  t0 = wall_seconds();
  for (int i = 0; i < slices; ++i) {
    seed = work(seed, slice);
    double p0 = wall_seconds();
    uint8_t ch;
    pc::console_input(ch);
    seed += pc::read_ticks();
    in_polls += wall_seconds() - p0;
  }
  double with = wall_seconds() - t0;
  std::printf("  slices of %8d steps (%8.1f us): %9.0f polls/s, %7.0f ns per poll pair, work %+.1f %% slower\n",
              slice, alone / slices * 1e6, slices / with, in_polls / slices * 1e9,
              (with - alone) / alone * 100.0);
  if (seed == 42) std::printf("(unlikely)\n");
}

// ---- the window ---------------------------------------------------------------

std::atomic<uint64_t> answer_generation{~0ull};  // what the picture shows once a key is answered
std::atomic<int> keys_answered{0};

// Waits for keys as the game's screens do and answers each by changing the
// picture.
int answer_keys() {
  pc::set_mode(pc::MODE_VGA_HI);
  pc::mouse_reset();
  uint32_t phase = 99;
  uint8_t fill = 0x55;
  for (;;) {
    uint8_t ch;
    if (pc::console_input(ch)) {
      fill = uint8_t(~fill);
      // The first changing write moves the generation on by one.
      answer_generation = pc::machine().video_generation() + 1;
      for (int k = 0; k < 80 * 16; ++k) pc::poke(pc::SEGMENT_VGA, uint16_t(80 * 200 + k), fill);
      ++keys_answered;
    }
    int x, y;
    pc::mouse_state(x, y);
    uint32_t t = pc::read_ticks();
    if ((t & 4) != phase) {  // a blinking cursor, as the board shows
      phase = t & 4;
      for (int k = 0; k < 48; ++k) pc::poke(pc::SEGMENT_VGA, uint16_t(k * 80), phase ? 0xFF : 0);
    }
  }
}

double process_cpu_seconds() {
  rusage u;
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

// What a face pays to read the picture (VideoCard::frame_into) each time it
// draws: a 640 x 480 planar frame, in microseconds.
void frame_figures() {
  pc::MachineConfig cfg;
  pc::machine().reset(cfg);
  pc::set_mode(pc::MODE_VGA_HI);
  pc::Frame frame;
  constexpr int FRAMES = 2000;
  uint32_t sum = 0;
  const double start = wall_seconds();
  for (int i = 0; i < FRAMES; ++i) {
    pc::machine().frame_into(frame, true);
    sum += frame.pixels[size_t(i) % frame.pixels.size()];
  }
  const double each = (wall_seconds() - start) / FRAMES;
  std::printf("Reading the picture: a 640 x 480 planar frame in %.1f us (%d frames, check %u)\n", each * 1e6, FRAMES,
              sum);
}

void window_figures() {
  if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "dummy", 1);
  if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::atomic<int64_t> presented_ns{0};
  std::atomic<int> measuring{-1};
  pc::FrontHooks hooks;
  hooks.presented = [&](uint64_t generation) {
    if (measuring.load() >= 0 && generation >= answer_generation.load() &&
        keys_answered.load() > measuring.load() && presented_ns.load() == 0)
      presented_ns = int64_t(wall_seconds() * 1e9);
  };
  std::vector<double> delays;
  double idle_share = 0;
  std::thread user([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    double c0 = process_cpu_seconds(), w0 = wall_seconds();
    std::this_thread::sleep_for(std::chrono::seconds(3));
    idle_share = (process_cpu_seconds() - c0) / (wall_seconds() - w0);
    for (int i = 0; i < 40; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(60 + (i * 37) % 90));
      presented_ns = 0;
      measuring = i;
      const double pushed = wall_seconds();
      SDL_Event e{};
      e.type = SDL_TEXTINPUT;
      e.text.text[0] = 'a';
      SDL_PushEvent(&e);
      for (int k = 0; k < 2000 && presented_ns.load() == 0; ++k) std::this_thread::sleep_for(std::chrono::microseconds(200));
      if (presented_ns.load()) delays.push_back(static_cast<double>(presented_ns.load()) * 1e-9 - pushed);
    }
    measuring = -1;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  });
  pc::MachineConfig cfg;
  cfg.clock = pc::ClockKind::Real;
  pc::run_sdl(answer_keys, cfg, {}, hooks);
  user.join();
  std::printf("The window (%s):\n", std::getenv("SDL_VIDEODRIVER") ? std::getenv("SDL_VIDEODRIVER") : "X11");
  std::printf("  whole process while the program waits for a key:       %5.2f %% of one core\n", idle_share * 100);
  if (delays.empty()) {
    std::printf("  key to picture: no key was answered\n");
    return;
  }
  std::sort(delays.begin(), delays.end());
  std::printf("  key event to the changed picture presented (%zu keys): median %.1f ms, 90 %% %.1f ms, max %.1f ms\n",
              delays.size(), delays[delays.size() / 2] * 1e3, delays[delays.size() * 9 / 10] * 1e3,
              delays.back() * 1e3);
}

} // namespace

int main(int argc, char** argv) {
  CLI::App app("What waiting and polling cost on the emulated PC: the CPU share of each kind of wait (3 s each, "
               "real clock) and the cost of polls between slices of work.",
               "zorb-platform-bench");
  cli::add_standard_flags(app);
  const int parsed = cli::parse(app, argc, argv, stdout, stderr);
  if (parsed >= 0) return parsed;
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  std::printf("CPU share of one core while the program waits (3 s each, real clock):\n");
  std::printf("  waiting for a key (keyboard, mouse, ticks, cursor blink): %5.2f %%\n",
              cpu_share(wait_for_key, 3.0) * 100);
  std::printf("  waiting out ticks:                                        %5.2f %%\n",
              cpu_share(wait_ticks_forever, 3.0) * 100);
  std::printf("  waiting for retraces:                                     %5.2f %%\n",
              cpu_share(wait_retraces_forever, 3.0) * 100);
  std::printf("  polling the status of a display without retrace:         %5.2f %%\n",
              cpu_share(wait_retraces_forever, 3.0, false) * 100);
  std::printf("A computation that polls between slices of work (keyboard poll and tick read):\n");
  for (int slice : {20000, 200000, 2000000}) poll_cost(slice);
  frame_figures();
  window_figures();
  return 0;
}
