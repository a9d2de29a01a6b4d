// The beep of the SDL screen: a short tone on the host's default audio
// output. The device is open only while the tone plays, so that no audio
// thread runs while the program waits for input.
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

  // Starts the tone unless one is sounding. False when the host has no
  // audio output (the caller then beeps some other way).
  bool play();
  // Milliseconds until the tone has played out; -1 when none is sounding.
  int ms_until_done() const;
  // Closes the device once the tone has played out.
  void close_when_done();

 private:
  bool open();
  void close();

  bool audio_started_ = false;
  bool no_audio_ = false;  // the host has no audio output: stop trying
  SDL_AudioDeviceID device_ = 0;
  Uint64 done_at_ = 0;  // SDL ticks
  std::vector<std::int16_t> tone_;
};

}  // namespace plat::screen::sdl
