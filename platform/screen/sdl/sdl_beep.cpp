// A soft 880 Hz tone of a tenth of a second that fades out, so that it ends
// without a click, queued on an SDL audio device.
#include "screen/sdl/sdl_beep.h"

#include <cmath>
#include <numbers>

namespace plat::screen::sdl {

namespace {

constexpr double kFrequency = 880.0;
constexpr double kSeconds = 0.1;
constexpr double kVolume = 0.2;

std::vector<std::int16_t> make_tone(int sample_rate) {
  const int count = static_cast<int>(sample_rate * kSeconds);
  std::vector<std::int16_t> tone(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const double fade = 1.0 - static_cast<double>(i) / count;
    const double wave = std::sin(2.0 * std::numbers::pi * kFrequency * i / sample_rate);
    tone[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(32767.0 * kVolume * fade * wave);
  }
  return tone;
}

}  // namespace

Beeper::~Beeper() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool Beeper::open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec wanted{};
  wanted.freq = 44100;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = 1024;
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
  if (device_ == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  tone_ = make_tone(wanted.freq);
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

bool Beeper::play() {
  if (!tried_) {
    tried_ = true;
    open();
  }
  if (device_ == 0) return false;
  // A burst of beeps (a paste of refused characters) sounds once, not as a
  // queue that lasts for seconds.
  if (SDL_GetQueuedAudioSize(device_) == 0) {
    SDL_QueueAudio(device_, tone_.data(), static_cast<Uint32>(tone_.size() * sizeof(std::int16_t)));
  }
  return true;
}

}  // namespace plat::screen::sdl
