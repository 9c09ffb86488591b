// zorb-robustness [--seed N] [--events N] [--runs N]: long robustness runs of
// the game against random keys and mouse events; prints what was covered and
// whether every invariant held. Exit status 1 when one did not.
#include <cstdio>

#include "platform/cli/command_line.h"
#include "tests/game/robustness.h"

int main(int argc, char** argv) {
  long long seed = 1, events = 100000;
  int runs = 1;
  CLI::App app("Random keys and mouse events against the headless game, with the board, piece, side and record "
               "invariants checked as it goes; run k uses seed N + k.",
               "zorb-robustness");
  cli::add_standard_flags(app);
  cli::whole_number(app.add_option("--seed", seed, "Seed of the first run (default 1)"), 0, 0xFFFFFFFFLL);
  cli::whole_number(app.add_option("--events", events, "Events per run (default 100000)"), 1, 1'000'000'000'000LL);
  cli::whole_number(app.add_option("--runs", runs, "Runs (default 1)"), 1, 100000);
  app.footer("Exit status: 0 when every invariant held, 1 when one did not, 2 for bad arguments.");
  const int parsed = cli::parse(app, argc, argv, stdout, stderr);
  if (parsed >= 0) return parsed;
  bool held = true;
  for (int k = 0; k < runs; ++k) {
    const uint32_t run_seed = uint32_t(seed) + uint32_t(k);
    std::printf("seed %u:\n", run_seed);
    const robustness::Report r = robustness::run(run_seed, uint64_t(events));
    robustness::print(r, stdout);
    std::fflush(stdout);
    held = held && r.failure.empty();
  }
  return held ? 0 : 1;
}
