#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "tests/tools/engine_tool_run.h"
#include "tools/engine_cli.h"

namespace {

std::string perft_lines(const std::vector<unsigned long long>& counts) {
  std::string text;
  for (size_t d = 0; d < counts.size(); ++d)
    text += "perft " + std::to_string(d + 1) + " " + std::to_string(counts[d]) + "\n";
  return text;
}

std::vector<unsigned long long> perft_counts(const std::string& out) {
  std::vector<unsigned long long> counts;
  std::istringstream lines(out);
  std::string word;
  int depth;
  unsigned long long count;
  while (lines >> word >> depth >> count) counts.push_back(count);
  return counts;
}

struct PerftCase {
  const char* name;
  const char* fen;  // nullptr: the start position
  std::vector<unsigned long long> counts;
};

// Published counts for Italian draughts, complete moves, every capture order
// counted.
TEST(EnginePerft, PublishedCounts) {
  const PerftCase cases[] = {
      {"start", nullptr, {7, 49, 302, 1469, 7361, 36473, 177532, 828783}},
      {"middle game", "W:W30,26,27,22,23,24,17,18,20:B14,15,16,9,11,5,6,1,3",
       {5, 13, 42, 107, 360, 1099, 3736, 12495, 43686}},
      {"kings and captures, black", "B:W30,21,22,17,20,K6:B25,28,9,5,1,3", {6, 47, 271, 1916, 10810}},
      {"kings and captures, white", "W:WK27,K28,17,20,9,K12,8:B21,24,K19,K13,14,K11,4", {13, 112, 828, 6756, 46241}},
  };
  for (const PerftCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string depth = std::to_string(c.counts.size());
    std::vector<const char*> args = {"perft", "--depth", depth.c_str()};
    if (c.fen) args.insert(args.begin(), {"--fen", c.fen});
    const ToolRun r = run(args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, perft_lines(c.counts));
  }
}

// Single steps as levels give the same counts as long as no capture of two
// or more jumps occurs, which from the start happens first at depth 7.
TEST(EnginePerft, StepsAgreeWithCompleteMovesUntilAMultipleCapture) {
  const ToolRun complete = run({"perft", "--depth", "7"});
  const ToolRun steps = run({"perft", "--depth", "7", "--steps"});
  const auto c = perft_counts(complete.out), s = perft_counts(steps.out);
  ASSERT_EQ(c.size(), 7u);
  ASSERT_EQ(s.size(), 7u);
  for (size_t d = 0; d < 6; ++d) EXPECT_EQ(c[d], s[d]) << "depth " << d + 1;
  EXPECT_NE(c[6], s[6]);

  // A double capture: one complete move, but two levels of single jumps.
  const ToolRun double_complete = run({"--fen", "W:W22:B18,10,12", "perft", "--depth", "2"});
  const ToolRun double_steps = run({"--fen", "W:W22:B18,10,12", "perft", "--depth", "2", "--steps"});
  EXPECT_EQ(double_complete.out, perft_lines({1, 2}));  // then black's man on 12 has two steps
  EXPECT_EQ(double_steps.out, perft_lines({1, 1}));
}

TEST(EnginePerft, VariantsAndTheirDefaultMen) {
  struct Case {
    std::vector<const char*> args;
    std::string out;
  };
  const Case cases[] = {
      {{"--width", "10", "--height", "10", "perft", "--depth", "1"}, "perft 1 9\n"},  // 20 men: row 4 moves
      {{"--width", "10", "--height", "10", "--men", "25", "perft", "--depth", "1"}, "perft 1 0\n"},
      {{"--width", "4", "--height", "4", "moves"}, "move 7-6\nmove 7-5\nmove 8-6\ncaptures 0\n"},
      {{"--corner", "0", "perft", "--depth", "1"}, "perft 1 7\n"},
  };
  for (const Case& c : cases) {
    const ToolRun r = run(c.args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, c.out);
  }
}

TEST(EngineMoves, ListsTheLegalFirstSteps) {
  struct Case {
    const char* fen;
    std::string out;
  };
  const Case cases[] = {
      {nullptr, "move 21-18\nmove 21-17\nmove 22-19\nmove 22-18\nmove 23-20\nmove 23-19\nmove 24-20\ncaptures 0\n"},
      // Both kings may take the king on 7 first.
      {"W:WK3,K4,5,17,20,K27,K28:BK7,K13,14,K15,21,24", "move 3-12\nmove 4-11\ncaptures 1\n"},
      {"W:W22,24:B18,10,20", "move 22-13\ncaptures 1\n"},
      {"W:WK1:BK32", "move 1-5\ncaptures 0\n"},  // kings may stand on the crowning rows
  };
  for (const Case& c : cases) {
    std::vector<const char*> args = {"moves"};
    if (c.fen) args.insert(args.begin(), {"--fen", c.fen});
    const ToolRun r = run(args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, c.out) << (c.fen ? c.fen : "start");
  }
}

// The program itself: statuses and one-line messages on the error stream.
ToolRun run_program(const std::string& args) { return run_command(std::string(ZORB_ENGINE) + " " + args); }

TEST(EngineProgram, BadArgumentsAndPositionsExitWithStatusTwo) {
  const char* cases[] = {
      "",
      "solve",
      "perft --depth 3 --speed 2",
      "--width 11 perft --depth 1",
      "--height 3 moves",
      "--corner 2 moves",
      "--men 0 moves",
      "--men 17 moves",
      "--type suicide moves",
      "perft --depth -1",
      "perft --depth x",
      "perft",
      "moves --depth 2",
      "perft --depth",
      "--fen 'W:W33:B1' moves",
      "--fen 'W:W21,21:B1' moves",
      "--fen 'W:W21:B21' moves",
      "--fen 'X:W21:B1' moves",
      "--fen 'W:W21,:B1' moves",
      "--fen 'W:W21:W1' moves",
      "--fen 'W:W21;B1' moves",
      "--fen 'W:W21:B1:B2' moves",
      "--fen 'W:W0:B1' moves",
      "--fen 'W:WK:B1' moves",
      "--width 4 --height 4 --fen 'W:W9:B1' moves",
      // Men on their own crowning rows: the highest row for White, row 1 for Black.
      "--fen 'W:W1,2,3:B29,30,31' moves",
      "--fen 'W:W21:B30' moves",
      "--width 4 --height 4 --fen 'W:W1:B8' moves",
      // Numbers are plain decimal within their range; no value means no default.
      "--men -1 moves",
      "perft --depth ' 2'",
      "perft --depth '2 '",
      "perft --depth +2",
      "perft --depth 0x3",
      "perft --depth 99999999999999999999",
      // Flags that the command does not use, or given twice.
      "moves --time 5",
      "perft --set killer_mode=1 --depth 2",
      "bench --fen 'W:W21:B1'",
      "--width 10 bench",
      "eval --clock real",
      "perft --depth 2 --depth 3",
      "perft --depth 2 extra",
      // One command a run: a second command word is refused, not ignored.
      "moves perft --depth 1",
      "eval bench",
      "moves moves",
      "perft --depth 1 search",
      // Flags take no value; "-0" is no plain whole number (zero has no sign),
      // like "+2".
      "play --quiet=2 --games 1",
      "perft --depth 1 --steps=3",
      "perft --depth 1 --steps=",
      "--help=1",
      "--corner -0 moves",
      "perft --depth -0",
      // A search without a time limit that would not finish.
      "search --iq 121",
      "search --iq 20000",
      "search --z 200",
      "search --iq 200 --time 0",
  };
  for (const char* args : cases) {
    SCOPED_TRACE(args);
    const ToolRun r = run_program(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    ASSERT_FALSE(r.err.empty());
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
  }
}

// --help and --version answer on the output stream with status 0; the tool's
// help names every command, each command's help its own flags.
TEST(EngineProgram, HelpAndVersion) {
  const ToolRun top = run_program("--help");
  EXPECT_EQ(top.status, 0);
  EXPECT_EQ(top.err, "");
  for (const char* word : {"perft", "moves", "search", "eval", "bench", "play", "--width", "--height", "--corner",
                           "--men", "--type", "--fen", "--version"})
    EXPECT_NE(top.out.find(word), std::string::npos) << word;
  struct Case {
    const char* command;
    std::vector<const char*> flags;
  } cases[] = {
      {"perft", {"--depth", "--steps"}},
      {"moves", {}},
      {"search", {"--iq", "--time", "--z", "--set", "--clock"}},
      {"eval", {}},
      {"bench", {"--set"}},
      {"play", {"--time", "--games", "--moves", "--clock", "--quiet", "--set"}},
  };
  for (const Case& c : cases) {
    const ToolRun r = run_program(std::string(c.command) + " --help");
    EXPECT_EQ(r.status, 0) << c.command;
    EXPECT_NE(r.out.find(std::string("zorb-engine ") + c.command), std::string::npos) << r.out;
    for (const char* flag : c.flags) EXPECT_NE(r.out.find(flag), std::string::npos) << c.command << " " << flag;
    if (c.flags.empty()) {
      EXPECT_EQ(r.out.find("--depth"), std::string::npos) << r.out;
    }
  }
  const ToolRun v = run_program("--version");
  EXPECT_EQ(v.status, 0);
  EXPECT_EQ(v.out.rfind("zorb-engine ", 0), 0u) << v.out;
  EXPECT_EQ(v.out.find('\n'), v.out.size() - 1);
}

// Errors name the option or word that was wrong.
TEST(EngineProgram, ErrorsNameWhatWasWrong) {
  struct Case {
    const char* args;
    const char* named;
  } cases[] = {
      {"perft --depth 3 --speed 2", "--speed"}, {"moves --time 5", "--time"},  {"solve", "solve"},
      {"perft --depth 31", "--depth"},          {"--type suicide moves", "suicide"},
      {"--fen 'W:W1:B32' moves", "square 1"},   {"search --set bogus=1", "bogus"},
  };
  for (const Case& c : cases) {
    const ToolRun r = run_program(c.args);
    EXPECT_EQ(r.status, 2) << c.args;
    EXPECT_NE(r.err.find(c.named), std::string::npos) << c.args << ": " << r.err;
  }
}

// A position is held only when the evaluation's tables count its pieces: up
// to 32 a side. More (the 10 x 10 board holds 50) is refused in one line.
TEST(EngineProgram, PositionsBeyondTheMaterialTablesAreRefused) {
  auto kings = [](int first, int last) {
    std::string list;
    for (int n = first; n <= last; ++n) list += (list.empty() ? "K" : ",K") + std::to_string(n);
    return list;
  };
  struct Case {
    std::string fen;
    int status;
    const char* said;
  } cases[] = {
      {"W:W" + kings(1, 32) + ":B" + kings(33, 50), 0, ""},
      {"B:W" + kings(1, 18) + ":B" + kings(19, 50), 0, ""},
      {"W:W" + kings(1, 33) + ":B" + kings(34, 50), 2, "White has 33 pieces"},
      {"W:W" + kings(1, 40) + ":B" + kings(41, 50), 2, "White has 40 pieces"},
      {"W:W" + kings(1, 10) + ":B" + kings(11, 50), 2, "Black has 40 pieces"},
  };
  for (const Case& c : cases) {
    for (std::vector<const char*> command :
         {std::vector<const char*>{"eval"}, {"perft", "--depth", "2"}, {"search", "--iq", "4"}, {"moves"}}) {
      command.insert(command.begin(), {"--width", "10", "--height", "10", "--fen", c.fen.c_str()});
      const ToolRun r = run(command);
      EXPECT_EQ(r.status, c.status) << c.fen << " " << command.back() << ": " << r.err;
      if (c.status == 0) continue;
      EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
      EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
      EXPECT_EQ(r.out, "");
    }
  }
}

// Bad input quoted in an error line comes escaped and cut short: a terminal
// gets no control byte from it, and a huge argument gives a short line.
TEST(EngineProgram, ErrorLinesQuoteInputSafely) {
  const std::string huge(100'000, '9');
  const std::string fen = "W:W21:B1" + std::string(100'000, 'x');
  struct Case {
    std::vector<const char*> args;
    const char* shown;
  } cases[] = {
      {{"--type", "normal\r\x1B[2J", "moves"}, "normal\\x0D\\x1B[2J"},
      {{"--width", huge.c_str(), "moves"}, "--width"},
      {{"--type", huge.c_str(), "moves"}, "999... not in {normal,kamikazi,kingrace}"},
      {{"--fen", fen.c_str(), "moves"}, "unexpected text"},
      {{"--fen", "W:W21:B1\n\x1B", "moves"}, "\\x0A\\x1B"},
      {{"moves", "\x1B]0;title\x07"}, "\\x1B]0;title\\x07"},
      {{"search", "--set", "\x1Bx=1"}, "\\x1Bx"},
      {{"search", "--set", "k\r"}, "k\\x0D"},
      {{"play", "--quiet=\x1B"}, "\\x1B"},
  };
  for (const Case& c : cases) {
    const ToolRun r = run(c.args);
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find(c.shown), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    for (const char ch : r.err.substr(0, r.err.size() - 1)) ASSERT_TRUE(static_cast<unsigned char>(ch) >= 0x20 && ch != 0x7F) << r.err;
    EXPECT_LT(r.err.size(), 300u) << r.err.substr(0, 300);
  }
}

// A level above what finishes untimed runs with a time limit, which ends it.
TEST(EngineProgram, DeepLevelsFinishWithATimeLimit) {
  const ToolRun r = run({"search", "--iq", "20000", "--time", "1"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.rfind("best ", 0), 0u) << r.out;
}

TEST(EngineProgram, PrintsPerftLinesAndTimesApart) {
  const ToolRun r = run_program("perft --depth 3");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, perft_lines({7, 49, 302}));
  const ToolRun m = run_program("--fen 'B:W30,21,22,17,20,K6:B25,28,9,5,1,3' --type kingrace perft --depth 2");
  EXPECT_EQ(m.status, 0);
  EXPECT_EQ(m.out, perft_lines({6, 47}));  // the game type does not change the moves
}

} // namespace
