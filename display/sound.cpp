// PC speaker tones through timer channel 2 and the speaker control port.
#include "display/devices.h"

#include "board/random.h"
#include "platform/pc.h"

namespace {

constexpr uint16_t TIMER_CHANNEL2 = 0x42;
constexpr uint16_t TIMER_COMMAND = 0x43;
constexpr uint16_t SPEAKER_PORT = 0x61;
constexpr uint8_t CHANNEL2_SQUARE_WAVE = 0xB6; // channel 2, low then high byte, mode 3
constexpr uint8_t SPEAKER_GATE_AND_DATA = 0x03;
// The nominal frequencies were tuned against this constant rather than the
// timer's 1,193,180 Hz, so every tone sounds at about 0.8965 of its nominal.
constexpr int32_t TONE_CONSTANT = 1331000;

} // namespace

void set_tone(int16_t f) {
  pc::port_out(TIMER_COMMAND, CHANNEL2_SQUARE_WAVE);
  // f = 0 gives the lowest tone; below 21 the quotient overflows 16 bits and
  // only its low half is programmed.
  const uint32_t divisor = f == 0 ? 0xFFFFFFFFu : uint32_t(TONE_CONSTANT / int32_t(f));
  pc::port_out(TIMER_CHANNEL2, uint8_t(divisor & 0xFF));
  pc::port_out(TIMER_CHANNEL2, uint8_t((divisor >> 8) & 0xFF));
}

void speaker_on() {
  devices.speaker_control = pc::port_in(SPEAKER_PORT);
  if (devices.sound_enabled)
    pc::port_out(SPEAKER_PORT, devices.speaker_control | SPEAKER_GATE_AND_DATA);
}

void speaker_off() { pc::port_out(SPEAKER_PORT, devices.speaker_control); }

void play_tone(int16_t f, int16_t n) {
  set_tone(f);
  speaker_on();
  wait_frames(n);
  speaker_off();
}

void play_sweep() {
  speaker_on();
  for (int16_t f = 100; f < 1200; f += 50) {
    set_tone(f);
    wait_retrace();
  }
  speaker_off();
}

void play_random_tones() {
  for (int i = 0; i < 5; ++i) play_tone(int16_t(next_random() & 1023), 1);
}
