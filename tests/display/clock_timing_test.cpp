// The retrace test, frame waits and tones on both clocks of the machine: on
// the script clock their lengths are exact, on the real clock (the host's
// time, with the machine resting between polls) they hold in the median.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "display_fixture.h"

namespace {

using Clock = std::chrono::steady_clock;

void reset_on(pc::ClockKind clock) {
  reset_machine();
  if (clock == pc::ClockKind::Real) {
    pc::MachineConfig cfg;
    cfg.clock = pc::ClockKind::Real;
    pc::machine().reset(cfg);
  }
}

// Brings the machine's time to `phase` (a share of the current mode's frame)
// without reading the status register: input polls on the script clock,
// waiting on the real one.
void go_to_phase(double phase) {
  pc::Machine& m = pc::machine();
  const int64_t period = m.frame_period_us();
  const int64_t target = int64_t(phase * double(period));
  const int64_t window = std::max<int64_t>(period / 100, 20);
  for (;;) {
    const int64_t at = m.now_us() % period;
    if (at >= target && at < target + window) return;
    if (m.clock_kind() == pc::ClockKind::Script) {
      uint8_t ch;
      pc::console_input(ch);
    }
  }
}

// Threads that keep every core busy while they live.
struct Load {
  std::atomic<bool> stop{false};
  std::vector<std::thread> threads;
  explicit Load(bool on) {
    if (!on) return;
    const unsigned n = std::max(2u, std::thread::hardware_concurrency());
    for (unsigned i = 0; i < n; ++i)
      threads.emplace_back([this] {
        volatile uint64_t x = 1;
        while (!stop.load(std::memory_order_relaxed)) x = x * 6364136223846793005ull + 1;
      });
  }
  ~Load() {
    stop = true;
    for (auto& t : threads) t.join();
  }
};

const char* clock_name(pc::ClockKind c) { return c == pc::ClockKind::Real ? "real" : "script"; }

// The first status read falls inside a retrace (it lasts a twentieth of the
// frame) or outside; neither may hide the signal, nor may a busy machine.
TEST(DetectRetraceOnBothClocks, FindsTheSignalWhereverItsFirstReadFalls) {
  struct Case {
    pc::ClockKind clock;
    int mode;
    double phase;
    bool loaded;
  };
  std::vector<Case> cases;
  for (pc::ClockKind clock : {pc::ClockKind::Script, pc::ClockKind::Real})
    for (int mode : {pc::MODE_TEXT, pc::MODE_CGA_HI, pc::MODE_VGA_HI})
      for (double phase : {0.0, 0.02, 0.5, 0.97}) cases.push_back({clock, mode, phase, false});
  for (int mode : {pc::MODE_TEXT, pc::MODE_VGA_HI})
    for (double phase : {0.0, 0.5}) cases.push_back({pc::ClockKind::Real, mode, phase, true});
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << clock_name(c.clock) << " clock, mode " << c.mode << ", phase " << c.phase
                                    << (c.loaded ? ", loaded" : ""));
    reset_on(c.clock);
    pc::set_mode(c.mode);
    Load load(c.loaded);
    devices = Devices{};
    go_to_phase(c.phase);
    const double start = pc::machine().now_ticks();
    detect_retrace();
    EXPECT_EQ(devices.retrace_available, 1);
    // Found before the three ticks after which the test gives up.
    EXPECT_LT(pc::machine().now_ticks() - start, 3.0);
  }
}

TEST(DetectRetraceOnBothClocks, GivesUpOnADisplayWithoutTheSignal) {
  for (pc::ClockKind clock : {pc::ClockKind::Script, pc::ClockKind::Real}) {
    SCOPED_TRACE(clock_name(clock));
    pc::MachineConfig cfg;
    cfg.clock = clock;
    cfg.has_retrace = false;
    pc::machine().reset(cfg);
    devices = Devices{};
    const double start = pc::machine().now_ticks();
    detect_retrace();
    EXPECT_EQ(devices.retrace_available, 0);
    const double elapsed = pc::machine().now_ticks() - start;
    EXPECT_GT(elapsed, 2.0);
    EXPECT_LT(elapsed, 4.5);
  }
}

// A loop that polls the bit sees both edges once a frame, at the display's
// rate, however the machine rests between its reads.
TEST(RetraceOnBothClocks, APollingLoopSeesEveryEdgeAtTheDisplaysRate) {
  struct Case {
    pc::ClockKind clock;
    int mode;
    double hz;
  };
  const Case cases[] = {{pc::ClockKind::Script, pc::MODE_TEXT, 70}, {pc::ClockKind::Script, pc::MODE_VGA_HI, 60},
                        {pc::ClockKind::Real, pc::MODE_TEXT, 70},   {pc::ClockKind::Real, pc::MODE_CGA_HI, 60},
                        {pc::ClockKind::Real, pc::MODE_VGA_HI, 60}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << clock_name(c.clock) << " clock, mode " << c.mode);
    reset_on(c.clock);
    pc::set_mode(c.mode);
    const int64_t start = pc::machine().now_us();
    bool last = pc::port_in(0x3DA) & 8;
    int rises = 0, falls = 0;
    while (pc::machine().now_us() - start < 500'000) {
      const bool now = pc::port_in(0x3DA) & 8;
      rises += now && !last;
      falls += !now && last;
      last = now;
    }
    // Half a second: 35 or 30 frames, one edge more or less at the ends; on
    // the real clock a busy machine that holds the loop up for several
    // frames at once may cost a few.
    const double slack = c.clock == pc::ClockKind::Script ? 1.0 : 3.0;
    EXPECT_NEAR(rises, c.hz / 2, slack);
    EXPECT_NEAR(falls, c.hz / 2, slack);
  }
}

