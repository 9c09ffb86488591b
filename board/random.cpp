/*
 * Steps a linear congruential generator whose modulus is the 32-bit unsigned wraparound.
 */
#include "board/random.h"

RandomGenerator random_generator;

int16_t next_random() {
  random_generator.state = random_generator.state * 22695477u + 1u;
  return int16_t((random_generator.state >> 16) & 0x7FFF);
}

void reset_random() { random_generator.state = 1; }
