#include "platform/pacing.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace pc {

namespace {

// A poll that follows the previous one within this many nanoseconds, with no
// change of the screen in between, is part of a loop that only waits.
constexpr int64_t TIGHT_GAP_NS = 10'000;
// Polls of such a loop before the machine lets the processor rest.
constexpr uint32_t TIGHT_POLLS_BEFORE_REST = 16;
// Longest rest of a loop that polls input or the tick count: short, so that
// a computation mistaken for such a loop loses little. On a single-threaded
// host, where input ends a rest at once, it may last up to the next tick.
constexpr int64_t INPUT_REST_US = 2'000;
constexpr int64_t HOST_INPUT_REST_US = 60'000;
// A loop that polls only the keyboard and the mouse sees nothing new before
// input, which ends a host's rest at once: the host may rest this long.
constexpr int64_t HOST_INPUT_ONLY_REST_US = 1'000'000;
// How far an input poll moves the script clock.
constexpr int64_t SCRIPT_INPUT_STEP_US = 100;
// How far a tick or status read moves it when the loop may see a change at
// once.
constexpr int64_t SCRIPT_MOMENT_US = 1;

} // namespace

void Pacing::reset() {
  tight_polls_ = 0;
  loop_reads_time_ = false;
  input_unread_ = false;
  last_poll_real_ns_ = 0;
  script_tick_edge_us_ = script_status_edge_us_ = script_input_edge_us_ = 0;
  empty_key_polls_ = quiet_key_polls_ = 0;
  mouse_polled_ = false;
  key_read_ = false;
  idle_until_us_ = 0;
  idle_at_retrace_ = false;
}

// On the script clock time moves only at polls, by what the poll waits for.
// A loop that reads only the tick count sees nothing new before the next
// tick, and one that reads only the status register nothing before the next
// edge of the retrace signal, so such a read goes straight to that moment;
// an input poll moves on a tenth of a millisecond. Anything the program shows
// or sounds in between ends the loop: the next read then comes at once, so a
// tone or a frame wait that starts after a tick read lasts what it should.
// Waits take no real time, a search with a time budget still ends, and a run
// depends only on the program's own sequence of calls.
//
// On the real clock a poll that follows the previous one closely, with no
// change of the screen in between, belongs to a loop that only waits; after
// a few such polls the machine sleeps until that loop could see something
// new, instead of spinning.
void Pacing::pace(PollKind kind, bool activity) {
  activity = std::exchange(key_read_, false) || activity;
  if (activity) {
    idle_until_us_ = 0;
    video_.read_next_as_of(-1);
  }
  if (clock_.kind() == ClockKind::Script) {
    advance_script_clock(kind, activity);
    return;
  }
  // Input that ended a rest inside a retrace wait may still be unread: the
  // first poll after that wait starts the count afresh, so that the loop that
  // reads the input runs on instead of resting with a key in the queue.
  if (input_unread_ && kind != PollKind::Retrace) {
    input_unread_ = false;
    last_poll_real_ns_ = 0;
  }
  int64_t now = Clock::host_ns();
  bool tight = !activity && now - last_poll_real_ns_ < TIGHT_GAP_NS;
  last_poll_real_ns_ = now;
  tight_polls_ = tight ? tight_polls_ + 1 : 0;
  const bool reads_time = kind == PollKind::Ticks || kind == PollKind::Retrace;
  loop_reads_time_ = reads_time || (tight && loop_reads_time_);
  if (tight_polls_ >= TIGHT_POLLS_BEFORE_REST) rest(kind);
}

