// The machine as the owner of its parts: what pc.h calls goes to the part it
// concerns, after the stop check; every poll runs the front end's hook and
// then the pacing.
#include "platform/machine.h"

#include "platform/pc.h"

namespace pc {

namespace {
Machine the_machine;
} // namespace

Machine& machine() { return the_machine; }

void Machine::reset(const MachineConfig& config) {
  config_ = config;
  clock_.reset(config.clock);
  // Cleared before the mode set below, whose stop check would otherwise throw Stopped out of
  // reset.
  stop_.store(false);
  video_.reset(config.has_retrace);
  speaker_.reset(config.tones_kept);
  keyboard_.reset();
  input_.reset();
  mouse_.reset(config.mouse_installed);
  far_memory_.reset(config.free_far_memory);
  keeper_.reset(config.keep_games, config.resume);
  pacing_.reset();
  // The hook is lost here, so a front end installs its own after each reset.
  poll_hook_ = nullptr;
  // An exception thrown by a hook leaves this flag set, because the line after the call is
  // skipped.
  in_hook_ = false;

  api_set_mode(MODE_TEXT);
}

// Runs before the poll's answer is read, so a key the hook queues is already in that answer. A
// poll made by the hook itself is paced but does not run the hook again.
void Machine::poll_point(PollKind kind) {
  check_stop();
  pacing_.before_poll();
  if (poll_hook_ && !in_hook_) {
    in_hook_ = true;
    poll_hook_(kind);
    in_hook_ = false;
    // The hook may have requested a stop; checking again ends the program before the pacing can
    // rest.
    check_stop();
  }
  // Both parts' flags are taken, whichever says yes.
  const bool shown = video_.take_activity();
  const bool sounded = speaker_.take_activity();
  pacing_.pace(kind, shown || sounded);
}

// ---- video ----------------------------------------------------------------------

void Machine::api_set_mode(int mode) {
  check_stop();
  video_.set_mode(mode);
}

void Machine::api_set_cursor(int column, int row) {
  check_stop();
  video_.set_cursor(column, row);
}

void Machine::api_get_cursor(int& column, int& row) {
  check_stop();
  video_.get_cursor(column, row);
}

void Machine::api_teletype(uint8_t ch, uint8_t colour) {
  check_stop();
  video_.teletype(ch, colour);
}

void Machine::api_set_palette_register(int reg, int value) {
  check_stop();
  video_.set_palette_register(reg, value);
}

void Machine::api_set_dac_register(int reg, int r, int g, int b) {
  check_stop();
  video_.set_dac_register(reg, r, g, b);
}

// Writes to video memory are the program's tightest loop: no stop check.
void Machine::api_poke(uint16_t segment, uint16_t offset, uint8_t value) { video_.poke(segment, offset, value); }

uint8_t Machine::api_peek(uint16_t segment, uint16_t offset) {
  check_stop();
  return video_.peek(segment, offset);
}

// ---- ports ----------------------------------------------------------------------

void Machine::api_port_out(uint16_t port, uint8_t value) {
  check_stop();
  if (!video_.port_out(port, value)) speaker_.port_out(port, value);
}

uint8_t Machine::api_port_in(uint16_t port) {
  if (port == 0x3DA) {
    poll_point(PollKind::Retrace);
    // The clock is read after the poll, which may have slept or moved it. Both bits change
    // together, so the result is 0x09 or 0.
    return video_.read_retrace_bit(now_us()) ? 0x08 | 0x01 : 0x00;
  }
  check_stop();
  uint8_t value;
  if (video_.port_in(port, value)) return value;
  if (port == 0x61) return speaker_.control();
  return 0xFF;
}

// ---- timer ----------------------------------------------------------------------

uint32_t Machine::api_read_ticks() {
  poll_point(PollKind::Ticks);
  // The cast drops the fraction: 18.9 ticks read as 18.
  return uint32_t(now_ticks());
}

// A host that shares the program's thread sets no poll hook: the read skips
// the poll and its pacing, and the host's turn comes with the next poll or
// pc::host_turn.
uint32_t Machine::api_read_ticks_in_turn() {
  if (!host_.yield_if_due) return api_read_ticks();
  check_stop();
  return uint32_t(now_ticks());
}

void Machine::api_idle_until_tick(uint32_t tick, bool then_retrace) {
  // Nothing sleeps here: the moment is only noted, and a later rest of the polling loop may last
  // until then. Activity seen before that rest cancels it.
  const int64_t at = Clock::tick_start(tick);
  pacing_.idle_until(then_retrace ? video_.retrace_from(at) : at, then_retrace);
}

// ---- keyboard -------------------------------------------------------------------

void Machine::push_key(uint8_t ch, uint8_t scan) {
  keyboard_.push(ch, scan);
  // Raised after the byte is queued, so a program woken by it finds the key.
  input_.raise();
}

bool Machine::press_key(uint8_t ch, uint8_t scan) {
  if (!keyboard_.press(ch, scan)) return false;
  input_.raise();
  return true;
}

bool Machine::api_console_input(uint8_t& ch) {
  poll_point(PollKind::Keyboard);
  const bool found = keyboard_.next(ch);
  // Told after the pacing, so a byte found here counts as activity at the next poll, not this one.
  pacing_.key_poll(found, mouse_.installed());
  return found;
}

// ---- mouse driver ---------------------------------------------------------------

void Machine::set_mouse(int x, int y, int buttons) {
  mouse_.set(x, y, buttons, clock_.now_us());
  input_.raise();
}

// Passing the held buttons back leaves no newly pressed bit, so a move latches no click.
void Machine::set_mouse_position(int x, int y) { set_mouse(x, y, mouse_.buttons_held()); }
void Machine::set_mouse_buttons(int buttons) { set_mouse(mouse_.x(), mouse_.y(), buttons); }

int Machine::api_mouse_reset() {
  check_stop();
  return mouse_.driver_reset();
}

void Machine::api_mouse_show() {
  check_stop();
  // Only the call that flips visibility signals: with a hide count of 2 the first show signals
  // nothing, the second does.
  if (mouse_.show()) video_.signal_change();
}

void Machine::api_mouse_hide() {
  check_stop();
  if (mouse_.hide()) video_.signal_change();
}

void Machine::api_mouse_drop_presses() {
  check_stop();
  mouse_.drop_presses();
}

int Machine::api_mouse_state(int& x, int& y) {
  poll_point(PollKind::Mouse);
  // Lets an empty keyboard poll that follows count as waiting for input.
  pacing_.mouse_polled();
  int w, h;
  mode_size(w, h);
  return mouse_.state(x, y, w, h, clock_.now_us());
}

// ---- far memory -----------------------------------------------------------------

uint32_t Machine::api_far_free() {
  check_stop();
  return far_memory_.free_bytes();
}

uint8_t* Machine::api_far_alloc(uint32_t bytes) {
  check_stop();
  return far_memory_.alloc(bytes);
}

// ---- kept games -----------------------------------------------------------------

void Machine::api_keep_game(const char* text, size_t size) {
  check_stop();
  keeper_.keep(text, size);
}

void Machine::api_resume_refused(const char* why) {
  check_stop();
  keeper_.refuse(why);
}

// ---- stopping -------------------------------------------------------------------

void Machine::request_stop() {
  // Raise is given the store to run, tying the flag to the signal that ends a rest.
  input_.raise([&] { stop_.store(true); });
}

void Machine::end_program(int status) {
  if (host_.end_program) host_.end_program(status);
  throw ProgramExit{status};
}

void Machine::end_on_fresh_stack(void (*finish)()) {
  if (host_.run_on_fresh_stack) host_.run_on_fresh_stack(finish);
  // Runs in place when the host offers no fresh stack; should it return, the program ends with
  // status 0.
  finish();
  end_program(0);
}

int run_program(int (*entry)()) {
  try {
    return entry();
  } catch (const ProgramExit& e) {
    return e.status;
  } catch (const Stopped&) {
    // A stop from outside counts as a normal end; an exception of another type passes through to
    // the caller.
    return 0;
  }
}

} // namespace pc
