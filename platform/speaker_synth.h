// The PC speaker as sound samples, for any front end: the machine's
// timestamped speaker changes are rendered a fixed short delay after they
// happened, so that tones of one frame keep their length. The square wave is
// softened as a real speaker's cone softens it (a low-pass), and each tone
// fades in and out over a few milliseconds, so that tone edges do not click.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "platform/machine.h"

namespace pc {

class SpeakerSynth {
 public:
  static constexpr int64_t DELAY_US = 40'000;
  static constexpr int DEFAULT_VOLUME = 50;  // of 0 to 100
  static constexpr double CONE_CUTOFF_HZ = 3'000;
  static constexpr double FADE_US = 3'000;  // a tone's rise and fall

  SpeakerSynth(Machine& m, int sample_rate);
  // Fills `count` mono samples; called on the audio thread.
  void render(int16_t* out, int count);
  // 0 (silent) to 100; values outside are clamped.
  void set_volume(int volume);
  int volume() const { return volume_; }

  // The renderer without the machine's clock: changes are queued with
  // add_event, and synthesize renders the next `count` samples from machine
  // time `at_us` on (render does both against the machine).
  void add_event(const SpeakerEvent& event) { pending_.push_back(event); }
  void synthesize(double at_us, int16_t* out, int count);
  double next_sample_us() const { return audio_us_; }

 private:
  Machine& m_;
  int rate_;
  int volume_ = DEFAULT_VOLUME;
  bool started_ = false;
  double audio_us_ = 0;     // machine time of the next sample
  double hz_ = 0;           // what the machine's speaker plays now
  double sounding_hz_ = 0;  // what the cone still moves at while a tone fades out
  double phase_ = 0;        // 0 to 1 through the square wave's period
  double gain_ = 0;         // 0 to 1: the fade of tone starts and ends
  double cone_ = 0;         // the low-pass's state, -1 to 1
  double cone_alpha_;
  double fade_step_;
  std::vector<SpeakerEvent> incoming_;
  std::deque<SpeakerEvent> pending_;
};

} // namespace pc
