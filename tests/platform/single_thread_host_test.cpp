// A host whose one thread the program shares (a browser page): its hooks take
// the place of the machine's own sleeping and ending, and survive resets.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/machine.h"
#include "platform/pc.h"

namespace {

using pc::machine;

struct HostCalls {
  int yields = 0;
  int rests = 0;
  int moment_rests = 0;
  double longest_rest_ms = 0;
  double rest_ms[64] = {};  // what each rest asked for
  double late_ms = -1;      // >= 0: a rest sleeps what it asked for and this much more
  bool key_in_rest = false;  // the first rest brings a key, as a press would
  int tick_reads = 0;         // counted by a test's loop
  int tick_reads_at_rest[64] = {};
  int polls_at_rest[2] = {0, 0};  // the polls made before the first two rests
};
HostCalls calls;

struct Ended {
  int status;
};
struct Dropped {};  // the host threw the program's stack away
void (*dropped_finish)() = nullptr;
int finishes = 0;

// A screen's wait for input: the tick count, the mouse, then the keyboard,
// round after round until a key comes (or 200 rounds).
bool read_key_as_a_screen_waits(uint8_t& ch) {
  for (int i = 0; i < 200; ++i) {
    int x = 0, y = 0;
    pc::read_ticks();
    pc::mouse_state(x, y);
    if (pc::console_input(ch)) return true;
  }
  return false;
}

class SingleThreadHost : public ::testing::Test {
 protected:
  void SetUp() override {
    calls = {};
    pc::SingleThreadHost host;
    host.yield_if_due = [] { ++calls.yields; };
    host.rest = [](double ms, bool to_the_moment) {
      if (calls.rests < 2) calls.polls_at_rest[calls.rests] = calls.yields;
      if (calls.key_in_rest && calls.rests == 0) machine().push_key('a', 0x1E);
      if (calls.rests < 64) calls.tick_reads_at_rest[calls.rests] = calls.tick_reads;
      ++calls.rests;
      if (to_the_moment) ++calls.moment_rests;
      if (calls.rests <= 64) calls.rest_ms[calls.rests - 1] = ms;
      calls.longest_rest_ms = std::max(calls.longest_rest_ms, ms);
      if (calls.late_ms >= 0) std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(ms + calls.late_ms));
    };
    host.end_program = [](int status) { throw Ended{status}; };
    host.run_on_fresh_stack = [](void (*finish)()) {
      dropped_finish = finish;
      throw Dropped{};
    };
    dropped_finish = nullptr;
    finishes = 0;
    machine().set_single_thread_host(host);
    pc::MachineConfig cfg;
    cfg.clock = pc::ClockKind::Real;
    // A reset after the host filled its hooks (as the tools' runs do) keeps them.
    machine().reset(cfg);
  }
  void TearDown() override {
    machine().set_single_thread_host({});
    machine().reset(pc::MachineConfig{});
  }
};

TEST_F(SingleThreadHost, WaitsHandTheHostItsTurnInsteadOfSleeping) {
  // A tight loop over the tick count: every poll offers a turn, and the rests
  // go to the host (which returns at once, so the loop spins on).
  for (int i = 0; i < 200; ++i) pc::read_ticks();
  EXPECT_EQ(calls.yields, 200);
  EXPECT_GT(calls.rests, 0);
  EXPECT_EQ(calls.moment_rests, 0);
  // Up to the next tick at most, since input ends the host's rest at once.
  EXPECT_LE(calls.longest_rest_ms, 1000.0 / pc::TICKS_PER_SECOND + 1.0);

  // A loop over the retrace bit rests to the moment of its next edge.
  calls = {};
  for (int i = 0; i < 200; ++i) pc::port_in(0x3DA);
  EXPECT_GT(calls.moment_rests, 0);
  EXPECT_EQ(calls.moment_rests, calls.rests);
}

// A rest lasts up to the next tick: after one, the loop goes round and reads
// the tick count before it rests again, so that what it does at a tick (the
// board cursor's blink) is not put off by a whole tick. The loop is the
// command loop's: the keyboard, the tick count, the mouse.
TEST_F(SingleThreadHost, AfterARestTheLoopReadsTheTicksBeforeItRestsAgain) {
  for (int i = 0; i < 400; ++i) {
    uint8_t ch = 0;
    int x = 0, y = 0;
    pc::console_input(ch);
    pc::read_ticks();
    ++calls.tick_reads;
    pc::mouse_state(x, y);
  }
  ASSERT_GE(calls.rests, 8);
  for (int r = 1; r < std::min(calls.rests, 64); ++r)
    EXPECT_GT(calls.tick_reads_at_rest[r], calls.tick_reads_at_rest[r - 1]) << "no tick read between rests " << r - 1 << " and " << r;
}

