// The PC speaker on the host's sound card: the machine's timestamped speaker
// changes are rendered as a square wave a fixed short delay after they
// happened, so that tones of one frame keep their length.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "platform/machine.h"

namespace pc {

class SpeakerSynth {
 public:
  static constexpr int64_t DELAY_US = 40'000;

  SpeakerSynth(Machine& m, int sample_rate) : m_(m), rate_(sample_rate) {}
  // Fills `count` mono samples; called on the audio thread.
  void render(int16_t* out, int count);

 private:
  Machine& m_;
  int rate_;
  bool started_ = false;
  double audio_us_ = 0;     // machine time of the next sample
  double hz_ = 0;           // what sounds now
  double phase_ = 0;        // 0 to 1 through the square wave's period
  std::vector<SpeakerEvent> incoming_;
  std::deque<SpeakerEvent> pending_;
};

} // namespace pc
