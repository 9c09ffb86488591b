// Keyboard, timer and speaker: the program's only input, clock and sound.
// Everything is polled; waits are busy loops over the tick count or the
// display's retrace bit, so they do not depend on the processor's speed.
#pragma once

#include <cstdint>

#include "platform/key_codes.h"  // KeyCode
#include "platform/pc.h"         // Ticks

struct Devices {
  int16_t retrace_available = 1; // 0 once detect_retrace found no retrace signal
  int16_t sound_enabled = 1;     // gates the speaker only; tones still take their time
  uint8_t speaker_control = 0;   // port 0x61 as found when the tone started
};
extern Devices devices;

KeyCode poll_key();

Ticks read_ticks();
void wait_ticks(int16_t n);
// The waiting loop has nothing to do before tick `t` but read input;
// `then_retrace`: at t it first waits for the retrace.
void idle_until_tick(Ticks t, bool then_retrace);
void detect_retrace();
void wait_retrace();
void wait_frames(int16_t n);

void set_tone(int16_t f);
void speaker_on();
void speaker_off();
void play_tone(int16_t f, int16_t n);
void play_sweep();
void play_random_tones();
