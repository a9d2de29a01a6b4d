// A screen for tests that replays input method sessions as SDL delivers
// them (SDL_TEXTEDITING with its start and length, SDL_TEXTINPUT) through
// the same TextInput as the SDL screen, and records what the input method
// was told (SDL_StartTextInput, SDL_StopTextInput, the place of its
// candidate window). The sessions below were
// recorded from ibus with mozc.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "gfx/gfx.h"
#include "screen/screen.h"
#include "screen/text_input.h"
#include "user/drive.h"
#include "user/startup.h"

namespace ime_replay {

struct ImeEvent {
  bool commit = false;  // SDL_TEXTINPUT; else SDL_TEXTEDITING
  std::string utf8;
  int start = 0;
  int length = -1;
};

inline ImeEvent editing(const char* utf8, int start, int length = -1) {
  return ImeEvent{false, utf8, start, length};
}
inline ImeEvent input(const char* utf8) { return ImeEvent{true, utf8}; }

using Session = std::vector<ImeEvent>;

// "kanji", then Backspace twice.
inline const Session kKanjiBackTwice = {
    editing("ｋ", 1),     editing("か", 1),   editing("かｎ", 2), editing("かんｊ", 3),
    editing("かんじ", 3), editing("かん", 2), editing("か", 1),
};
// "kaze", left open.
inline const Session kKaze = {editing("ｋ", 1), editing("か", 1), editing("かｚ", 2),
                              editing("かぜ", 2)};
// What ibus delivers at the next SDL_StartTextInput after a stop with "かぜ" open.
inline const Session kKazeLate = {editing("", 0), input("かぜ")};
// "sakura", left open, and its late commit.
inline const Session kSakura = {editing("ｓ", 1),   editing("さ", 1),     editing("さｋ", 2),
                                editing("さく", 2), editing("さくｒ", 3), editing("さくら", 3)};
inline const Session kSakuraLate = {editing("", 0), input("さくら")};
// "watasihanihongo", Space, Shift+Left, Right: the first clause, shortened,
// then the second.
inline const Session kConvert = {editing("わたしはにほんご", 8), editing("私は日本語", 0, 2)};
inline const Session kShorterClause = {editing("私は日本語", 0, 1)};
inline const Session kNextClause = {editing("私は日本語", 1, 1)};

class ReplayScreen final : public plat::screen::Screen, private plat::screen::TextInputHost {
 public:
  const char* name() const override { return "replay"; }
  int width() const override { return 800; }
  int height() const override { return 600; }
  void present(const plat::gfx::Surface&, const RECT&) override {}
  bool wait_event(plat::screen::InputEvent& event, int) override {
    if (pending_.empty()) return false;
    event = std::move(pending_.front());
    pending_.pop_front();
    return true;
  }
  void set_cursor(plat::screen::CursorShape) override {}
  void set_text_input(bool enabled, const RECT& caret) override {
    ime_.set_enabled(enabled, caret);
  }
  void set_title(const std::string&) override {}
  void beep() override { ++beeps; }

  // Hands the session's events to the platform, as SDL would.
  void replay(const Session& session) {
    for (const ImeEvent& e : session) {
      if (e.commit) {
        ime_.committed(e.utf8, 0);
      } else {
        ime_.editing(e.utf8, e.start, e.length, 0);
      }
    }
  }

  std::vector<std::string> told;  // "start" and "stop", in order
  RECT candidates{};              // where the candidate window was put last
  int beeps = 0;

 private:
  void start_text_input() override { told.push_back("start"); }
  void stop_text_input() override { told.push_back("stop"); }
  void place_candidates(const RECT& at) override { candidates = at; }

  std::deque<plat::screen::InputEvent> pending_;
  plat::screen::TextInput ime_{*this, pending_};
};

// Attaches a replay screen to the platform and returns it.
inline ReplayScreen* attach_replay_screen() {
  auto owned = std::make_unique<ReplayScreen>();
  ReplayScreen* screen = owned.get();
  plat::user::attach_screen(std::move(owned));
  return screen;
}

// The desktop pixel at a screen point, everything composed.
inline COLORREF screen_pixel(int x, int y) {
  plat::user::present_desktop();
  return plat::gfx::colorref_of(plat::user::desktop_surface().at(x, y));
}

}  // namespace ime_replay
