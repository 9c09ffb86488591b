// The pacing of the program's polls: every poll (keyboard, mouse, ticks,
// retrace) passes here. On the script clock it moves virtual time by what
// the poll waits for; on the real clock it lets the processor rest in a loop
// that only waits. It also tells a front end when the program waits for
// input.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/clock.h"
#include "platform/input_signal.h"
#include "platform/video_card.h"

namespace pc {

// What a poll asked for; used to tell an idle loop from real work.
enum class PollKind { Keyboard, Mouse, Ticks, Retrace };

// A host with one thread shared with the program (a browser page) fills
// these: the program's waits hand the host its turn instead of blocking it.
struct SingleThreadHost {
  // Gives the host its turn when the program has run long without one.
  void (*yield_if_due)() = nullptr;
  // Lets the host run for `ms` milliseconds or until input arrives;
  // `to_the_moment`: the wait is for a short signal (the retrace).
  void (*rest)(double ms, bool to_the_moment) = nullptr;
  // Ends the program and never returns: the host has no process to end.
  void (*end_program)(int status) = nullptr;
  // Drops the program's call stack and then calls `finish` (which ends the
  // program) on a fresh one: finish's waits suspend none of the frames below.
  void (*run_on_fresh_stack)(void (*finish)()) = nullptr;
};

class Pacing {
 public:
  Pacing(Clock& clock, VideoCard& video, InputSignal& input, const std::atomic<bool>& stop)
      : clock_(clock), video_(video), input_(input), stop_(stop) {}
  void reset();
  // Kept across resets: the host stays the same for the whole process.
  void set_host(const SingleThreadHost& host) { host_ = host; }

  // Before each poll's hook: the host's turn, if due.
  void before_poll() {
    if (host_.yield_if_due) host_.yield_if_due();
  }
  // After the hook: `activity` is whether the program showed, sounded or
  // read anything since the previous poll.
  void pace(PollKind kind, bool activity);
  // The polling loop has nothing to do before `t_us` (real clock) unless
  // input arrives: its next rest may last until then. `at_retrace`: t_us is
  // the start of a retrace (the tick's, on a display without one) that the
  // loop will then wait for.
  void idle_until(int64_t t_us, bool at_retrace) {
    idle_until_us_ = t_us;
    idle_at_retrace_ = at_retrace;
  }

  // ---- the program waiting for input ----
  void mouse_polled() { mouse_polled_ = true; }
  // A keyboard poll that found a byte, or nothing; `mouse_driver`: a driver
  // is installed.
  void key_poll(bool found, bool mouse_driver);
  // Consecutive keyboard polls that found nothing, each after a mouse poll
  // (or any, without a mouse driver): the program is waiting for input.
  uint32_t empty_key_polls() const { return empty_key_polls_; }
  // Consecutive keyboard polls that found nothing, whatever came between.
  uint32_t quiet_key_polls() const { return quiet_key_polls_; }

 private:
  void advance_script_clock(PollKind kind, bool activity);
  void rest(PollKind kind);
  void sleep_until_input(int64_t wake_us, bool for_retrace);

  Clock& clock_;
  VideoCard& video_;
  InputSignal& input_;
  const std::atomic<bool>& stop_;
  SingleThreadHost host_;
  uint32_t tight_polls_ = 0;
  bool loop_reads_time_ = false;  // the tight loop reads the ticks or the retrace
  bool input_unread_ = false;     // input ended a rest; no input poll since
  int64_t last_poll_real_ns_ = 0;
  // Script clock: the moment before which a loop of tick reads, or of status
  // reads, could see nothing new (0 when the next read must come at once).
  int64_t script_tick_edge_us_ = 0;
  int64_t script_status_edge_us_ = 0;
  int64_t script_input_edge_us_ = 0;  // the next tick after a tick read
  uint32_t empty_key_polls_ = 0;
  uint32_t quiet_key_polls_ = 0;
  bool mouse_polled_ = false;
  bool key_read_ = false;  // a keyboard poll found a byte since the last pace
  int64_t idle_until_us_ = 0;  // the loop's word: nothing to do before this
  bool idle_at_retrace_ = false;  // ... and then it waits for the retrace
};

} // namespace pc