double tone_us(const pc::Tone& t) { return (t.end_tick - t.start_tick) * 1e6 / pc::TICKS_PER_SECOND; }

// Tones that last while they sound, without the speaker-on blip at the old
// divisor.
std::vector<pc::Tone> lasting_tones() {
  std::vector<pc::Tone> out;
  for (const pc::Tone& t : pc::machine().tone_log())
    if (t.end_tick > t.start_tick) out.push_back(t);
  return out;
}

// On the script clock a tone of n frames that starts at a retrace lasts n
// frames to the microsecond, and one that starts anywhere (also right after
// a tick read, as the start page's tones and the move entry's tone do)
// never more than n.
TEST(ToneLengthsOnTheScriptClock, AreExactFromARetraceAndNeverStretched) {
  struct Case {
    const char* what;
    int mode;
    bool after_retrace;
    bool after_tick_read;
    int16_t frames;
  };
  const Case cases[] = {
      {"text, after a retrace", pc::MODE_TEXT, true, false, 1},
      {"text, after a tick read", pc::MODE_TEXT, false, true, 1},
      {"VGA, after a retrace", pc::MODE_VGA_HI, true, false, 2},
      {"VGA, after a retrace and a tick read", pc::MODE_VGA_HI, true, true, 2},
      {"VGA, after a tick read", pc::MODE_VGA_HI, false, true, 2},
      {"CGA, after a tick read", pc::MODE_CGA_HI, false, true, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset_machine();
    pc::set_mode(c.mode);
    for (int i = 0; i < 7; ++i) pc::read_ticks();  // somewhere inside a tick
    if (c.after_retrace) wait_retrace();
    if (c.after_tick_read) read_ticks();
    play_tone(1000, c.frames);
    const auto log = lasting_tones();
    ASSERT_EQ(log.size(), 1u);
    const double frame = double(pc::machine().frame_period_us());
    if (c.after_retrace) {
      EXPECT_NEAR(tone_us(log[0]), c.frames * frame, 2.0);
    } else {
      EXPECT_GT(tone_us(log[0]), (c.frames - 1) * frame);
      EXPECT_LE(tone_us(log[0]), c.frames * frame + 2.0);
    }
  }
}

TEST(ToneLengthsOnTheScriptClock, RandomTonesAndTheSweepStepOneFrameEach) {
  struct Case {
    const char* what;
    int mode;
    bool sweep;
    size_t tones;
  };
  const Case cases[] = {{"five tones in text mode", pc::MODE_TEXT, false, 5},
                        {"five tones on VGA", pc::MODE_VGA_HI, false, 5},
                        {"the sweep on VGA", pc::MODE_VGA_HI, true, 22},
                        {"the sweep in text mode", pc::MODE_TEXT, true, 22}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset_machine();
    pc::set_mode(c.mode);
    for (int i = 0; i < 3; ++i) pc::read_ticks();
    if (c.sweep) play_sweep();
    else play_random_tones();
    const auto log = lasting_tones();
    ASSERT_EQ(log.size(), c.tones);
    const double frame = double(pc::machine().frame_period_us());
    // The first starts wherever the tick read left the clock.
    EXPECT_LE(tone_us(log[0]), frame + 2.0);
    for (size_t i = 1; i < log.size(); ++i) EXPECT_NEAR(tone_us(log[i]), frame, 2.0) << i;
  }
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// On the real clock a wait of n frames that starts at a retrace, and a tone
// of n frames, last n frames within a few milliseconds in the median.
TEST(FrameWaitsOnTheRealClock, LastTheirFramesInTheMedian) {
  struct Case {
    int mode;
    int16_t frames;
    bool tone;
  };
  const Case cases[] = {{pc::MODE_TEXT, 1, false}, {pc::MODE_TEXT, 1, true},  {pc::MODE_VGA_HI, 2, true},
                        {pc::MODE_VGA_HI, 5, false}, {pc::MODE_CGA_HI, 3, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", " << c.frames << (c.tone ? " frame tone" : " frames"));
    reset_on(pc::ClockKind::Real);
    pc::set_mode(c.mode);
    detect_retrace();
    ASSERT_EQ(devices.retrace_available, 1);
    std::vector<double> lengths;
    for (int i = 0; i < 9; ++i) {
      wait_retrace();
      if (c.tone) {
        play_tone(1000, c.frames);
        lengths.push_back(tone_us(lasting_tones().back()));
      } else {
        const auto t0 = Clock::now();
        wait_frames(c.frames);
        lengths.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
      }
    }
    const double want = c.frames * double(pc::machine().frame_period_us());
    EXPECT_NEAR(median(lengths), want, 2500.0);
  }
}

} // namespace
