// zorb-platform-bench: what waiting costs on the emulated PC.
//
// 1. A program that waits for a key in the usual loop (keyboard, mouse and
//    tick polls, as the game's screens do), one that waits out ticks, and one
//    that waits for retraces: the share of one core each uses.
// 2. A long computation that polls the keyboard and the tick count between
//    slices of work, as the search does between root moves: what one poll
//    costs and how much slower the work gets.
#include <time.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include "platform/cli/command_line.h"
#include "platform/machine.h"
#include "platform/pc.h"

namespace {

double thread_cpu_seconds() {
  timespec ts;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return ts.tv_sec + ts.tv_nsec * 1e-9;
}

double wall_seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::atomic<double> cpu_used{0};

// Runs `entry` on its own thread of a real-clock machine for `seconds`, then
// stops it; returns the program thread's CPU time as a share of the wall time.
double cpu_share(int (*entry)(), double seconds) {
  pc::MachineConfig cfg;
  cfg.clock = pc::ClockKind::Real;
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
  std::printf("A computation that polls between slices of work (keyboard poll and tick read):\n");
  for (int slice : {20000, 200000, 2000000}) poll_cost(slice);
  return 0;
}
