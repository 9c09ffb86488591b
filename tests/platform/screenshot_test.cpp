// The window's screenshots: where they go and what they hold.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/machine.h"
#include "platform/pc.h"
#include "platform/png.h"
#include "platform/sdl/screenshot.h"
#include "tests/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

// The whole file is read in binary, so PNGs can be compared byte for byte. A file that cannot be
// opened gives an empty string, and two of those would compare equal, so callers check first that
// the writes succeeded.
std::string file_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A scratch home with its own environment, put back afterwards.
class Screenshot : public ::testing::Test {
 protected:
  void SetUp() override {
    home_ = fresh_scratch_dir("zorb_screenshot");
    // An ofstream creates no folders, so this one must exist before a test writes user-dirs.dirs
    // into it.
    fs::create_directories(home_ / ".config");
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_PICTURES_DIR"}) {
      const char* v = std::getenv(name);
      // The value is copied before setenv and unsetenv below change the environment that getenv's
      // pointer refers to.
      saved_.push_back({name, v ? v : "", v != nullptr});
    }
    setenv("HOME", home_.c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_PICTURES_DIR");
  }
  void TearDown() override {
    for (const auto& s : saved_) {
      if (s.set) setenv(s.name, s.value.c_str(), 1);
      else unsetenv(s.name);
    }
    fs::remove_all(home_);
  }
  struct Saved {
    // Points at a string literal from SetUp's list, so it stays valid until TearDown.
    const char* name;
    std::string value;
    // Tells a variable that was unset from one set to the empty string; value is empty for both.
    bool set;
  };
  std::vector<Saved> saved_;
  fs::path home_;
};

TEST_F(Screenshot, GoesToThePicturesFolderOrHome) {
  EXPECT_EQ(pc::pictures_folder(), home_.string());  // no pictures folder yet
  std::ofstream(home_ / ".config" / "user-dirs.dirs") << "# written by xdg-user-dirs-update\n"
                                                      << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
  EXPECT_EQ(pc::pictures_folder(), home_.string());  // listed, but it does not exist
  fs::create_directories(home_ / "Bilder");
  EXPECT_EQ(pc::pictures_folder(), (home_ / "Bilder").string());
  fs::create_directories(home_ / "elsewhere");
  // Both folders exist by now, so this shows that the environment variable wins over the entry in
  // user-dirs.dirs.
  setenv("XDG_PICTURES_DIR", (home_ / "elsewhere").c_str(), 1);
  EXPECT_EQ(pc::pictures_folder(), (home_ / "elsewhere").string());
}

// The screenshot key on a full disk (the file size limit fails the write part
// way): one line that says why, and no file, whole or partial.
TEST_F(Screenshot, OnAFullDiskSaysWhyInOneLineAndLeavesNothing) {
  pc::MachineConfig config;
  config.clock = pc::ClockKind::Script;
  pc::Machine& m = pc::machine();
  m.reset(config);
  pc::set_mode(pc::MODE_VGA_HI);
  // At 80 columns, 400 characters fill five rows. The colours run from 1 to 15 and never reach 0,
  // the background, so every letter leaves pixels in the picture.
  for (int i = 0; i < 400; ++i) pc::teletype(uint8_t('A' + i % 26), uint8_t(1 + i % 15));
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // By default SIGXFSZ ends the process. Ignored, it lets the write past the limit fail with
  // EFBIG, whose text is checked below.
  const auto old_handler = signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // Only the soft limit drops; the hard limit stays as it was, so the saved value can be restored.
  // The limit covers every file the process writes, including the temporary file googletest
  // captures stderr in, so the message has to fit in 200 bytes too.
  small.rlim_cur = 200;  // past the header, inside the pixels
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  testing::internal::CaptureStderr();
  pc::take_screenshot(m);
  const std::string said = testing::internal::GetCapturedStderr();
  // Limit and handler go back before the checks, so that a failure report is not itself cut short
  // by the limit.
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, old_handler);
  EXPECT_EQ(said.rfind("zorbelmantiko: no screenshot: cannot write " + home_.string() + "/zorbelmantiko-", 0), 0u)
      << said;
  EXPECT_NE(said.find(".png: File too large\n"), std::string::npos) << said;
  // The first newline is also the last character, which makes the output exactly one line.
  EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(home_)) left.push_back(e.path().filename().string());
  // Only the folder made by SetUp may remain.
  EXPECT_EQ(left, std::vector<std::string>{".config"});
}

