// The PC speaker: timer channel 2 feeds a square wave to the speaker while
// port 0x61 has both its gate (bit 0) and data (bit 1) bits set.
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
  std::lock_guard lock(speaker_mutex_);
  if (speaker_hz_ != 0) tones_.push_back({tone_start_tick_, tick, speaker_hz_});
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

std::vector<Tone> Machine::tone_log() {
  std::lock_guard lock(speaker_mutex_);
  return tones_;
}

} // namespace pc
