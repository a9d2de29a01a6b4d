// A soft 880 Hz tone of a tenth of a second that fades out, so that it ends
// without a click, queued on an SDL audio device opened for it.
#include "screen/sdl/sdl_beep.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace plat::screen::sdl {

namespace {

constexpr int kSampleRate = 44100;
constexpr double kFrequency = 880.0;
constexpr int kToneMs = 100;
constexpr double kVolume = 0.2;
// Time the device's own buffer takes to play what was queued last.
constexpr int kDrainMs = 100;

std::vector<std::int16_t> make_tone() {
  const int count = kSampleRate * kToneMs / 1000;
  std::vector<std::int16_t> tone(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const double fade = 1.0 - static_cast<double>(i) / count;
    const double wave = std::sin(2.0 * std::numbers::pi * kFrequency * i / kSampleRate);
    tone[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(32767.0 * kVolume * fade * wave);
  }
  return tone;
}

// Sends standard error to nowhere while it lives: the host's sound library
// reports a missing sound device there, and a missing device is no error.
class QuietStderr {
 public:
  QuietStderr() {
    std::fflush(stderr);
    saved_ = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
    if (null >= 0) ::close(null);
  }
  ~QuietStderr() {
    std::fflush(stderr);
    if (saved_ < 0) return;
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

}  // namespace

Beeper::~Beeper() {
  close();
  if (audio_started_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool Beeper::open() {
  const QuietStderr quiet;
  if (!audio_started_) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    audio_started_ = true;
    tone_ = make_tone();
  }
  SDL_AudioSpec wanted{};
  wanted.freq = kSampleRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = 1024;
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
  if (device_ == 0) return false;
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void Beeper::close() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);
  device_ = 0;
}

bool Beeper::play() {
  if (no_audio_) return false;
  if (device_ == 0 && !open()) {
    no_audio_ = true;
    return false;
  }
  // A burst of beeps (a paste of refused characters) sounds once, not as a
  // queue that lasts for seconds.
  if (SDL_GetQueuedAudioSize(device_) == 0) {
    SDL_QueueAudio(device_, tone_.data(), static_cast<Uint32>(tone_.size() * sizeof(std::int16_t)));
    done_at_ = SDL_GetTicks64() + kToneMs + kDrainMs;
  }
  return true;
}

int Beeper::ms_until_done() const {
  if (device_ == 0) return -1;
  const Uint64 now = SDL_GetTicks64();
  return now >= done_at_ ? 0 : static_cast<int>(done_at_ - now);
}

void Beeper::close_when_done() {
  if (ms_until_done() == 0) close();
}

}  // namespace plat::screen::sdl
