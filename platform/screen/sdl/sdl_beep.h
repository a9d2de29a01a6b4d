// The beep of the SDL screen: a short tone on the host's default audio
// output, opened at the first beep and kept open.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace plat::screen::sdl {

class Beeper {
 public:
  Beeper() = default;
  ~Beeper();
  Beeper(const Beeper&) = delete;
  Beeper& operator=(const Beeper&) = delete;

  // Starts the tone unless one is still sounding. False when the host has
  // no audio output (the caller then beeps some other way).
  bool play();

 private:
  bool open();

  bool tried_ = false;
  SDL_AudioDeviceID device_ = 0;
  std::vector<std::int16_t> tone_;
};

}  // namespace plat::screen::sdl
