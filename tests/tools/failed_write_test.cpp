// Output that does not arrive and inputs that are refused, as the programs
// meet them: each is one line on the error stream with the system's or the
// program's real reason and a non-zero status, and nothing on the output
// that looks like a complete answer.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/scratch_dir.h"
#include "tests/tools/engine_tool_run.h"

namespace {

namespace fs = std::filesystem;

struct Case {
  std::string command;  // run by the shell, ZORB_* programs spelt out
  int status;
  std::string err;  // a part of the one error line; empty: no error line
};

class FailedWrites : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fresh_scratch_dir("zorb_failed_writes");
    std::ofstream(dir_ / "script.txt") << "idle\nkey v\nidle\nkey Space\nidle\nkey Enter\nwait 30\nsnap board\n";
    // A loop of links and a path longer than the system takes.
    fs::create_symlink(dir_ / "loop_b", dir_ / "loop_a");
    fs::create_symlink(dir_ / "loop_a", dir_ / "loop_b");
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string headless(const std::string& script, const std::string& out) const {
    return std::string(ZORB_HEADLESS) + " --script " + script + " --out " + out;
  }
  std::string script() const { return (dir_ / "script.txt").string(); }

  fs::path dir_;
};

// The program with its standard output sent elsewhere, in a subshell so that
// the test's own capture does not replace it.
std::string redirected(const char* program, const char* args, const char* redirect) {
  return std::string("(").append(program).append(" ").append(args).append(" ").append(redirect).append(")");
}

void expect_case(const Case& c) {
  SCOPED_TRACE(c.command);
  const ToolRun r = run_command(c.command);
  EXPECT_EQ(r.status, c.status) << r.err;
  if (c.err.empty()) {
    EXPECT_EQ(r.err, "");
    return;
  }
  // perft's timings stand before it on the error stream.
  const size_t last_line = r.err.rfind('\n', r.err.size() - 2) + 1;
  ASSERT_FALSE(r.err.empty());
  EXPECT_EQ(r.err.back(), '\n');
  EXPECT_NE(r.err.find(c.err, last_line), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("zorb-"), r.err.find("zorb-", last_line)) << r.err;
  EXPECT_EQ(r.out, "");  // nothing passes for an answer
}

TEST_F(FailedWrites, OutputThatDoesNotArriveFailsWithItsReason) {
  const std::string full = "No space left on device", closed = "Bad file descriptor";
  const char* engine = ZORB_ENGINE;
  const char* headless = ZORB_HEADLESS;
  const Case cases[] = {
      {redirected(engine, "--version", ">/dev/full"), 1, "zorb-engine: cannot write the output: " + full},
      {redirected(engine, "--help", ">&-"), 1, "zorb-engine: cannot write the output: " + closed},
      {redirected(engine, "moves", ">/dev/full"), 1, full},
      {redirected(engine, "eval", ">&-"), 1, closed},
      {redirected(engine, "perft --depth 4", ">/dev/full"), 1, full},
      {redirected(engine, "play --time 0 --clock script --moves 30 --games 3", ">/dev/full"), 1, full},
      {redirected(engine, "--fen W:W21:B play --quiet", ">/dev/full"), 1, full},
      {redirected(headless, "--version", ">/dev/full"), 1, "zorb-headless: cannot write the output: " + full},
      {redirected(headless, "--help", ">&-"), 1, closed},
  };
  for (const Case& c : cases) expect_case(c);
}

// The speaker log on a full disk: the reason, and no log left to pass for a
// silent run.
TEST_F(FailedWrites, SpeakerLogOnAFullDiskIsRemoved) {
  fs::create_directories(dir_ / "out");
  fs::create_symlink("/dev/full", dir_ / "out" / "speaker.log");
  expect_case({headless(script(), (dir_ / "out").string()), 1, "speaker.log: No space left on device"});
  EXPECT_FALSE(fs::exists(fs::symlink_status(dir_ / "out" / "speaker.log")));
  EXPECT_TRUE(fs::exists(dir_ / "out" / "board.png"));  // what was written in full stays
}

// Every fault of the --out folder is found before the program starts, with
// one status; bad script paths name the system's reason.
TEST_F(FailedWrites, OutFolderAndScriptPathFaultsNameTheirReason) {
  std::ofstream(dir_ / "plain_file") << "x";
  const std::string long_path = (dir_ / std::string(5000, 'p')).string();
  const Case cases[] = {
      {headless(script(), (dir_ / "plain_file" / "out").string()), 2, "cannot create "},
      {headless(script(), "/dev/null/out"), 2, ": Not a directory"},
      // Exists, but no file can be made in it (root too).
      {headless(script(), "/proc"), 2, "cannot write in /proc: "},
      {headless(long_path, dir_.string()), 2, ": File name too long"},
      {headless((dir_ / "loop_a").string(), dir_.string()), 2, ": Too many levels of symbolic links"},
      {headless((dir_ / "missing").string(), dir_.string()), 2, "missing: No such file or directory"},
  };
  for (const Case& c : cases) expect_case(c);
  EXPECT_FALSE(fs::exists("/proc/speaker.log"));
}

TEST(EngineRefusals, NameTheRealReasonAndQuoteTheInput) {
  const std::string engine = ZORB_ENGINE;
  const std::string digits(100, '7');
  const Case cases[] = {
      {engine + " search --set killer_mode=99999999999", 2, "killer_mode must be 0 to 1, not '99999999999'"},
      {engine + " search --set killer_mode=2", 2, "killer_mode must be 0 to 1, not '2'"},
      {engine + " search --set killer_mode=one", 2, "--set killer_mode needs a whole number, not 'one'"},
      {engine + " search --set killer_mode", 2, "--set needs name=value, not 'killer_mode'"},
      {engine + " search --set killers=1", 2, "unknown setting 'killers'"},
      {engine + " --set killer_mode=1 search", 2, "--set is an option of search and stands after it"},
      {engine + " --fen W:W123456:B1 moves", 2, "square 123456 out of range 1 to 32"},
      // Quoted up to the cut of 80 bytes.
      {engine + " --fen W:W" + digits + ":B1 moves", 2, "square " + digits.substr(0, 80) + "... out of range"},
      {engine + " --fen W:W:B moves", 2, "neither side has a piece"},
      {engine + " --fen B:W:B play", 2, "neither side has a piece"},
  };
  for (const Case& c : cases) expect_case(c);
}

// A start that is decided already is reported without a move, in every game
// type: the side without pieces has lost (won, in a suicide game).
TEST(EnginePlay, DecidedStartIsReportedWithoutAMove) {
  struct Decided {
    const char* type;
    const char* fen;
    const char* result;
  } cases[] = {
      {"normal", "W:W21:B", "game 1 white wins after 0 moves\n"},
      {"normal", "B:W:B9,10", "game 1 black wins after 0 moves\n"},
      {"kamikazi", "W:W21:B", "game 1 black wins after 0 moves\n"},
      {"kingrace", "B:W21:B", "game 1 white wins after 0 moves\n"},
  };
  for (const Decided& c : cases) {
    SCOPED_TRACE(c.fen);
    const ToolRun r = run({"--type", c.type, "--fen", c.fen, "play", "--clock", "script", "--time", "0"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.substr(0, r.out.find('\n') + 1), c.result) << r.out;
  }
}

} // namespace
