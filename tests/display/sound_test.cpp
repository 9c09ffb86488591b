#include <cmath>

#include "display_fixture.h"

namespace {

constexpr double PIT_HZ = 1193180.0;

TEST(SetTone, ProgramsTheDivisor) {
  struct Case {
    int16_t f;
    int divisor;
  };
  // Below 21 the quotient does not fit 16 bits and only its low half counts.
  const Case cases[] = {{1000, 1331}, {100, 13310}, {0, 65535}, {20, 1014}, {1, 20280},
                        {1023, 1301}, {1150, 1157}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.f);
    reset_machine();
    play_tone(c.f, 1);
    const auto log = pc::machine().tone_log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NEAR(log[0].hz, PIT_HZ / c.divisor, 1e-6);
  }
}

TEST(PlayTone, LastsItsFramesAndRestoresThePort) {
  for (int16_t enabled : {int16_t(1), int16_t(0)}) {
    SCOPED_TRACE(enabled);
    reset_machine();
    pc::set_mode(pc::MODE_VGA_HI);
    pc::port_out(0x61, 0x30);
    devices.sound_enabled = enabled;
    const double period = pc::TICKS_PER_SECOND / 60.0;
    const double start = pc::machine().now_ticks();
    play_tone(1000, 2);
    const double elapsed = pc::machine().now_ticks() - start;
    EXPECT_GT(elapsed, period);
    EXPECT_LE(elapsed, 2 * period + 0.01);
    EXPECT_EQ(pc::port_in(0x61), 0x30);
    EXPECT_EQ(pc::machine().tone_log().size(), enabled ? 1u : 0u);
  }
}

TEST(PlayTone, WithoutRetraceOneFrameIsAClick) {
  reset_machine(false);
  detect_retrace();
  int tick_reads = 0, status_reads = 0;
  pc::machine().set_poll_hook([&](pc::PollKind k) {
    tick_reads += k == pc::PollKind::Ticks;
    status_reads += k == pc::PollKind::Retrace;
  });
  play_random_tones();
  // Five tones, each with nothing between on and off but the one read of a
  // wait of no ticks.
  EXPECT_EQ(pc::machine().tone_log().size(), 5u);
  EXPECT_EQ(tick_reads, 5);
  EXPECT_EQ(status_reads, 0);
}

TEST(PlayRandomTones, DrawsFromTheSharedGenerator) {
  reset_machine();
  reset_random();
  int16_t expected[5];
  for (int16_t& f : expected) f = int16_t(next_random() & 1023);
  reset_random();
  play_random_tones();
  const auto log = pc::machine().tone_log();
  ASSERT_EQ(log.size(), 5u);
  for (int i = 0; i < 5; ++i) {
    const double divisor = expected[i] == 0 ? 65535 : 1331000 / expected[i];
    EXPECT_NEAR(log[size_t(i)].hz, PIT_HZ / std::fmod(divisor, 65536.0), 1e-6) << i;
  }
}

TEST(PlaySweep, RisesInTwentyTwoSteps) {
  reset_machine();
  pc::set_mode(pc::MODE_VGA_HI);
  play_sweep();
  // The speaker goes on before the first step and may blip at the old
  // divisor for no time at all; only tones that last count.
  std::vector<pc::Tone> log;
  for (const pc::Tone& t : pc::machine().tone_log())
    if (t.end_tick > t.start_tick) log.push_back(t);
  ASSERT_EQ(log.size(), 22u);
  for (size_t i = 0; i < log.size(); ++i)
    EXPECT_NEAR(log[i].hz, PIT_HZ / (1331000 / (100 + 50 * int(i))), 1e-6) << i;
  EXPECT_EQ(pc::port_in(0x61) & 3, 0);
}

} // namespace
