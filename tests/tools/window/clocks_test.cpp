// The game's tones on the real clock: the headless machine's speaker log
// (zorb-headless --clock real) and what the window plays, with SDL's dummy
// video driver and its disk audio driver, whose file holds what a player
// hears.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "display/devices.h"
#include "platform/headless/headless.h"
#include "platform/headless/script.h"
#include "platform/machine.h"
#include "platform/program.h"
#include "platform/sdl/front.h"
#include "tests/game/game_fixture.h"

namespace {

constexpr double TEXT_FRAME_MS = 1000.0 / 70;
constexpr double GRAPHICS_FRAME_MS = 1000.0 / 60;
// What a busy machine may add to the median of a tone.
constexpr double MEDIAN_SLACK_MS = 3.0;

std::filesystem::path temp_dir(const std::string& name) {
  const auto dir = std::filesystem::temp_directory_path() / ("zorb_clocks_" + std::to_string(getpid()) + "_" + name);
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

struct LoggedTone {
  double ms;
  double hz;
};

// The speaker log's tones, in milliseconds.
std::vector<LoggedTone> read_log(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::vector<LoggedTone> out;
  double start, end, hz;
  while (in >> start >> end >> hz) out.push_back({(end - start) * 1000.0 / pc::TICKS_PER_SECOND, hz});
  return out;
}

// The start page, the title screen's sweep and a move with its flashes, on
// the headless machine's real clock: the retrace is found and every tone
// lasts its frames.
TEST(RealClockTones, HeadlessStartPageSweepAndMoveFlashes) {
  const auto dir = temp_dir("headless");
  std::vector<pc::ScriptCommand> commands;
  std::string error;
  // Two-player mode (F5) leaves out the computer's answer.
  ASSERT_TRUE(pc::parse_script("idle\nkey v\nidle\nkey Space\nidle\nkey F5\nidle\ntext 1\nkey Enter\ntext 7\nidle\n",
                               commands, error))
      << error;
  pc::HeadlessOptions options;
  options.out_dir = dir.string();
  options.clock = pc::ClockKind::Real;
  reset_game_state();
  ASSERT_EQ(pc::run_headless(pc::program_entry, commands, options, error), 0) << error;
  EXPECT_EQ(devices.retrace_available, 1);

  // Five start-page tones; the sweep's speaker-on at the last one's divisor,
  // for no time, and its 22 steps; three flashes of two tones each.
  const std::vector<LoggedTone> tones = read_log(dir / "speaker.log");
  ASSERT_EQ(tones.size(), 5u + 1u + 22u + 6u);
  EXPECT_EQ(tones[5].hz, tones[4].hz);
  EXPECT_LT(tones[5].ms, 1.0);
  struct Part {
    const char* what;
    size_t first, count;
    double frame_ms;
  };
  // The first tone of each part starts wherever the program was and may be
  // short; the rest start at a retrace.
  const Part parts[] = {{"start-page tones", 1, 4, TEXT_FRAME_MS},
                        {"sweep steps", 7, 21, GRAPHICS_FRAME_MS},
                        {"move flashes", 29, 5, GRAPHICS_FRAME_MS}};
  for (const Part& p : parts) {
    std::vector<double> ms;
    for (size_t i = p.first; i < p.first + p.count; ++i) ms.push_back(tones[i].ms);
    EXPECT_NEAR(median(ms), p.frame_ms, MEDIAN_SLACK_MS) << p.what;
    EXPECT_LE(tones[p.first - 1].ms, p.frame_ms + MEDIAN_SLACK_MS) << p.what;
  }
  std::filesystem::remove_all(dir);
}

// Runs of sound in a file of 16-bit mono samples at `rate`, in milliseconds;
// gaps shorter than 2 ms (a wave passing zero) do not end a run.
std::vector<double> sounding_runs(const std::filesystem::path& path, int rate) {
  std::ifstream in(path, std::ios::binary);
  std::vector<int16_t> samples;
  int16_t s;
  while (in.read(reinterpret_cast<char*>(&s), sizeof s)) samples.push_back(s);
  const size_t join = size_t(rate / 500);
  std::vector<double> runs;
  size_t start = 0, last = 0;
  bool in_run = false;
  for (size_t i = 0; i < samples.size(); ++i) {
    if (std::abs(int(samples[i])) < 500) continue;
    if (in_run && i - last > join) {
      runs.push_back(double(last + 1 - start) * 1000.0 / rate);
      in_run = false;
    }
    if (!in_run) start = i, in_run = true;
    last = i;
  }
  if (in_run) runs.push_back(double(last + 1 - start) * 1000.0 / rate);
  return runs;
}

// The window itself: the start page's five tones and the title screen's
// sweep as the sound card would play them, and no tone kept afterwards.
TEST(RealClockTones, WindowPlaysTheStartTonesAndTheSweepAtTheirLengths) {
  const auto dir = temp_dir("window");
  const auto audio = dir / "audio.raw";
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", audio.c_str(), 1);
  setenv("SDL_DISKAUDIODELAY", "10", 1);
  reset_game_state();

  pc::Machine& m = pc::machine();
  std::atomic<bool> done{false};
  // Types "v" once the start page waits, and closes the window once the
  // title screen does, with time for the sound to reach the file.
  std::thread user([&] {
    auto wait_for_input_wait = [&] {
      for (int i = 0; i < 1000 && !done; ++i) {
        if (m.empty_key_polls() > 50) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    };
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    wait_for_input_wait();
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.text[0] = 'v';
    SDL_PushEvent(&e);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    wait_for_input_wait();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  });
  pc::MachineConfig config;
  config.clock = pc::ClockKind::Real;
  const int status = pc::run_sdl(pc::program_entry, config);
  done = true;
  user.join();
  unsetenv("SDL_VIDEODRIVER");
  unsetenv("SDL_AUDIODRIVER");
  unsetenv("SDL_DISKAUDIOFILE");
  unsetenv("SDL_DISKAUDIODELAY");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(devices.retrace_available, 1);
  EXPECT_TRUE(m.tone_log().empty());

  const std::vector<double> runs = sounding_runs(audio, 48000);
  ASSERT_EQ(runs.size(), 2u) << "the start tones, then the sweep";
  SCOPED_TRACE(testing::Message() << "start tones " << runs[0] << " ms, sweep " << runs[1] << " ms");
  // Five text-mode frames, the first of them partly; 22 graphics frames.
  // The sound card takes the speaker's changes in blocks of about 11 ms,
  // so each end of a run may move by one.
  EXPECT_GT(runs[0], 4 * TEXT_FRAME_MS - 15);
  EXPECT_LT(runs[0], 5 * TEXT_FRAME_MS + 25);
  EXPECT_GT(runs[1], 21 * GRAPHICS_FRAME_MS - 25);
  EXPECT_LT(runs[1], 22 * GRAPHICS_FRAME_MS + 25);
  std::filesystem::remove_all(dir);
}

} // namespace
