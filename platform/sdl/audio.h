// The speaker on the host's sound device, opened quietly: without a device
// the game runs silent after one short line.
#pragma once

#include <SDL2/SDL.h>

#include "platform/machine.h"
#include "platform/speaker_synth.h"

namespace pc {

struct SpeakerOutput {
  SDL_AudioDeviceID device = 0;
  SpeakerSynth* synth = nullptr;
};

// Opens the default sound device and starts rendering the machine's speaker
// at `volume` (0 to 100). Without a device, says so in one line on standard
// error and leaves `out` closed; the audio library's own messages are kept
// from the terminal meanwhile.
void open_speaker(SpeakerOutput& out, Machine& m, int volume);
void close_speaker(SpeakerOutput& out);

} // namespace pc