// A key that ends a rest is read by the loop's next polls: they run on at
// once instead of resting again before the keyboard is looked at.
TEST_F(SingleThreadHost, AKeyThatEndsARestIsReadWithoutAnotherRest) {
  calls.key_in_rest = true;
  uint8_t ch = 0;
  ASSERT_TRUE(read_key_as_a_screen_waits(ch));
  EXPECT_EQ(ch, 'a');
  EXPECT_EQ(calls.rests, 1) << "rests after polls " << calls.polls_at_rest[0] << " and " << calls.polls_at_rest[1];
}

// A key that ends a rest in another loop (the retrace wait after a key poll
// that came too early) is still read at the input loop's next polls, not
// after a rest to the next tick with the key in the queue.
TEST_F(SingleThreadHost, AKeyThatEndsARetraceRestIsReadWithoutAnotherRest) {
  calls.key_in_rest = true;
  for (int i = 0; i < 200; ++i) pc::port_in(0x3DA);
  ASSERT_GT(calls.rests, 1) << "the retrace wait rests on after the key";
  const int rests_before = calls.rests;
  uint8_t ch = 0;
  ASSERT_TRUE(read_key_as_a_screen_waits(ch));
  EXPECT_EQ(ch, 'a');
  EXPECT_EQ(calls.rests, rests_before);
}

// A loop that looks at the tick count may see it change at the next tick; one
// that polls only the keyboard and the mouse sees nothing new before input,
// which ends the host's rest at once, so it rests far longer.
TEST_F(SingleThreadHost, ALoopOverInputAloneRestsLongerThanATick) {
  const double tick_ms = 1000.0 / pc::TICKS_PER_SECOND;
  struct Case {
    const char* loop;
    bool reads_ticks;
  };
  for (const Case& c : {Case{"keyboard and mouse", false}, Case{"keyboard, mouse and ticks", true}}) {
    calls = {};
    uint8_t ch = 0;
    for (int i = 0; i < 200; ++i) {
      int x = 0, y = 0;
      if (c.reads_ticks) pc::read_ticks();
      pc::mouse_state(x, y);
      pc::console_input(ch);
    }
    ASSERT_GT(calls.rests, 0) << c.loop;
    if (c.reads_ticks)
      EXPECT_LE(calls.longest_rest_ms, tick_ms + 1.0) << c.loop;
    else
      EXPECT_GT(calls.longest_rest_ms, 10 * tick_ms) << c.loop;
  }
}

// A loop that says it has nothing to do before a later tick (the title's
// border, the board's cursor) rests until that tick instead of to every one.
// The word holds for one rest; a word for a tick already come, or one that
// the loop's own drawing since has made stale, changes nothing.
TEST_F(SingleThreadHost, ALoopIdleUntilALaterTickRestsUntilIt) {
  const double tick_ms = 1000.0 / pc::TICKS_PER_SECOND;
  struct Case {
    const char* word;
    int ticks_ahead;  // -1: no word
    bool draws_after_it;
    double first_rest_above_ms, first_rest_at_most_ms;
  };
  const Case cases[] = {
      {"none", -1, false, 0, tick_ms + 1},
      {"4 ticks on", 4, false, 3 * tick_ms, 4 * tick_ms + 1},
      {"the tick now", 0, false, 0, tick_ms + 1},
      {"4 ticks on, then a drawing", 4, true, 0, tick_ms + 1},
  };
  for (const Case& c : cases) {
    // The tick read may rest: the rests counted are the loop's.
    if (c.ticks_ahead >= 0) pc::idle_until_tick(pc::read_ticks() + uint32_t(c.ticks_ahead));
    calls = {};
    if (c.draws_after_it) pc::poke(0xB800, 0, uint8_t(pc::peek(0xB800, 0) + 1));
    uint8_t ch = 0;
    for (int i = 0; i < 200; ++i) {
      int x = 0, y = 0;
      pc::read_ticks();
      pc::mouse_state(x, y);
      pc::console_input(ch);
    }
    ASSERT_GT(calls.rests, 1) << c.word;
    EXPECT_GT(calls.rest_ms[0], c.first_rest_above_ms) << c.word;
    EXPECT_LE(calls.rest_ms[0], c.first_rest_at_most_ms) << c.word;
    EXPECT_LE(calls.rest_ms[1], tick_ms + 1) << c.word << ": the second rest";
  }
  // Said at every round, as the waiting loops do, the word holds rest after
  // rest, each to the tick it names.
  calls = {};
  const uint32_t until = pc::read_ticks() + 2;
  uint8_t ch = 0;
  for (int i = 0; i < 200; ++i) {
    int x = 0, y = 0;
    pc::idle_until_tick(until);
    pc::read_ticks();
    pc::mouse_state(x, y);
    pc::console_input(ch);
  }
  ASSERT_GT(calls.rests, 1);
  EXPECT_GT(calls.rest_ms[0], tick_ms);
  EXPECT_GT(calls.rest_ms[1], tick_ms);
  EXPECT_LE(calls.longest_rest_ms, 2 * tick_ms + 1);
}

