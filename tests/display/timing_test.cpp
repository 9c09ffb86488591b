#include "display_fixture.h"

namespace {

// Counts the program's reads of the tick count and of the status port.
struct PollCounter {
  int ticks = 0, retrace = 0;
  void attach() {
    pc::machine().set_poll_hook([this](pc::PollKind k) {
      if (k == pc::PollKind::Ticks) ++ticks;
      if (k == pc::PollKind::Retrace) ++retrace;
    });
  }
};

TEST(WaitTicks, NonPositiveReturnsAfterOneRead) {
  for (int16_t n : {int16_t(0), int16_t(-5), int16_t(-32768)}) {
    SCOPED_TRACE(n);
    reset_machine();
    PollCounter polls;
    polls.attach();
    wait_ticks(n);
    EXPECT_EQ(polls.ticks, 1);
  }
}

TEST(WaitTicks, WaitsUntilTheCountHasMovedOnByN) {
  for (int16_t n : {int16_t(1), int16_t(5), int16_t(40)}) {
    SCOPED_TRACE(n);
    reset_machine();
    const double start = pc::machine().now_ticks();
    wait_ticks(n);
    const double elapsed = pc::machine().now_ticks() - start;
    // The wait starts somewhere inside a tick and ends at a tick's start.
    EXPECT_GT(elapsed, n - 1.0);
    EXPECT_LE(elapsed, n + 1.01);
  }
}

TEST(DetectRetrace, KeepsOrClearsTheFlag) {
  for (bool has_retrace : {true, false}) {
    SCOPED_TRACE(has_retrace);
    reset_machine(has_retrace);
    const double start = pc::machine().now_ticks();
    detect_retrace();
    EXPECT_EQ(devices.retrace_available, has_retrace ? 1 : 0);
    // A display without the signal is given up within three ticks.
    EXPECT_LE(pc::machine().now_ticks() - start, 4.01);
  }
}

TEST(WaitFrames, CountsRetraces) {
  const double frame_ticks = pc::TICKS_PER_SECOND / 60.0;
  struct Case {
    int16_t frames;
    double min_frames, max_frames;
  };
  const Case cases[] = {{0, 0, 0}, {-3, 0, 0}, {3, 2, 3}, {60, 59, 60}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frames);
    reset_machine();
    pc::set_mode(pc::MODE_VGA_HI);
    const double start = pc::machine().now_ticks();
    wait_frames(c.frames);
    const double elapsed = pc::machine().now_ticks() - start;
    EXPECT_GE(elapsed, c.min_frames * frame_ticks);
    EXPECT_LE(elapsed, c.max_frames * frame_ticks + 0.01);
  }
}

TEST(WaitFrames, WithoutRetraceWaitsHalfATickAFrame) {
  struct Case {
    int16_t frames;
    int ticks;
  };
  const Case cases[] = {{1, 0}, {2, 1}, {3, 1}, {8, 4}, {-4, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frames);
    reset_machine(false);
    detect_retrace();
    ASSERT_EQ(devices.retrace_available, 0);
    PollCounter polls;
    polls.attach();
    const double start = pc::machine().now_ticks();
    wait_frames(c.frames);
    const double elapsed = pc::machine().now_ticks() - start;
    EXPECT_EQ(polls.retrace, 0);
    if (c.ticks == 0) {
      EXPECT_EQ(polls.ticks, 1); // no time waited: the single read of wait_ticks
    } else {
      EXPECT_GT(elapsed, c.ticks - 1.0);
      EXPECT_LE(elapsed, c.ticks + 1.01);
    }
  }
}

TEST(WaitRetrace, ReturnsAtTheStartOfARetrace) {
  reset_machine();
  pc::set_mode(pc::MODE_VGA_HI);
  for (int i = 0; i < 3; ++i) {
    wait_retrace();
    // Asked of the machine directly: a read of the port would move the clock on.
    EXPECT_TRUE(pc::machine().in_retrace(pc::machine().now_us()));
  }
  devices.retrace_available = 0;
  PollCounter polls;
  polls.attach();
  wait_retrace();
  EXPECT_EQ(polls.retrace, 0);
}

} // namespace
