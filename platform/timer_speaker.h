// Timer channel 2 and the PC speaker: the channel's divisor and port 0x61
// make the tone; its changes go to the audio side and its finished tones to
// a log.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "platform/clock.h"

namespace pc {

// One change of the speaker: from `time_us` on it sounds at `hz` (0 = silent).
struct SpeakerEvent {
  int64_t time_us;
  double hz;
};

// One tone as the headless machine logs it, in (fractional) timer ticks.
struct Tone {
  double start_tick;
  double end_tick;
  double hz;
};

class TimerSpeaker {
 public:
  explicit TimerSpeaker(const Clock& clock) : clock_(clock) {}
  // Silent, with room for `tones_kept` finished tones.
  void reset(uint32_t tones_kept);

  // ---- ports 0x42, 0x43 and 0x61 (program thread) ----
  // False when the port is not one of them.
  bool port_out(uint16_t port, uint8_t value);
  uint8_t control() const { return port61_; }

  // True once since the last call if the sound changed.
  bool take_activity() {
    const bool a = activity_;
    activity_ = false;
    return a;
  }

  // ---- the audio side and the log (any thread) ----
  void take_events(std::vector<SpeakerEvent>& out);
  std::vector<Tone> tone_log();
  void set_tone_listener(std::function<void(const Tone&)> listener) { tone_listener_ = std::move(listener); }

 private:
  void update();
  void log_tone(const Tone& tone);

  const Clock& clock_;
  uint8_t pit_command_ = 0;
  bool pit_low_next_ = true;
  uint16_t pit_divisor_ = 0;
  uint16_t pit_latch_low_ = 0;
  uint8_t port61_ = 0;
  double hz_ = 0;
  bool activity_ = false;
  std::mutex mutex_;
  std::vector<SpeakerEvent> events_;
  std::vector<Tone> tones_;  // a ring of tones_kept entries
  size_t tone_next_ = 0;     // where the next finished tone goes
  size_t tones_logged_ = 0;  // entries in use
  double tone_start_tick_ = 0;
  std::function<void(const Tone&)> tone_listener_;
};

} // namespace pc
