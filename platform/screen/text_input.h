// The input method's side of a screen: the host's compositions and commits
// (UTF-8, positions in characters) become the platform's InputEvents (CP932,
// positions in bytes), following the platform's requests to turn text input
// on and off. The SDL screen feeds it SDL's text events; tests replay
// recorded input method sessions through it.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "screen/screen.h"

namespace plat::screen {

struct CommittedText {
  std::string cp932;  // the representable characters, in order
  int refused = 0;    // characters (or invalid bytes) that had no CP932 form
};

// Converted one character at a time, so that a character with no CP932 form
// is refused without losing the others of the same commit.
CommittedText committed_text_to_cp932(std::string_view utf8);

struct CompositionText {
  std::string shown;        // a character without a CP932 form as the geta mark
  std::string committable;  // those characters left out
  int refused = 0;
  std::vector<int> offsets;  // byte offset in `shown` of each character, then of the end
};

CompositionText composition_to_cp932(std::string_view utf8);

// What the host's input method is told.
class TextInputHost {
 public:
  virtual ~TextInputHost() = default;
  virtual void start_text_input() = 0;
  virtual void stop_text_input() = 0;
  // Where the candidate window should stand (desktop coordinates).
  virtual void place_candidates(const RECT& caret) = 0;
};

// Turning text input off with a composition open leaves that composition to
// the platform, which commits it into the control that had it; the host's
// input method commits it again later (IBus does so at the next start), and
// that repetition is dropped, so the text lands once, where it was typed.
class TextInput {
 public:
  TextInput(TextInputHost& host, std::deque<InputEvent>& out) : host_(host), out_(out) {}

  // From Screen::set_text_input.
  void set_enabled(bool enabled, const RECT& caret);
  // A composition: `start` is the input method's cursor, in characters;
  // with a `length` above 0, start and length mark the clause it converts.
  void editing(std::string_view utf8, int start, int length, std::uint32_t time_ms);
  // Committed text.
  void committed(std::string_view utf8, std::uint32_t time_ms);

 private:
  void end_composition(std::uint32_t time_ms);

  TextInputHost& host_;
  std::deque<InputEvent>& out_;
  bool enabled_ = false;
  RECT caret_{};
  std::string utf8_;  // the composition last delivered; empty: none
  int start_ = 0;
  int length_ = 0;
  std::string handed_over_;  // a composition the platform committed itself
};

}  // namespace plat::screen
