// The PNG writer: a picture appears whole or not at all, and a failure is
// one line with the reason, libpng's own messages included.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <vector>

#include "platform/png.h"
#include "tests/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> names_in(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  return names;
}

// Noise, so that the file is as large as the pixels.
std::vector<uint32_t> noise(int pixels) {
  std::vector<uint32_t> rgb(size_t(pixels), 0);
  uint32_t x = 12345;
  for (uint32_t& p : rgb) p = (x = x * 1103515245u + 12345u) >> 8;
  return rgb;
}

bool one_line(const std::string& s) { return !s.empty() && s.find('\n') == std::string::npos; }

class PngFile : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = fresh_scratch_dir("zorb_png"); }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(PngFile, AppearsWholeUnderItsNameWithNothingBeside) {
  const auto rgb = noise(64 * 48);
  std::string why;
  ASSERT_TRUE(pc::write_rgb_png(64, 48, rgb.data(), (dir_ / "a.png").string(), &why)) << why;
  EXPECT_EQ(names_in(dir_), std::vector<std::string>{"a.png"});
  EXPECT_GT(fs::file_size(dir_ / "a.png"), 64u * 48 * 3);
  // A second write replaces the first whole.
  ASSERT_TRUE(pc::write_rgb_png(8, 8, rgb.data(), (dir_ / "a.png").string(), &why)) << why;
  EXPECT_EQ(names_in(dir_), std::vector<std::string>{"a.png"});
  EXPECT_LT(fs::file_size(dir_ / "a.png"), 64u * 48);
}

// A disk that fills up while the picture is written: the process's file size
// limit makes the write fail as ENOSPC would, part way through the file.
TEST_F(PngFile, FullDiskLeavesNoFileAndSaysWhy) {
  const auto rgb = noise(320 * 200);
  const std::string path = (dir_ / "full.png").string();
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  const auto old_handler = signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 10000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string why;
  testing::internal::CaptureStderr();
  const bool written = pc::write_rgb_png(320, 200, rgb.data(), path, &why);
  const std::string printed = testing::internal::GetCapturedStderr();
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, old_handler);
  EXPECT_FALSE(written);
  EXPECT_TRUE(names_in(dir_).empty());
  EXPECT_TRUE(one_line(why)) << why;
  EXPECT_EQ(why.rfind("cannot write " + path + ": ", 0), 0u) << why;
  EXPECT_NE(why.find("too large"), std::string::npos) << why;  // EFBIG's text
  EXPECT_EQ(printed, "");
}

TEST_F(PngFile, LibpngsOwnErrorIsTheOneLineAndNothingIsPrinted) {
  // Wider than libpng takes by default: it refuses the header.
  const int width = 2'000'000;
  std::vector<uint32_t> row(size_t(width), 0);
  std::string why;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(pc::write_rgb_png(width, 1, row.data(), (dir_ / "wide.png").string(), &why));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_TRUE(one_line(why)) << why;
  EXPECT_NE(why.find("IHDR"), std::string::npos) << why;
  EXPECT_TRUE(names_in(dir_).empty());
}

TEST_F(PngFile, MissingFolderAndAFolderInTheWaySayWhy) {
  const auto rgb = noise(4);
  std::string why;
  EXPECT_FALSE(pc::write_rgb_png(2, 2, rgb.data(), (dir_ / "none" / "a.png").string(), &why));
  EXPECT_NE(why.find("No such file or directory"), std::string::npos) << why;
  fs::create_directories(dir_ / "taken.png");
  EXPECT_FALSE(pc::write_rgb_png(2, 2, rgb.data(), (dir_ / "taken.png").string(), &why));
  EXPECT_NE(why.find("Is a directory"), std::string::npos) << why;
  EXPECT_EQ(names_in(dir_), std::vector<std::string>{"taken.png"});
  // A name with a newline and ESC in it is shown escaped.
  EXPECT_FALSE(pc::write_rgb_png(2, 2, rgb.data(), (dir_ / "no\n\x1B" / "a.png").string(), &why));
  EXPECT_TRUE(one_line(why)) << why;
  EXPECT_NE(why.find("no\\x0A\\x1B"), std::string::npos) << why;
}

} // namespace
