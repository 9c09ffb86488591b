// Every executable's command line: --help and --version on the output stream
// with status 0, an unknown option or a bad value as one line on the error
// stream naming it, with status 2. Then what zorb-headless says when a
// script and the program part early.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/scratch_dir.h"
#include "tests/tools/engine_tool_run.h"

namespace {

namespace fs = std::filesystem;

struct Program {
  const char* path;
  const char* name;
  const char* bad_value;  // an option with a value it refuses
};

const Program PROGRAMS[] = {
    {ZORB_GAME, "zorbelmantiko", "--volume 101"},
    {ZORB_HEADLESS, "zorb-headless", "--clock wall"},
    {ZORB_ENGINE, "zorb-engine", "--width 3"},
    {ZORB_ROBUSTNESS, "zorb-robustness", "--runs 0"},
    {ZORB_PLATFORM_BENCH, "zorb-platform-bench", nullptr},
};

bool one_line(const std::string& text) { return !text.empty() && text.find('\n') == text.size() - 1; }

TEST(Programs, HelpVersionAndUnknownOptions) {
  for (const Program& p : PROGRAMS) {
    SCOPED_TRACE(p.name);
    const ToolRun help = run_command(std::string(p.path) + " --help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find(std::string("Usage: ") + p.name), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("--version"), std::string::npos);
    EXPECT_EQ(help.err, "");

    const ToolRun version = run_command(std::string(p.path) + " --version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind(std::string(p.name) + " ", 0), 0u) << version.out;
    EXPECT_TRUE(one_line(version.out)) << version.out;

    for (const char* wrong : {"--frobnicate", "stray"}) {
      const ToolRun bad = run_command(std::string(p.path) + " " + wrong);
      EXPECT_EQ(bad.status, 2) << wrong;
      EXPECT_EQ(bad.out, "") << wrong;
      EXPECT_TRUE(one_line(bad.err)) << bad.err;
      EXPECT_NE(bad.err.find(wrong), std::string::npos) << bad.err;
    }
    if (p.bad_value) {
      const ToolRun bad = run_command(std::string(p.path) + " " + p.bad_value);
      const std::string option = std::string(p.bad_value).substr(0, std::string(p.bad_value).find(' '));
      EXPECT_EQ(bad.status, 2) << p.bad_value;
      EXPECT_TRUE(one_line(bad.err)) << bad.err;
      EXPECT_NE(bad.err.find(option), std::string::npos) << bad.err;
    }
  }
}

#ifdef ZORB_ENGINE_BENCH
// Google Benchmark's own flags, with the same statuses.
TEST(Programs, EngineBenchHelpAndVersion) {
  const ToolRun help = run_command(std::string(ZORB_ENGINE_BENCH) + " --help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--benchmark_filter"), std::string::npos) << help.out;
  const ToolRun version = run_command(std::string(ZORB_ENGINE_BENCH) + " --version");
  EXPECT_EQ(version.out.rfind("zorb-engine-bench ", 0), 0u) << version.out;
  EXPECT_EQ(run_command(std::string(ZORB_ENGINE_BENCH) + " --frobnicate").status, 2);
}
#endif

class HeadlessProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fresh_scratch_dir("zorb_headless_program");
  }
  void TearDown() override { fs::remove_all(dir_); }
  ToolRun play(const std::string& script) {
    std::ofstream(dir_ / "script.txt", std::ios::binary) << script;
    return run_command(std::string(ZORB_HEADLESS) + " --script " + (dir_ / "script.txt").string() + " --out " +
                       (dir_ / "out").string());
  }
  fs::path dir_;
};

// CTRL-C on the title screen ends the program: lines after it are named, and
// the status says the script was cut short, unless CTRL-C was its last command.
TEST_F(HeadlessProgram, SaysWhichLineTheProgramsEndCutShort) {
  struct Case {
    const char* script;
    int status;
    const char* err;
  } cases[] = {
      {"idle\nkey Space\nidle\nkey Ctrl+C\nidle\nsnap never\n", 3,
       "zorb-headless: the program ended (status 0) before script line 5: idle\n"},
      {"idle\nkey Space\nidle\nkey Ctrl+C\n# the end\n", 0, ""},
      {"idle\nsnap start\n", 0, ""},
  };
  for (const Case& c : cases) {
    const ToolRun r = play(c.script);
    EXPECT_EQ(r.status, c.status) << c.script;
    EXPECT_EQ(r.err, c.err) << c.script;
  }
  EXPECT_FALSE(fs::exists(dir_ / "out" / "never.png"));
  EXPECT_TRUE(fs::exists(dir_ / "out" / "start.png"));
}

