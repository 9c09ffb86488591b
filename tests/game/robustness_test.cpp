// A short robustness run: random keys and mouse events against the whole
// program, with the invariants checked as it goes. The long run is the
// zorb-robustness tool.
#include "tests/game/robustness.h"

namespace {

TEST(Robustness, RandomInputKeepsEveryInvariant) {
  for (uint32_t seed : {1u, 2u, 3u}) {
    const robustness::Report r = robustness::run(seed, 3000);
    EXPECT_EQ(r.failure, "") << "seed " << seed;
    EXPECT_GE(r.events, 3000u) << "seed " << seed;
    EXPECT_GT(r.checks, 0u) << "seed " << seed;
  }
}

} // namespace
