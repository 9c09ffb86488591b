// The engine tool's search, eval and bench commands, in this process: result
// lines, forced moves and positions without a move, settings and errors, and
// the bench signature.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "tests/tools/engine_tool_run.h"
#include "tools/engine_cli.h"

namespace {

struct SearchCase {
  std::vector<const char*> args;
  const char* line;
  const char* why;
};

TEST(EngineSearchTool, SearchLines) {
  const SearchCase cases[] = {
      {{"search"}, "best 23-19 score 1 pos 32 maxply 5 iq 20", "the initial IQ level"},
      {{"search", "--iq", "100"}, "best 23-19 score 3 pos 175654 maxply 24 iq 100", "one pass at IQ 100"},
      {{"search", "--iq", "100", "--set", "killer_mode=0", "--set", "short_look_ahead=0", "--set", "deep_scan=0"},
       "best 23-19 score 2 pos 1433929 maxply 24 iq 100", "without killer, look-ahead and deep scan"},
      {{"search", "--iq", "100", "--set", "varied_play=0", "--set", "hash_depth=0"},
       "best 23-19 score 2 pos 175837 maxply 24 iq 100", "without varied play and path table"},
      {{"search", "--time", "10", "--z", "45"}, "best 23-19 score 1 pos 448 maxply 12 iq 46", "test search to 45"},
      {{"search", "--time", "4"}, "best 23-19 score 1 pos 39307 maxply 19 iq 81", "deepening by the script clock"},
      {{"--fen", "W:W22:B18", "search"}, "best 22-13 score 0 pos 0 maxply 0 iq 20", "a forced capture"},
      {{"--fen", "W:W29:B22,25,26", "search"}, "best none score 0 pos 0 maxply 0 iq 20", "no legal move"},
      {{"--type", "kingrace", "--fen", "W:W22:BK11", "search"}, "best none score 0 pos 0 maxply 0 iq 20",
       "a king already stands, one legal move"},
  };
  for (const SearchCase& c : cases) {
    const ToolRun r = run(c.args);
    EXPECT_EQ(r.status, 0) << c.why << ": " << r.err;
    EXPECT_EQ(r.out, std::string(c.line) + "\n") << c.why;
  }
}

TEST(EngineSearchTool, SearchesRepeatTheirResult) {
  const ToolRun first = run({"--width", "10", "--height", "10", "search", "--iq", "60"});
  const ToolRun second = run({"--width", "10", "--height", "10", "search", "--iq", "60"});
  EXPECT_EQ(first.status, 0);
  EXPECT_EQ(first.out, second.out);
  EXPECT_EQ(first.out.rfind("best ", 0), 0u) << first.out;
}

// The opening book answers the laid-out start only: play from a position
// given with --fen searches, even when it is the start's.
TEST(EngineSearchTool, PlayFromAGivenPositionSearches) {
  const char* start = "W:W21,22,23,24,25,26,27,28,29,30,31,32:B1,2,3,4,5,6,7,8,9,10,11,12";
  struct Case {
    std::vector<const char*> board;
    bool book;
  };
  const Case cases[] = {{{}, true}, {{"--fen", start}, false}, {{"--fen", "W:WK4,K15,23:B5,9,26,K29"}, false}};
  for (const Case& c : cases) {
    std::vector<const char*> args = c.board;
    for (const char* a : {"play", "--games", "1", "--moves", "1", "--time", "1", "--clock", "script"}) args.push_back(a);
    const ToolRun r = run(args);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string first = r.out.substr(0, r.out.find('\n'));
    EXPECT_EQ(first.find(" pos 0 ") != std::string::npos, c.book) << first;
  }
}

// On the real clock a search thinks for its time per move in seconds of the
// wall clock (the budget is about the time per move; wide bounds for a busy
// machine); on the script clock the same search is over at once and repeats.
TEST(EngineSearchTool, RealClockThinksInRealSeconds) {
  const auto start = std::chrono::steady_clock::now();
  const ToolRun r = run({"search", "--time", "1", "--clock", "real"});
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.rfind("best 23-19 ", 0), 0u) << r.out;
  EXPECT_GT(seconds, 0.5);
  EXPECT_LT(seconds, 8.0);
  const ToolRun script = run({"search", "--time", "1", "--clock", "script"});
  EXPECT_EQ(script.out, run({"search", "--time", "1"}).out);
  EXPECT_NE(script.out, r.out);  // the real second reaches far deeper
}

TEST(EngineSearchTool, EvalLines) {
  const SearchCase cases[] = {
      {{"eval"}, "eval 0", "the start"},
      {{"--fen", "W:WK26:B13,14,15,18", "eval"}, "eval -260", "a king against four men"},
      {{"--type", "kamikazi", "--fen", "W:WK26:B13,14,15,18", "eval"}, "eval -40", "the same in the suicide game"},
  };
  for (const SearchCase& c : cases) {
    const ToolRun r = run(c.args);
    EXPECT_EQ(r.status, 0) << c.why;
    EXPECT_EQ(r.out, std::string(c.line) + "\n") << c.why;
  }
}

TEST(EngineSearchTool, BadArgumentsAreRefused) {
  const std::vector<std::vector<const char*>> cases = {
      {"search", "--set", "bogus=1"},       {"search", "--set", "hash_depth=7"},
      {"search", "--set", "best_line_depth=16"}, {"search", "--set", "killer_mode"},
      {"search", "--iq", "-1"},            {"search", "--iq", "20001"},
      {"search", "--time", "61"},          {"eval", "--iq", "5"},
      {"eval", "--time", "1"},             {"bench", "--z", "45"},
      {"perft", "--depth", "2", "--iq", "5"}, {"search", "--games", "3"},
  };
  for (const auto& args : cases) {
    const ToolRun r = run(args);
    EXPECT_EQ(r.status, 2) << args[0] << " " << args[1];
    EXPECT_TRUE(r.out.empty());
    EXPECT_FALSE(r.err.empty());
  }
}

// The signature is the total of positions evaluated: any change of the
// search's behaviour changes it. A change meant to alter the search updates
// it and says why.
TEST(EngineSearchTool, BenchSignature) {
  const ToolRun r = run({"bench"});
  ASSERT_EQ(r.status, 0) << r.err;
  std::istringstream lines(r.out);
  std::string line;
  unsigned long long total = 0;
  int results = 0;
  std::string last;
  while (std::getline(lines, line)) {
    if (line.rfind("best ", 0) == 0) {
      ++results;
      const size_t at = line.find(" pos ");
      ASSERT_NE(at, std::string::npos) << line;
      total += std::stoull(line.substr(at + 5));
    }
    last = line;
  }
  EXPECT_EQ(results, 13);
  EXPECT_EQ(last.rfind("bench 10292379 nodes 10292379 nps ", 0), 0u) << last;
  EXPECT_EQ(total, 10292379u);
}

} // namespace
