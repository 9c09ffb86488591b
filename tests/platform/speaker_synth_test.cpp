// The speaker's sound samples: pitch, the soft edges of tones, the volume.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/machine.h"
#include "platform/speaker_synth.h"

namespace {

constexpr int RATE = 48000;

// One tone of `hz` from 10 ms to 110 ms, rendered from time 0 for 150 ms.
std::vector<int16_t> one_tone(double hz, int volume) {
  pc::SpeakerSynth synth(pc::machine(), RATE);
  synth.set_volume(volume);
  synth.add_event({10'000, hz});
  synth.add_event({110'000, 0});
  std::vector<int16_t> out(RATE * 150 / 1000);
  // In blocks of an audio callback's size, as the sound device asks for them.
  for (size_t at = 0; at < out.size(); at += 512)
    synth.synthesize(synth.next_sample_us(), out.data() + at, int(std::min<size_t>(512, out.size() - at)));
  return out;
}

int sample_index(double us) { return int(us * RATE / 1e6); }

int peak(const std::vector<int16_t>& s, int from, int to) {
  int p = 0;
  for (int i = from; i < to; ++i) p = std::max(p, std::abs(int(s[size_t(i)])));
  return p;
}

TEST(SpeakerSynth, ToneSoundsAtItsPitchOnlyWhileItLasts) {
  const std::vector<int16_t> s = one_tone(896, pc::SpeakerSynth::DEFAULT_VOLUME);
  EXPECT_EQ(peak(s, 0, sample_index(10'000)), 0);
  EXPECT_EQ(peak(s, sample_index(125'000), int(s.size())), 0);  // faded out a few ms after the end
  // Rising zero crossings over 50 ms in the middle of the tone: 896 a second.
  int rises = 0;
  for (int i = sample_index(30'000); i < sample_index(80'000); ++i) rises += s[size_t(i) - 1] < 0 && s[size_t(i)] >= 0;
  EXPECT_NEAR(rises, 896 * 0.05, 1.5);
}

TEST(SpeakerSynth, ToneEdgesRiseAndFallWithoutAClick) {
  const std::vector<int16_t> s = one_tone(896, 100);
  const int full = peak(s, sample_index(40'000), sample_index(100'000));
  ASSERT_GT(full, 8000);
  // Half a millisecond into the tone it is still far below its level, and
  // half a millisecond after its end it has already dropped well below it.
  const int start = sample_index(10'000), end = sample_index(110'000);
  EXPECT_LT(peak(s, start, start + sample_index(500)), full / 3);
  EXPECT_LT(peak(s, end + sample_index(2'500), end + sample_index(3'500)), full / 3);
  EXPECT_GT(peak(s, end, end + sample_index(500)), full / 2);  // a fall, not a cut
  // The cone rounds the square wave: no sample jumps by the wave's full
  // swing, as the plain square wave does at every half period.
  int biggest_step = 0;
  for (size_t i = 1; i < s.size(); ++i) biggest_step = std::max(biggest_step, std::abs(s[i] - s[i - 1]));
  EXPECT_LT(biggest_step, full);
}

TEST(SpeakerSynth, VolumeScalesTheLevel) {
  struct Case {
    int volume;
    double share;  // of the full volume's level
  } cases[] = {{0, 0}, {25, 0.25}, {50, 0.5}, {100, 1}, {150, 1}, {-5, 0}};
  const std::vector<int16_t> full = one_tone(500, 100);
  const int full_peak = peak(full, sample_index(40'000), sample_index(100'000));
  for (const Case& c : cases) {
    const std::vector<int16_t> s = one_tone(500, c.volume);
    EXPECT_NEAR(peak(s, sample_index(40'000), sample_index(100'000)), full_peak * c.share, 2) << c.volume;
  }
}

TEST(SpeakerSynth, PitchesBeyondHalfTheSampleRateAreSilent) {
  EXPECT_EQ(peak(one_tone(30'000, 100), 0, sample_index(150'000)), 0);
}

} // namespace
