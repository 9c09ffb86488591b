// The program's thread and the front end's side of the machine together.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/machine.h"
#include "platform/pc.h"

namespace {

using pc::machine;

// A program that draws and waits for keys while another thread reads frames,
// types and moves the mouse, then closes the machine: the sanitizer build
// checks that nothing they share races.
TEST(Threads, FrontEndAndProgramShareTheMachineSafely) {
  pc::MachineConfig cfg;
  cfg.clock = pc::ClockKind::Real;
  machine().reset(cfg);
  std::atomic<int> keys_seen{0};
  std::atomic<bool> ended{false};
  std::thread program([&] {
    pc::run_program([]() -> int { return 0; });  // a program may also just end
    pc::run_program([]() -> int {
      pc::set_mode(pc::MODE_VGA_HI);
      pc::mouse_reset();
      pc::mouse_show();
      for (uint16_t i = 0;; ++i) {
        pc::poke(pc::SEGMENT_VGA, i % 38400, uint8_t(i));
        pc::port_out(0x61, (i & 64) ? 3 : 0);
        int x, y;
        pc::mouse_state(x, y);
        uint8_t ch;
        if (pc::console_input(ch)) pc::teletype(ch, 15);
      }
    });
    ended = true;
  });
  for (int i = 0; i < 50; ++i) {
    pc::Frame f = machine().frame(true);
    machine().push_key(uint8_t('a' + i % 26), 0);
    machine().set_mouse(i, i, i & 1);
    std::vector<pc::SpeakerEvent> events;
    machine().take_speaker_events(events);
    (void)machine().video_generation();
    (void)machine().mouse_pointer_visible();
    keys_seen = keys_seen + (f.width == 640);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  machine().request_stop();
  program.join();
  EXPECT_TRUE(ended);
  EXPECT_EQ(keys_seen, 50);
}

// A program that only waits for a key must not keep a core busy; it wakes
// for the key at once.
TEST(Threads, WaitingProgramWakesForAKey) {
  pc::MachineConfig cfg;
  cfg.clock = pc::ClockKind::Real;
  machine().reset(cfg);
  std::atomic<int> got{0};
  std::thread program([&] {
    pc::run_program([]() -> int {
      uint8_t ch;
      while (!pc::console_input(ch)) {
      }
      return ch;
    });
    got = 1;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(got, 0);
  machine().push_key('k', 0);
  program.join();
  EXPECT_EQ(got, 1);
}

} // namespace