// The file holds the mode's own pixels, exactly as a headless snapshot
// writes them, the 200-line mode with each row twice as the screen shows it;
// a second shot in the same second gets a name of its own.
TEST_F(Screenshot, HoldsTheModesPictureInTheScreensProportions) {
  pc::MachineConfig config;
  config.clock = pc::ClockKind::Script;
  pc::machine().reset(config);
  struct Case {
    int mode;
    int width, height;
    bool rows_doubled;
  } cases[] = {{pc::MODE_TEXT, 640, 400, false}, {0x12, 640, 480, false}, {6, 640, 200, true}};
  for (const Case& c : cases) {
    pc::set_mode(c.mode);
    pc::teletype('Z', 7);
    const fs::path snap = home_ / "snap.png";
    const pc::Frame frame = pc::machine().frame(false);
    EXPECT_EQ(frame.width, c.width);
    EXPECT_EQ(frame.height, c.height);
    pc::Frame shown = frame;
    if (c.rows_doubled) {
      shown.height *= 2;
      shown.pixels.clear();
      // The height is already doubled here, so y runs to 399 and y / 2 picks the source row: rows
      // 0 and 1 both copy row 0, rows 398 and 399 copy row 199.
      for (int y = 0; y < shown.height; ++y)
        shown.pixels.insert(shown.pixels.end(), frame.pixels.begin() + (y / 2) * 640,
                            frame.pixels.begin() + (y / 2 + 1) * 640);
    }
    EXPECT_EQ(pc::screenshot_picture(frame).pixels, shown.pixels) << c.mode;
    ASSERT_TRUE(pc::write_png(shown, snap.string()));
    const std::string first = pc::save_screenshot(pc::machine(), home_.string());
    const std::string second = pc::save_screenshot(pc::machine(), home_.string());
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    EXPECT_NE(first, second);
    EXPECT_EQ(fs::path(first).filename().string().rfind("zorbelmantiko-20", 0), 0u) << first;
    EXPECT_EQ(fs::path(first).extension(), ".png");
    EXPECT_EQ(file_bytes(first), file_bytes(snap)) << c.mode;
    fs::remove(first);
    fs::remove(second);
  }
  std::string reason;
  // A failed save returns an empty name and puts the cause in reason, without the program's prefix
  // that take_screenshot prints before it.
  EXPECT_EQ(pc::save_screenshot(pc::machine(), (home_ / "no" / "such").string(), &reason), "");
  const std::string end = ".png: No such file or directory";
  EXPECT_EQ(reason.rfind("cannot write " + (home_ / "no" / "such").string() + "/zorbelmantiko-", 0), 0u) << reason;
  // Must stop the test when it fails: for a shorter reason the unsigned subtraction below would
  // wrap and substr would throw.
  ASSERT_GE(reason.size(), end.size()) << reason;
  EXPECT_EQ(reason.substr(reason.size() - end.size()), end);
}

TEST(ScreenshotKey, PrintScreenAndF12Only) {
  SDL_Keysym key{};
  for (SDL_Scancode scan : {SDL_SCANCODE_PRINTSCREEN, SDL_SCANCODE_F12}) {
    key.scancode = scan;
    EXPECT_TRUE(pc::is_screenshot_key(key)) << scan;
  }
  // Neighbours of the two accepted keys, and the letter P, must not match.
  for (SDL_Scancode scan : {SDL_SCANCODE_F10, SDL_SCANCODE_F11, SDL_SCANCODE_P, SDL_SCANCODE_SCROLLLOCK}) {
    key.scancode = scan;
    EXPECT_FALSE(pc::is_screenshot_key(key)) << scan;
  }
}

} // namespace
