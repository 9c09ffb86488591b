#include "platform/speaker_synth.h"

#include <algorithm>
#include <cmath>

namespace pc {

namespace {
// The peak of a full-volume tone, well below the sample range: a steady
// square wave is loud.
constexpr double FULL_AMPLITUDE = 12000;
// Audio and machine clocks drift apart slowly; past this, jump back in step.
constexpr double RESYNC_US = 150'000;
constexpr double PI = 3.14159265358979323846;
}

SpeakerSynth::SpeakerSynth(Machine& m, int sample_rate)
    : m_(m),
      rate_(sample_rate),
      cone_alpha_(1 - std::exp(-2 * PI * CONE_CUTOFF_HZ / sample_rate)),
      fade_step_(1e6 / (FADE_US * sample_rate)) {}

void SpeakerSynth::set_volume(int volume) { volume_ = std::clamp(volume, 0, 100); }

void SpeakerSynth::render(int16_t* out, int count) {
  incoming_.clear();
  m_.take_speaker_events(incoming_);
  pending_.insert(pending_.end(), incoming_.begin(), incoming_.end());

  double target = double(m_.now_us() - DELAY_US);
  if (!started_ || std::fabs(audio_us_ - target) > RESYNC_US) {
    audio_us_ = target;
    started_ = true;
  }
  synthesize(audio_us_, out, count);
}

void SpeakerSynth::synthesize(double at_us, int16_t* out, int count) {
  audio_us_ = at_us;
  const double us_per_sample = 1e6 / rate_;
  const double amplitude = FULL_AMPLITUDE * volume_ / 100.0;
  for (int i = 0; i < count; ++i) {
    while (!pending_.empty() && double(pending_.front().time_us) <= audio_us_) {
      hz_ = pending_.front().hz;
      pending_.pop_front();
    }
    // Tones above half the sample rate cannot be rendered; they count as silence.
    const bool on = hz_ > 0 && hz_ < rate_ / 2;
    if (on) sounding_hz_ = hz_;
    gain_ = on ? std::min(1.0, gain_ + fade_step_) : std::max(0.0, gain_ - fade_step_);
    double level = 0;
    if (gain_ > 0 && sounding_hz_ > 0) {
      level = (phase_ < 0.5 ? 1.0 : -1.0) * gain_;
      phase_ += sounding_hz_ / rate_;
      phase_ -= std::floor(phase_);
    } else {
      phase_ = 0;
    }
    cone_ += cone_alpha_ * (level - cone_);
    if (std::fabs(cone_) < 1e-6) cone_ = 0;
    out[i] = int16_t(std::lround(cone_ * amplitude));
    audio_us_ += us_per_sample;
  }
}

} // namespace pc
