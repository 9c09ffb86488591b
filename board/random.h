// The program's one pseudo-random generator, shared by the opening book, the
// search's varied play, the tones and the title screen. It is never reseeded
// during play, so every draw depends on all the draws before it.
#pragma once

#include <cstdint>

struct RandomGenerator {
  uint32_t state = 1;
};

extern RandomGenerator random_generator;

// Advances the state (state x 22695477 + 1) and returns its bits 16 to 30:
// 0 to 32767.
int16_t next_random();

// Back to the state the program starts with (tests and tools only).
void reset_random();