// Flags take no value: "--mute=0" would otherwise mean "not muted".
TEST(Programs, FlagsGivenAValueAreRefused) {
  for (const std::string& args : {std::string(ZORB_GAME) + " --mute=0", std::string(ZORB_GAME) + " --fullscreen=1",
                                  std::string(ZORB_HEADLESS) + " --no-mouse=0 --script x --out y",
                                  std::string(ZORB_ENGINE) + " play --quiet=2"}) {
    const ToolRun r = run_command(args);
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_TRUE(one_line(r.err)) << r.err;
    EXPECT_NE(r.err.find("takes no value"), std::string::npos) << r.err;
  }
}

// Endless and oversized scripts are refused by their size after reading
// just past the limit; one huge line by its number; the error lines quote
// paths and lines escaped and short.
TEST_F(HeadlessProgram, RefusesHugeInputInOneShortSafeLine) {
  const std::string headless = std::string(ZORB_HEADLESS) + " --out " + (dir_ / "out").string() + " --script ";
  for (const char* device : {"/dev/zero", "/dev/urandom", "/dev/full"}) {
    const ToolRun r = run_command(headless + device);
    EXPECT_EQ(r.status, 2) << device;
    EXPECT_EQ(r.err, std::string("zorb-headless: ") + device + ": a script of more than 1048576 bytes\n");
  }
  const ToolRun line = play(std::string("idle\nkey ").append(10'000'000 / 10, 'k').append("\n"));
  EXPECT_EQ(line.status, 2);
  EXPECT_NE(line.err.find("script line 2: a line of more than 1000 bytes"), std::string::npos) << line.err;
  EXPECT_LT(line.err.size(), 400u);
  const ToolRun escape = play("idle\nkey \x1B[2J\r\n");
  EXPECT_EQ(escape.status, 2);
  EXPECT_NE(escape.err.find("key \\x1B[2J\n"), std::string::npos) << escape.err;
  // A folder that cannot be made, its name with a newline and ESC in it.
  const ToolRun folder = run_command(std::string(ZORB_HEADLESS) + " --script /dev/null --out '/dev/null/a\nb\x1B'");
  EXPECT_EQ(folder.status, 2);
  EXPECT_TRUE(one_line(folder.err)) << folder.err;
  EXPECT_NE(folder.err.find("cannot create /dev/null/a\\x0Ab\\x1B"), std::string::npos) << folder.err;
  const std::string long_arg(100'000, 'w');
  const ToolRun arg = run_command(std::string(ZORB_HEADLESS) + " --script /dev/null --out x --clock " + long_arg);
  EXPECT_EQ(arg.status, 2);
  EXPECT_TRUE(one_line(arg.err)) << arg.err.substr(0, 300);
  EXPECT_LT(arg.err.size(), 300u);
}

// A snapshot on a full disk (the shell's file size limit fails the write part
// way, as ENOSPC would): one line saying why, and no file, whole or partial.
TEST_F(HeadlessProgram, SnapshotOnAFullDiskLeavesNothingBehind) {
  std::ofstream(dir_ / "script.txt", std::ios::binary) << "idle\nsnap start\n";
  fs::create_directories(dir_ / "out");
  const ToolRun r = run_command("sh -c \"trap '' XFSZ; ulimit -f 2; " + std::string(ZORB_HEADLESS) + " --script " +
                                (dir_ / "script.txt").string() + " --out " + (dir_ / "out").string() + "\"");
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(one_line(r.err)) << r.err;
  EXPECT_NE(r.err.find("script line 2: cannot write "), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("start.png: File too large"), std::string::npos) << r.err;
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir_ / "out")) names.push_back(e.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"speaker.log"});
}

TEST_F(HeadlessProgram, RefusesFoldersAndBadScriptsByName) {
  const ToolRun folder = run_command(std::string(ZORB_HEADLESS) + " --script " + dir_.string() + " --out " +
                                     (dir_ / "out").string());
  EXPECT_EQ(folder.status, 2);
  EXPECT_NE(folder.err.find("directory"), std::string::npos) << folder.err;
  const ToolRun wait = play("idle\nwait 1000000000\n");
  EXPECT_EQ(wait.status, 2);
  EXPECT_NE(wait.err.find("script line 2"), std::string::npos) << wait.err;
  EXPECT_TRUE(one_line(wait.err)) << wait.err;
}

} // namespace
