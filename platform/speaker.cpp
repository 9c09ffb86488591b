// The PC speaker: timer channel 2 feeds a square wave to the speaker while
// port 0x61 has both its gate (bit 0) and data (bit 1) bits set.
#include <algorithm>

#include "platform/machine.h"
#include "platform/pc.h"

namespace pc {

namespace {
constexpr double PIT_CLOCK_HZ = 1193180.0;
}

// Called whenever the divisor or port 0x61 changes: records the new sound.
void Machine::speaker_update() {
  double hz = 0;
  if ((port61_ & 3) == 3) {
    // A divisor of 0 counts 65,536.
    hz = PIT_CLOCK_HZ / (pit_divisor_ ? double(pit_divisor_) : 65536.0);
  }
  if (hz == speaker_hz_) return;
  int64_t t = now_us();
  double tick = double(t) * 1e-6 * TICKS_PER_SECOND;
  if (speaker_hz_ != 0) log_tone({tone_start_tick_, tick, speaker_hz_});
  std::lock_guard lock(speaker_mutex_);
  tone_start_tick_ = tick;
  speaker_hz_ = hz;
  // The audio side drains these; if it never does (headless), keep the
  // newest changes only.
  if (speaker_events_.size() >= 8192) speaker_events_.erase(speaker_events_.begin(), speaker_events_.begin() + 4096);
  speaker_events_.push_back({t, hz});
  activity_ = true;
}

void Machine::take_speaker_events(std::vector<SpeakerEvent>& out) {
  std::lock_guard lock(speaker_mutex_);
  out.insert(out.end(), speaker_events_.begin(), speaker_events_.end());
  speaker_events_.clear();
}

void Machine::log_tone(const Tone& tone) {
  if (tone_listener_) tone_listener_(tone);
  std::lock_guard lock(speaker_mutex_);
  if (tones_.empty()) return;
  tones_[tone_next_] = tone;
  tone_next_ = (tone_next_ + 1) % tones_.size();
  tones_logged_ = std::min(tones_logged_ + 1, tones_.size());
}

std::vector<Tone> Machine::tone_log() {
  std::lock_guard lock(speaker_mutex_);
  std::vector<Tone> out;
  out.reserve(tones_logged_);
  const size_t first = (tone_next_ + tones_.size() - tones_logged_) % std::max<size_t>(tones_.size(), 1);
  for (size_t i = 0; i < tones_logged_; ++i) out.push_back(tones_[(first + i) % tones_.size()]);
  return out;
}

} // namespace pc
