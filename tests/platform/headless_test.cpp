// The headless machine: its script language and a program played by a script.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/headless/headless.h"
#include "platform/headless/script.h"
#include "platform/pc.h"
#include "tests/scratch_dir.h"

namespace {

TEST(Script, KeyNames) {
  struct Case {
    const char* name;
    uint8_t ch, scan;
  } cases[] = {
      {"a", 'a', 0},       {"+", '+', 0},       {"Enter", 13, 0},   {"esc", 27, 0},     {"Backspace", 8, 0},
      {"Space", 32, 0},    {"Tab", 9, 0},       {"F1", 0, 59},      {"F10", 0, 68},     {"Up", 0, 72},
      {"Down", 0, 80},     {"Left", 0, 75},     {"Right", 0, 77},   {"Home", 0, 71},    {"End", 0, 79},
      {"PgUp", 0, 73},     {"PgDn", 0, 81},     {"KP7", 0, 71},     {"KP9", 0, 73},     {"KP1", 0, 79},
      {"KP3", 0, 81},      {"Ctrl+A", 1, 0},    {"Ctrl+C", 3, 0},   {"ctrl+z", 26, 0},  {"\xC2\xA3", 0x9C, 0},
  };
  for (const auto& c : cases) {
    pc::PcKey k{};
    ASSERT_TRUE(pc::parse_key_name(c.name, k)) << c.name;
    EXPECT_EQ(k.ch, c.ch) << c.name;
    EXPECT_EQ(k.scan, c.scan) << c.name;
  }
  for (const char* bad : {"F11", "F0", "Ctrl+1", "KP0x", "Enterr", ""}) {
    pc::PcKey k{};
    EXPECT_FALSE(pc::parse_key_name(bad, k)) << bad;
  }
}

TEST(Script, BadLinesAreNamedByNumber) {
  struct Case {
    std::string script;
    const char* line;
  } cases[] = {
      {"key a\nkey Nope\n", "script line 2"},
      {"# comment\n\nwait x\n", "script line 3"},
      {"wait -1\n", "script line 1"},
      {"mouse 10\n", "script line 1"},
      {"press middle\n", "script line 1"},
      {"snap ../escape\n", "script line 1"},
      {"snap a/b\n", "script line 1"},
      {"jump 3\n", "script line 1"},
      {"idle now\n", "script line 1"},
      // Waits longer than ten minutes, a NUL byte inside a word, a name longer than a file name may be.
      {"wait 10924\nwait 10925\n", "script line 2"},
      {"frames 36001\n", "script line 1"},
      {"wait 1000000000\n", "script line 1"},
      {std::string("key a\0b\n", 8), "NUL"},
      {"key a\nsnap " + std::string(201, 'n') + "\n", "script line 2"},
      // A line longer than any command needs, whatever it holds.
      {std::string("key a\n# ").append(pc::MAX_SCRIPT_LINE_BYTES, 'c').append("\n"), "script line 2: a line of more than"},
      {std::string("key a\nkey a\nkey ").append(10'000'000, 'k').append("\n"), "script line 3: a line of more than"},
      // Malformed UTF-8 in key and text lines: overlong "A", a five-byte
      // lead, lone continuation bytes, a surrogate, past U+10FFFF.
      {"key \xC1\x81\n", "script line 1: unknown key"},
      {"key \xE0\x81\x81\n", "script line 1: unknown key"},
      {"text ab\xF8\x80\x80\xBF\n", "script line 1: text needs"},
      {"text \xA2\xA3\n", "script line 1: text needs"},
      {"text \xED\xA0\x80\n", "script line 1: text needs"},
      {"key \xF4\x90\x80\x80\n", "script line 1: unknown key"},
  };
  for (const auto& c : cases) {
    std::vector<pc::ScriptCommand> cmds;
    std::string error;
    EXPECT_FALSE(pc::parse_script(c.script, cmds, error)) << c.script;
    EXPECT_NE(error.find(c.line), std::string::npos) << error;
  }
  std::vector<pc::ScriptCommand> cmds;
  std::string error;
  // The longest line taken.
  EXPECT_TRUE(pc::parse_script(std::string("#").append(pc::MAX_SCRIPT_LINE_BYTES - 1, 'c').append("\n"), cmds, error))
      << error;
  ASSERT_TRUE(pc::parse_script("key a\r\n  # indented comment\ntext hello world\nclick 3 4\nsnap x-1.a\n", cmds, error))
      << error;
  ASSERT_EQ(cmds.size(), 4u);
  EXPECT_EQ(cmds[1].keys.size(), 11u);  // the rest of the line, spaces included
  EXPECT_EQ(cmds[2].a, 3);
  EXPECT_EQ(cmds[2].b, 4);
}

// The bad line is quoted with its control bytes escaped and cut short, so
// the error is one line that a terminal shows as it is.
TEST(Script, ErrorLinesQuoteTheLineSafely) {
  struct Case {
    std::string script, quoted;
  } cases[] = {
      {"key \x1B[2J\n", ": key \\x1B[2J"},
      {"jump\rover\n", ": jump\\x0Dover"},
      {"key a\x7F\x9B\n", ": key a\\x7F\\x9B"},
      {std::string("wait ").append(500, '\x01').append("\n"), ": wait \\x01"},
      {std::string("frobnicate ").append(900, 'x').append("\n"), ": frobnicate xxx"},
  };
  for (const Case& c : cases) {
    std::vector<pc::ScriptCommand> cmds;
    std::string error;
    ASSERT_FALSE(pc::parse_script(c.script, cmds, error));
    EXPECT_NE(error.find(c.quoted), std::string::npos) << error;
    for (const char ch : error) ASSERT_TRUE(static_cast<unsigned char>(ch) >= 0x20 && ch != 0x7F) << error;
    EXPECT_LT(error.size(), 80u * 4 + 100) << error;
  }
}

// Reading stops one byte past the limit: endless devices and large files are
// refused at once by their size.
TEST(Script, ReadingStopsPastTheSizeLimit) {
  const std::filesystem::path dir = fresh_scratch_dir("zorb_script_read");
  const std::string fits = (dir / "fits").string(), over = (dir / "over").string();
  std::ofstream(fits, std::ios::binary) << std::string(pc::MAX_SCRIPT_BYTES, '\n');
  std::ofstream(over, std::ios::binary) << std::string(pc::MAX_SCRIPT_BYTES + 1, '\n');
  std::string text, error;
  EXPECT_TRUE(pc::read_script(fits, text, error)) << error;
  EXPECT_EQ(text.size(), pc::MAX_SCRIPT_BYTES);
  for (const std::string& path : {over, std::string("/dev/zero"), std::string("/dev/full")}) {
    EXPECT_FALSE(pc::read_script(path, text, error)) << path;
    EXPECT_EQ(error, path + ": a script of more than " + std::to_string(pc::MAX_SCRIPT_BYTES) + " bytes");
  }
  EXPECT_FALSE(pc::read_script((dir / "none").string(), text, error));
  EXPECT_NE(error.find("No such file"), std::string::npos) << error;
  std::filesystem::remove_all(dir);
}

// A small program: echoes typed keys in text mode, beeps on "b", draws a
// pixel on a left click, ends with status 9 on "q".
int echo_program() {
  pc::set_mode(pc::MODE_TEXT);
  pc::mouse_reset();
  int clicks = 0, last_buttons = 0;
  for (;;) {
    uint8_t ch;
    int x, y;
    int buttons = pc::mouse_state(x, y);
    if ((buttons & 1) && !(last_buttons & 1)) {
      ++clicks;
      pc::teletype(uint8_t('0' + clicks), 7);
    }
    last_buttons = buttons;
    if (!pc::console_input(ch)) continue;
    if (ch == 'q') pc::exit_program(9);
    if (ch == 'b') {
      pc::port_out(0x43, 0xB6);
      pc::port_out(0x42, 1331 & 0xFF);
      pc::port_out(0x42, 1331 >> 8);
      pc::port_out(0x61, 3);
      uint32_t t = pc::read_ticks();
      while (pc::read_ticks() < t + 4) {
      }
      pc::port_out(0x61, 0);
    }
    pc::teletype(ch, 7);
  }
}

class Headless : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fresh_scratch_dir("zorb_headless");
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  int run(const std::string& script, std::string& error) {
    std::vector<pc::ScriptCommand> cmds;
    EXPECT_TRUE(pc::parse_script(script, cmds, error)) << error;
    pc::HeadlessOptions options;
    options.out_dir = dir_.string();
    return pc::run_headless(echo_program, cmds, options, error);
  }
  std::string read(const std::string& name) {
    std::ifstream in(dir_ / name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::filesystem::path dir_;
};

TEST_F(Headless, PlaysKeysClicksAndSnapsThenStopsTheProgram) {
  std::string error;
  int status = run("text hi\nidle\nclick 5 5\nidle\nkey b\nidle\nsnap page\n", error);
  EXPECT_EQ(status, 0) << error;
  std::string page = read("page.txt");
  EXPECT_EQ(page.substr(0, 4), "hi1b");
  EXPECT_EQ(std::count(page.begin(), page.end(), '\n'), 25);
  EXPECT_TRUE(std::filesystem::exists(dir_ / "page.png"));
  // One tone until the tick count has moved on by four, at 1,193,180 / 1331 Hz.
  std::istringstream log(read("speaker.log"));
  double start, end, hz;
  ASSERT_TRUE(log >> start >> end >> hz);
  EXPECT_GT(end - start, 3);
  EXPECT_LE(end - start, 4);
  EXPECT_EQ(hz, 896);
  EXPECT_FALSE(log >> start);
}

TEST_F(Headless, ProgramThatEndsFirstGivesItsStatusAndTheLineItCutShort) {
  struct Case {
    const char* script;
    int status, unfinished;
  } cases[] = {
      {"idle\nkey q\nidle\nsnap never\n", 9, 3},
      {"idle\n# the end\nkey q\n\n", 0, 0},  // the last command ended the program
      {"text hi\nidle\n", 0, 0},
  };
  for (const Case& c : cases) {
    std::vector<pc::ScriptCommand> cmds;
    std::string error;
    ASSERT_TRUE(pc::parse_script(c.script, cmds, error)) << error;
    pc::HeadlessOptions options;
    options.out_dir = dir_.string();
    int unfinished = -1;
    EXPECT_EQ(pc::run_headless(echo_program, cmds, options, error, &unfinished), c.status) << c.script;
    EXPECT_EQ(unfinished, c.unfinished) << c.script;
    EXPECT_EQ(error, "") << c.script;
  }
  EXPECT_FALSE(std::filesystem::exists(dir_ / "never.png"));
}

TEST_F(Headless, SnapshotThatCannotBeWrittenNamesItsLine) {
  std::vector<pc::ScriptCommand> cmds;
  std::string error;
  ASSERT_TRUE(pc::parse_script("idle\n\nsnap page\n", cmds, error));
  pc::HeadlessOptions options;
  options.out_dir = dir_.string();
  // Folders where the snapshot's files should go: the speaker log can be
  // written, the snapshot cannot.
  for (const char* name : {"page.png", "page.txt"}) std::filesystem::create_directories(dir_ / name);
  EXPECT_EQ(pc::run_headless(echo_program, cmds, options, error), 1);
  EXPECT_EQ(error.rfind("script line 3: cannot write ", 0), 0u) << error;
  EXPECT_NE(error.find("page.png: Is a directory"), std::string::npos) << error;
  // Nothing left beside what was there.
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir_)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"page.png", "page.txt", "speaker.log"}));
}