void Pacing::advance_script_clock(PollKind kind, bool activity) {
  if (activity) script_tick_edge_us_ = script_status_edge_us_ = 0;
  int64_t now = clock_.now_us();
  switch (kind) {
    case PollKind::Ticks:
      now = std::max(now + SCRIPT_MOMENT_US, script_tick_edge_us_);
      script_tick_edge_us_ = script_input_edge_us_ = Clock::next_tick_edge(now);
      break;
    case PollKind::Retrace:
      now = std::max(now + SCRIPT_MOMENT_US, script_status_edge_us_);
      script_status_edge_us_ = video_.next_retrace_edge(now);
      // A tick read between status reads (a loop that times the retrace
      // signal) lets only a moment pass.
      script_tick_edge_us_ = script_input_edge_us_ = 0;
      break;
    case PollKind::Keyboard:
    case PollKind::Mouse:
      // After a tick read the next input poll comes at the next tick, so a
      // loop of input polls and tick reads (a screen that waits, the search
      // between its root moves) moves on a tick a round.
      now = std::max(now, script_input_edge_us_);
      script_input_edge_us_ = 0;
      now = std::min(Clock::next_tick_edge(now), now + SCRIPT_INPUT_STEP_US);
      break;
  }
  clock_.set_script_us(now);
}

// Sleeps until the polling loop could see something new, or until input
// arrives. A status read rests until the bit differs from what the last read
// reported (not at all if it already does), so no change that the loop waits
// for is hidden; other polls rest to the next tick or for a short while.
void Pacing::rest(PollKind kind) {
  int64_t now = clock_.now_us();
  int64_t wake;
  const bool word = kind != PollKind::Retrace && idle_until_us_ > now;
  const bool to_retrace = kind == PollKind::Retrace || (word && idle_at_retrace_);
  video_.read_next_as_of(-1);
  if (kind == PollKind::Retrace) {
    if (video_.retrace_change_to_see(now)) return;
    wake = video_.next_retrace_edge(now);
  } else if (word) {
    // The loop's own word: it has nothing to do before then but read input.
    wake = std::min(idle_until_us_, now + HOST_INPUT_ONLY_REST_US);
  } else if (host_.rest && !loop_reads_time_) {
    wake = now + HOST_INPUT_ONLY_REST_US;
  } else {
    wake = std::min(Clock::next_tick_edge(now), now + (host_.rest ? HOST_INPUT_REST_US : INPUT_REST_US));
  }
  sleep_until_input(wake, to_retrace);
  // Woken for the retrace that the loop is to wait for next: its first look
  // at the signal is the one it would have taken just before the retrace
  // began, however late the host woke it, so that it catches that retrace
  // and not the next one.
  if (word && idle_at_retrace_ && wake == idle_until_us_ && clock_.now_us() >= wake) video_.read_next_as_of(wake - 1);
  idle_until_us_ = 0;
  last_poll_real_ns_ = Clock::host_ns();
}

// The one place where the program's thread sleeps while it waits.
void Pacing::sleep_until_input(int64_t wake_us, bool for_retrace) {
  if (host_.rest) {
    // The rest is the host's turn; input that arrives ends it early.
    if (!input_.raised_unlocked()) host_.rest(double(wake_us - clock_.now_us()) / 1000.0, for_retrace);
    // The loop's next polls run at once instead of counting as the same
    // tight loop and resting again: a rest lasts up to the next tick, so one
    // that came back in the poll before the loop's tick read would otherwise
    // rest through the tick that read waits for, and a blink due at it would
    // come a tick late. Input that ended the rest is read by those polls.
    tight_polls_ = 0;
    if (input_.raised_unlocked()) input_unread_ = true;
    input_.take_unlocked();
    return;
  }
  auto deadline =
      std::chrono::steady_clock::time_point(std::chrono::nanoseconds(clock_.start_ns() + wake_us * 1000));
  input_.wait_until(deadline, stop_);
}

void Pacing::key_poll(bool found, bool mouse_driver) {
  if (found) {
    empty_key_polls_ = quiet_key_polls_ = 0;
    key_read_ = true;
    return;
  }
  // A wait loop polls the mouse between its keyboard polls; the search's
  // poll between root moves does not.
  if (mouse_polled_ || !mouse_driver) ++empty_key_polls_;
  ++quiet_key_polls_;
  mouse_polled_ = false;
}

} // namespace pc
