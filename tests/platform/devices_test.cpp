// Timer, keyboard queue, speaker, mouse driver and far memory.
#include <gtest/gtest.h>

#include <vector>

#include "platform/machine.h"
#include "platform/pc.h"

namespace {

using pc::machine;

class Devices : public ::testing::Test {
 protected:
  void SetUp() override { reset(); }
  static void reset(bool mouse = true, uint32_t far = pc::DEFAULT_FREE_FAR_MEMORY) {
    pc::MachineConfig cfg;
    cfg.clock = pc::ClockKind::Script;
    cfg.mouse_installed = mouse;
    cfg.free_far_memory = far;
    machine().reset(cfg);
  }
  static void program_divisor(uint16_t d) {
    pc::port_out(0x43, 0xB6);
    pc::port_out(0x42, uint8_t(d & 0xFF));
    pc::port_out(0x42, uint8_t(d >> 8));
  }
};

TEST_F(Devices, TicksRunAtTheTimerRateFromZero) {
  EXPECT_EQ(pc::read_ticks(), 0u);
  // A busy loop over the tick count sees every tick, one after the other.
  uint32_t last = pc::read_ticks(), seen = 0;
  while (machine().now_us() < 10'000'000) {
    uint32_t t = pc::read_ticks();
    ASSERT_LE(t - last, 1u);
    seen += t - last;
    last = t;
  }
  EXPECT_NEAR(seen, 182, 1);  // 18.2065 ticks a second
}

TEST_F(Devices, ExtendedKeysArriveAsZeroThenTheScanCode) {
  machine().push_key(0, 59);  // F1
  machine().push_key(';', 0);
  uint8_t ch = 0xFF;
  ASSERT_TRUE(pc::console_input(ch));
  EXPECT_EQ(ch, 0);
  ASSERT_TRUE(pc::console_input(ch));
  EXPECT_EQ(ch, 59);
  ASSERT_TRUE(pc::console_input(ch));
  EXPECT_EQ(ch, ';');
  EXPECT_FALSE(pc::console_input(ch));
}

TEST_F(Devices, KeysTypedWhileNobodyReadsWaitInOrder) {
  const char* typed = "abc\x03\r";
  for (const char* p = typed; *p; ++p) machine().push_key(uint8_t(*p), 0);
  EXPECT_EQ(machine().keys_waiting(), 5u);
  std::string got;
  uint8_t ch;
  while (pc::console_input(ch)) got += char(ch);
  EXPECT_EQ(got, typed);  // CTRL-C (3) is just another character
}

// A player's presses stop at the keyboard buffer's limit, counted in the
// bytes that wait, and go on once the program has read some; a script's keys
// are all queued.
TEST_F(Devices, APlayersPressesStopAtAFullKeyboardBuffer) {
  int taken = 0;
  for (int i = 0; i < 20; ++i) taken += machine().press_key(uint8_t('a' + i), 0);
  EXPECT_EQ(taken, 15);
  EXPECT_EQ(machine().keys_waiting(), 15u);
  uint8_t ch;
  ASSERT_TRUE(pc::console_input(ch));
  EXPECT_EQ(ch, 'a');
  EXPECT_TRUE(machine().press_key(0, 59));  // F1: two bytes, taken while one is free
  EXPECT_EQ(machine().keys_waiting(), 16u);
  EXPECT_FALSE(machine().press_key('z', 0));
  std::string got;
  while (pc::console_input(ch)) got += char(ch);
  EXPECT_EQ(got, std::string("bcdefghijklmno") + '\0' + char(59));

  for (int i = 0; i < 40; ++i) machine().push_key('x', 0);
  EXPECT_EQ(machine().keys_waiting(), 40u);
}

TEST_F(Devices, SpeakerSoundsOnlyWhileGateAndDataBitsAreSet) {
  program_divisor(1331);
  pc::port_out(0x61, 0x01);  // gate alone: silent
  for (int i = 0; i < 100; ++i) pc::read_ticks();
  pc::port_out(0x61, 0x03);
  // The first read after the change comes at once, each further read of
  // the loop at the next tick: ten ticks of sound.
  for (int i = 0; i < 11; ++i) pc::read_ticks();
  pc::port_out(0x61, 0x00);
  auto tones = machine().tone_log();
  ASSERT_EQ(tones.size(), 1u);
  EXPECT_NEAR(tones[0].hz, 1193180.0 / 1331, 0.01);
  EXPECT_NEAR(tones[0].end_tick - tones[0].start_tick, 10, 0.01);
}

TEST_F(Devices, SpeakerDivisorsGiveTheirPitch) {
  struct Case {
    uint16_t divisor;
    double hz;
  } cases[] = {{1331, 896.45}, {13310, 89.645}, {65535, 18.207}, {1014, 1176.7}, {0, 18.206}};
  program_divisor(cases[0].divisor);
  pc::port_out(0x61, 0x03);
  for (const auto& c : cases) {
    program_divisor(c.divisor);
    pc::read_ticks();
  }
  pc::port_out(0x61, 0x00);
  auto tones = machine().tone_log();
  ASSERT_EQ(tones.size(), 5u);
  for (size_t i = 0; i < tones.size(); ++i) EXPECT_NEAR(tones[i].hz, cases[i].hz, 0.05) << i;
}

TEST_F(Devices, MousePointerShowsOnlyAfterAsManyShowsAsHides) {
  ASSERT_EQ(pc::mouse_reset(), 0xFFFF);
  EXPECT_FALSE(machine().mouse_pointer_visible());
  pc::mouse_show();
  EXPECT_TRUE(machine().mouse_pointer_visible());
  pc::mouse_show();  // beyond the hides: no effect
  pc::mouse_hide();
  EXPECT_FALSE(machine().mouse_pointer_visible());
  pc::mouse_hide();
  pc::mouse_show();
  EXPECT_FALSE(machine().mouse_pointer_visible());
  pc::mouse_show();
  EXPECT_TRUE(machine().mouse_pointer_visible());
}

TEST_F(Devices, MouseReportsButtonsAndPositionInPixelsOfTheMode) {
  pc::mouse_reset();
  pc::set_mode(pc::MODE_VGA_HI);
  machine().set_mouse(639, 479, 3);
  int x, y;
  EXPECT_EQ(pc::mouse_state(x, y), 3);
  EXPECT_EQ(x, 639);
  EXPECT_EQ(y, 479);
  // In the 200-line mode a position below the screen is kept on it.
  pc::set_mode(pc::MODE_CGA_HI);
  machine().set_mouse(700, 479, 2);
  EXPECT_EQ(pc::mouse_state(x, y), 2);
  EXPECT_EQ(x, 639);
  EXPECT_EQ(y, 199);
}

// What successive button reads report when the buttons change between
// them: a press shows at least once, even when it is over before the read;
// a held button shows while it is held; a release shows at the next read.
TEST_F(Devices, MouseReadReportsEveryPressOnce) {
  struct Step {
    std::vector<int> changes;  // the buttons held, one change after the other, before the read
    int read;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  } cases[] = {
      {"left press and release between two reads", {{{1, 0}, 1}, {{}, 0}, {{}, 0}}},
      {"right press and release between two reads", {{{2, 0}, 2}, {{}, 0}}},
      {"left held over several reads", {{{1}, 1}, {{}, 1}, {{}, 1}, {{0}, 0}, {{}, 0}}},
      {"right held, left clicked meanwhile", {{{2}, 2}, {{3, 2}, 3}, {{}, 2}, {{0}, 0}}},
      {"two quick clicks between reads are one", {{{1, 0, 1, 0}, 1}, {{}, 0}}},
      {"released and pressed again between reads", {{{1}, 1}, {{0, 1}, 1}, {{0}, 0}}},
      {"both pressed and released together", {{{3, 0}, 3}, {{}, 0}}},
  };
  for (const Case& c : cases) {
    reset();
    pc::mouse_reset();
    pc::set_mode(pc::MODE_VGA_HI);
    int n = 0;
    for (const Step& step : c.steps) {
      for (int held : step.changes) machine().set_mouse(100, 50, held);
      int x, y;
      EXPECT_EQ(pc::mouse_state(x, y), step.read) << c.name << ", read " << n;
      EXPECT_EQ(x, 100) << c.name;
      ++n;
    }
  }
  // A reset driver has no press pending.
  reset();
  machine().set_mouse(0, 0, 1);
  machine().set_mouse(0, 0, 0);
  pc::mouse_reset();
  int x, y;
  EXPECT_EQ(pc::mouse_state(x, y), 0);
}

// A press no read has reported is kept for PRESS_KEPT_US, then dropped; a
// driver reset or the program's drop forgets it at once. A held button
// shows however long ago it went down.
TEST_F(Devices, MousePressNotReadSoonIsDropped) {
  constexpr int64_t KEPT = pc::Mouse::PRESS_KEPT_US;
  enum Between { Nothing, DriverReset, Drop };
  struct Press {
    int64_t at_us;
    int button;  // 1 left, 2 right
    bool held;   // still down at the read, or released at once
  };
  struct Case {
    const char* name;
    std::vector<Press> presses;
    Between between;
    int64_t read_us;
    int read;
  } cases[] = {
      {"click read at once", {{0, 1, false}}, Nothing, 0, 1},
      {"click read just in time", {{1000, 1, false}}, Nothing, 1000 + KEPT, 1},
      {"click read just too late", {{1000, 1, false}}, Nothing, 1001 + KEPT, 0},
      {"click read a second later", {{0, 1, false}}, Nothing, 1'000'000, 0},
      {"button held for a second", {{0, 1, true}}, Nothing, 1'000'000, 1},
      {"old left click, recent right click", {{0, 1, false}, {2 * KEPT, 2, false}}, Nothing, 3 * KEPT, 2},
      {"the newer of two left clicks counts", {{0, 1, false}, {2 * KEPT, 1, false}}, Nothing, 3 * KEPT, 1},
      {"click, then the driver reset", {{0, 1, false}}, DriverReset, 10, 0},
      {"held, then the driver reset", {{0, 1, true}}, DriverReset, 10, 1},
      {"click, then the program drops presses", {{0, 2, false}}, Drop, 10, 0},
      {"held, then the program drops presses", {{0, 2, true}}, Drop, 10, 2},
  };
  for (const Case& c : cases) {
    pc::Mouse mouse;
    mouse.reset(true);
    for (const Press& p : c.presses) {
      mouse.set(5, 5, p.button, p.at_us);
      if (!p.held) mouse.set(5, 5, 0, p.at_us);
    }
    if (c.between == DriverReset) {
      EXPECT_EQ(mouse.driver_reset(), 0xFFFF);
    }
    if (c.between == Drop) mouse.drop_presses();
    int x = 0, y = 0;
    EXPECT_EQ(mouse.state(x, y, 640, 480, c.read_us), c.read) << c.name;
    // Reported or dropped, a press shows only once.
    EXPECT_EQ(mouse.state(x, y, 640, 480, c.read_us), mouse.buttons_held()) << c.name;
  }
  // Through the machine, on its clock: a click left a second unread is gone.
  reset();
  pc::mouse_reset();
  machine().set_mouse(0, 0, 1);
  machine().set_mouse(0, 0, 0);
  while (machine().now_us() < 1'000'000) pc::read_ticks();
  int x, y;
  EXPECT_EQ(pc::mouse_state(x, y), 0);
  machine().set_mouse(0, 0, 1);
  machine().set_mouse(0, 0, 0);
  EXPECT_EQ(pc::mouse_state(x, y), 1);
}

TEST_F(Devices, NoMouseDriver) {
  reset(false);
  EXPECT_EQ(pc::mouse_reset(), 0);
  machine().set_mouse(10, 10, 1);
  int x = -1, y = -1;
  EXPECT_EQ(pc::mouse_state(x, y), 0);
  pc::mouse_show();
  EXPECT_FALSE(machine().mouse_pointer_visible());
}

TEST_F(Devices, FarMemoryGivesOneBlockWhileEnoughIsFree) {
  reset(true, 64000);
  EXPECT_EQ(pc::far_free(), 64000u);
  uint8_t* block = pc::far_alloc(64000);
  ASSERT_NE(block, nullptr);
  block[0] = 1;
  block[63999] = 2;  // the whole block is usable
  EXPECT_EQ(pc::far_free(), 0u);
  EXPECT_EQ(pc::far_alloc(1), nullptr);

  reset(true, 63999);
  EXPECT_EQ(pc::far_alloc(64000), nullptr);
  EXPECT_EQ(pc::far_free(), 63999u);
}

TEST_F(Devices, ExitProgramEndsTheRunWithItsStatus) {
  int status = pc::run_program([]() -> int {
    pc::exit_program(7);
  });
  EXPECT_EQ(status, 7);
}

TEST_F(Devices, StopEndsAProgramThatWaitsForAKey) {
  machine().set_poll_hook([](pc::PollKind) {
    if (machine().now_us() > 5'000'000) machine().request_stop();
  });
  int status = pc::run_program([]() -> int {
    uint8_t ch;
    while (!pc::console_input(ch)) {
    }
    return 5;
  });
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(machine().stop_requested());
}

} // namespace