TEST_F(Headless, ScriptClockMakesWaitsTakeNoRealTimeAndRunsRepeat) {
  std::string first, second, error;
  for (std::string* out : {&first, &second}) {
    // Ten minutes of waiting, then the time the program sees.
    EXPECT_EQ(run("wait 10924\nsnap t\n", error), 0) << error;
    *out = std::to_string(pc::machine().now_us());
  }
  EXPECT_EQ(first, second);
  EXPECT_GE(std::stoll(first), 600LL * 1000000);
}

} // namespace

namespace {

constexpr int MANY_TONES = 300'000;

// Plays many short tones without waiting, then ends.
int tone_program() {
  for (int i = 0; i < MANY_TONES; ++i) {
    const uint16_t divisor = uint16_t(1000 + i % 500);
    pc::port_out(0x43, 0xB6);
    pc::port_out(0x42, uint8_t(divisor & 0xFF));
    pc::port_out(0x42, uint8_t(divisor >> 8));
    pc::port_out(0x61, 3);
    pc::port_out(0x61, 0);
  }
  pc::exit_program(0);
}

long resident_kb() {
  std::ifstream status("/proc/self/status");
  std::string key;
  long kb = 0;
  while (status >> key)
    if (key == "VmRSS:") {
      status >> kb;
      break;
    }
  return kb;
}

// A long run keeps no tone in memory: the log goes to its file as the tones
// end and the machine holds only its fixed ring of the newest.
TEST_F(Headless, SpeakerLogIsWrittenAsItGoesAndMemoryStaysFlat) {
  std::vector<pc::ScriptCommand> cmds;
  pc::HeadlessOptions options;
  options.out_dir = dir_.string();
  std::string error;
  ASSERT_EQ(pc::run_headless(tone_program, cmds, options, error), 0) << error;  // one run to warm up
  const long before = resident_kb();
  for (int run = 0; run < 3; ++run) ASSERT_EQ(pc::run_headless(tone_program, cmds, options, error), 0) << error;
  const long grown = resident_kb() - before;
  // Three runs of 300,000 tones: keeping them would take over 20 MB.
  EXPECT_LT(grown, 2048) << "kB";
  EXPECT_LE(pc::machine().tone_log().size(), size_t(pc::machine().config().tones_kept));

  std::ifstream log(dir_ / "speaker.log");
  std::string line, first, last;
  int lines = 0;
  while (std::getline(log, line)) {
    if (lines == 0) first = line;
    last = line;
    ++lines;
  }
  EXPECT_EQ(lines, MANY_TONES);
  EXPECT_EQ(first, "0.00 0.00 1193");
  EXPECT_EQ(last, "0.00 0.00 796");  // divisor 1499
}

} // namespace
