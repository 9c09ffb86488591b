#include "platform/sdl/audio.h"

#include <cmath>

namespace pc {

namespace {
constexpr int16_t AMPLITUDE = 6000;
// Audio and machine clocks drift apart slowly; past this, jump back in step.
constexpr double RESYNC_US = 150'000;
}

void SpeakerSynth::render(int16_t* out, int count) {
  incoming_.clear();
  m_.take_speaker_events(incoming_);
  pending_.insert(pending_.end(), incoming_.begin(), incoming_.end());

  double target = double(m_.now_us() - DELAY_US);
  if (!started_ || std::fabs(audio_us_ - target) > RESYNC_US) {
    audio_us_ = target;
    started_ = true;
  }
  const double us_per_sample = 1e6 / rate_;
  for (int i = 0; i < count; ++i) {
    while (!pending_.empty() && double(pending_.front().time_us) <= audio_us_) {
      hz_ = pending_.front().hz;
      pending_.pop_front();
    }
    if (hz_ > 0 && hz_ < rate_ / 2) {
      out[i] = phase_ < 0.5 ? AMPLITUDE : -AMPLITUDE;
      phase_ += hz_ / rate_;
      phase_ -= std::floor(phase_);
    } else {
      out[i] = 0;
    }
    audio_us_ += us_per_sample;
  }
}

} // namespace pc
