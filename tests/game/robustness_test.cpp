// A short robustness run: random keys and mouse events against the whole
// program, with the invariants checked as it goes. The long run is the
// zorb-robustness tool.
#include <gtest/gtest.h>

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

// The stream of a seed is the same in every build (Release, the sanitizers'),
// so that a seed that fails in one can be replayed in another: machine time
// of each event, then what it was.
TEST(Robustness, ASeedGivesTheSameEventsInEveryBuild) {
  const robustness::Report r = robustness::run(1000, 12, 120, 12);
  const std::vector<std::string> expected = {
      "0 mouse 36 167",  "109851 key 9",  "439404 key 13",  "549255 mouse 71 122", "604181 scan 148",
      "768957 key 10",   "823883 key 8",  "878808 key 13",  "933734 mouse 94 38",  "988659 key 20",
      "1043585 key 13",  "1157585 key 13",
  };
  EXPECT_EQ(r.first_events, expected);
}

} // namespace
