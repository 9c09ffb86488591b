// zorb-robustness [--seed N] [--events N] [--runs N]: long robustness runs of
// the game against random keys and mouse events; prints what was covered and
// whether every invariant held. Exit status 1 when one did not.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tests/game/robustness.h"

int main(int argc, char** argv) {
  uint32_t seed = 1;
  uint64_t events = 100000;
  int runs = 1;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--seed")) seed = uint32_t(std::strtoul(argv[i + 1], nullptr, 10));
    else if (!std::strcmp(argv[i], "--events")) events = std::strtoull(argv[i + 1], nullptr, 10);
    else if (!std::strcmp(argv[i], "--runs")) runs = std::atoi(argv[i + 1]);
    else {
      std::fprintf(stderr, "usage: zorb-robustness [--seed N] [--events N] [--runs N]\n");
      return 2;
    }
  }
  bool held = true;
  for (int k = 0; k < runs; ++k) {
    std::printf("seed %u:\n", seed + uint32_t(k));
    const robustness::Report r = robustness::run(seed + uint32_t(k), events);
    robustness::print(r, stdout);
    std::fflush(stdout);
    held = held && r.failure.empty();
  }
  return held ? 0 : 1;
}
