// The PC speaker: timer channel 2 feeds a square wave to the speaker while
// port 0x61 has both its gate (bit 0) and data (bit 1) bits set.
#include "platform/timer_speaker.h"

#include <algorithm>

#include "platform/pc.h"

namespace pc {

namespace {
constexpr double PIT_CLOCK_HZ = 1193180.0;
}

void TimerSpeaker::reset(uint32_t tones_kept) {
  pit_command_ = 0;
  pit_low_next_ = true;
  pit_divisor_ = 0;
  pit_latch_low_ = 0;
  port61_ = 0;
  hz_ = 0;
  activity_ = false;
  tone_listener_ = nullptr;
  std::lock_guard lock(mutex_);
  events_.clear();
  events_.reserve(4096);
  tones_.assign(tones_kept, Tone{});
  tone_next_ = tones_logged_ = 0;
}

bool TimerSpeaker::port_out(uint16_t port, uint8_t value) {
  switch (port) {
    case 0x43:
      pit_command_ = value;
      pit_low_next_ = true;
      return true;
    case 0x42:
      if (pit_low_next_) {
        pit_latch_low_ = value;
        pit_low_next_ = false;
      } else {
        pit_divisor_ = uint16_t(pit_latch_low_ | (value << 8));
        pit_low_next_ = true;
        update();
      }
      return true;
    case 0x61:
      port61_ = value;
      update();
      return true;
    default: return false;
  }
}

// Called whenever the divisor or port 0x61 changes: records the new sound.
void TimerSpeaker::update() {
  double hz = 0;
  if ((port61_ & 3) == 3) {
    // A divisor of 0 counts 65,536.
    hz = PIT_CLOCK_HZ / (pit_divisor_ ? double(pit_divisor_) : 65536.0);
  }
  if (hz == hz_) return;
  int64_t t = clock_.now_us();
  double tick = double(t) * 1e-6 * TICKS_PER_SECOND;
  if (hz_ != 0) log_tone({tone_start_tick_, tick, hz_});
  std::lock_guard lock(mutex_);
  tone_start_tick_ = tick;
  hz_ = hz;
  // The audio side drains these; if it never does (headless), keep the
  // newest changes only.
  if (events_.size() >= 8192) events_.erase(events_.begin(), events_.begin() + 4096);
  events_.push_back({t, hz});
  activity_ = true;
}

void TimerSpeaker::take_events(std::vector<SpeakerEvent>& out) {
  std::lock_guard lock(mutex_);
  out.insert(out.end(), events_.begin(), events_.end());
  events_.clear();
}

void TimerSpeaker::log_tone(const Tone& tone) {
  if (tone_listener_) tone_listener_(tone);
  std::lock_guard lock(mutex_);
  if (tones_.empty()) return;
  tones_[tone_next_] = tone;
  tone_next_ = (tone_next_ + 1) % tones_.size();
  tones_logged_ = std::min(tones_logged_ + 1, tones_.size());
}

std::vector<Tone> TimerSpeaker::tone_log() {
  std::lock_guard lock(mutex_);
  std::vector<Tone> out;
  out.reserve(tones_logged_);
  const size_t first = (tone_next_ + tones_.size() - tones_logged_) % std::max<size_t>(tones_.size(), 1);
  for (size_t i = 0; i < tones_logged_; ++i) out.push_back(tones_[(first + i) % tones_.size()]);
  return out;
}

} // namespace pc
