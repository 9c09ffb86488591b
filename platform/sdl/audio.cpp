#include "platform/sdl/audio.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace pc {

namespace {

void audio_callback(void* user, Uint8* stream, int len) {
  static_cast<SpeakerSynth*>(user)->render(reinterpret_cast<int16_t*>(stream), len / 2);
}

// Standard error goes to /dev/null while it lives: the sound libraries under
// SDL (ALSA above all) print their own diagnostics there while they look for
// a device. Only the main thread runs while the sound device is opened.
class QuietErrors {
 public:
  QuietErrors() {
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    const int null = open("/dev/null", O_WRONLY);
    if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
  }
  ~QuietErrors() {
    std::fflush(stderr);
    if (saved_ >= 0) {
      dup2(saved_, STDERR_FILENO);
      close(saved_);
    }
  }
  QuietErrors(const QuietErrors&) = delete;
  QuietErrors& operator=(const QuietErrors&) = delete;

 private:
  int saved_ = -1;
};

} // namespace

void open_speaker(SpeakerOutput& out, Machine& m, int volume) {
  SDL_AudioSpec want{}, have{};
  want.freq = 48000;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;
  want.callback = audio_callback;
  out.synth = new SpeakerSynth(m, want.freq);
  out.synth->set_volume(volume);
  want.userdata = out.synth;
  {
    QuietErrors quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
      out.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
      // Without a device the audio side goes at once: its device watch
      // would go on looking, and printing, on a thread of its own.
      if (!out.device) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
  }
  if (!out.device) {
    std::fprintf(stderr, "zorbelmantiko: no sound device, playing silent\n");
    return;
  }
  SDL_PauseAudioDevice(out.device, 0);
}

void close_speaker(SpeakerOutput& out) {
  if (out.device) {
    QuietErrors quiet;
    SDL_CloseAudioDevice(out.device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  out.device = 0;
  delete out.synth;
  out.synth = nullptr;
}

} // namespace pc