bool in_retrace() { return (pc::port_in(0x3DA) & 0x08) != 0; }
void wait_retrace() {
  while (in_retrace()) {
  }
  while (!in_retrace()) {
  }
}

// A loop that is to wait for the retrace after its tick (the title's border,
// the board's cursor) rests until that retrace, not to the tick and then
// again to the retrace; a host that wakes it late still has it catch that
// retrace, not the next one a frame later. A busy machine can hold the test
// itself back after the catch, so a late reading is tried again: a loop that
// misses the retrace misses it every time.
TEST_F(SingleThreadHost, ALoopIdleUntilATickAndItsRetraceCatchesThatRetrace) {
  const double frame_ms = double(machine().frame_period_us()) / 1000.0;
  struct Try {
    int rests = 0, retrace_wait_rests = 0;
    double caught_ms = 0;
  };
  auto attempt = [&](double late_ms) {
    wait_retrace();
    // The wait's own polls may have the tick read below rest first, and the
    // loop's first poll rest before the loop has said its word.
    const uint32_t tick = pc::read_ticks() + 2;
    pc::idle_until_tick(tick, true);
    calls = {};
    calls.late_ms = late_ms;
    const int64_t tick_at = pc::Clock::tick_start(tick);
    const int64_t retrace_at = machine().in_retrace(tick_at) ? tick_at : machine().next_retrace_edge(tick_at);
    uint8_t ch = 0;
    while (pc::read_ticks() < tick) {
      int x = 0, y = 0;
      pc::idle_until_tick(tick, true);
      pc::mouse_state(x, y);
      pc::console_input(ch);
    }
    Try t;
    t.rests = calls.rests;
    wait_retrace();
    t.caught_ms = double(machine().now_us() - retrace_at) / 1000.0;
    t.retrace_wait_rests = calls.rests - t.rests;
    return t;
  };
  for (double late_ms : {0.0, 3.0}) {
    Try t;
    for (int i = 0; i < 3; ++i) {
      t = attempt(late_ms);
      if (t.caught_ms < frame_ms / 2) break;
    }
    EXPECT_EQ(t.rests, 1) << "woken " << late_ms << " ms late: one rest to the retrace";
    EXPECT_EQ(t.retrace_wait_rests, 0) << "woken " << late_ms << " ms late: the retrace wait rested again";
    EXPECT_GE(t.caught_ms, 0.0) << "woken " << late_ms << " ms late";
    EXPECT_LT(t.caught_ms, frame_ms / 2) << "woken " << late_ms << " ms late: a retrace " << t.caught_ms << " ms after the one due";
  }
}

// The search's clock read deep in the tree offers no turn (the host could not
// resume the frames below) and rests never; the tick count is the same.
TEST_F(SingleThreadHost, ATickReadInTurnNeitherYieldsNorRests) {
  for (int i = 0; i < 200; ++i) pc::read_ticks_in_turn();
  EXPECT_EQ(calls.yields, 0);
  EXPECT_EQ(calls.rests, 0);
  const uint32_t in_turn = pc::read_ticks_in_turn();
  EXPECT_LE(in_turn, pc::read_ticks());
  pc::host_turn();
  EXPECT_EQ(calls.yields, 2);  // the poll's turn and host_turn's
}

// A fatal stop's last words run on the host's fresh stack, not in place.
TEST_F(SingleThreadHost, EndingOnAFreshStackGoesThroughTheHost) {
  EXPECT_THROW(pc::end_on_fresh_stack([] {
    ++finishes;
    pc::exit_program(3);
  }), Dropped);
  EXPECT_EQ(finishes, 0);
  ASSERT_NE(dropped_finish, nullptr);
  try {
    dropped_finish();
    FAIL() << "the finish returned";
  } catch (const Ended& e) {
    EXPECT_EQ(e.status, 3);
  }
  EXPECT_EQ(finishes, 1);
}

TEST_F(SingleThreadHost, TheHostEndsTheProgram) {
  try {
    pc::exit_program(7);
    FAIL() << "exit_program returned";
  } catch (const Ended& e) {
    EXPECT_EQ(e.status, 7);
  }
}

TEST(NoSingleThreadHost, ExitProgramEndsTheRunWithItsStatus) {
  pc::MachineConfig cfg;
  cfg.clock = pc::ClockKind::Script;
  machine().reset(cfg);
  EXPECT_EQ(pc::run_program([]() -> int { pc::exit_program(5); }), 5);
  // Without a host the finish runs in place, the turn is nothing, and the
  // tick read in turn is an ordinary poll.
  EXPECT_EQ(pc::run_program([]() -> int {
    pc::host_turn();
    pc::read_ticks_in_turn();
    pc::end_on_fresh_stack([] { pc::exit_program(6); });
  }), 6);
}

} // namespace
