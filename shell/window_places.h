// The places of the main window and the list window, remembered from one
// run to the next in a file of their own beside the program.
#pragma once

#include "win.h"

namespace velna {

struct WindowPlaces {
  bool main_known = false;  // main: the stored normal place of the main window
  RECT main;
  bool main_maximized = false;
  bool list_known = false;  // list: the stored place of the list window
  RECT list;
};

// The stored places, each only when its caption would be reachable on the
// present screen. A missing, unreadable or malformed file knows none.
WindowPlaces LoadWindowPlaces();

// Whether a window at `place` shows at least 40 pixels of its caption's
// width and the whole caption height on the screen.
bool CaptionReachable(const RECT& place);

// Keeps the list window's normal place while it is destroyed (it goes
// before its owner).
void RememberListPlace(HWND list);

// Writes the main window's normal place and maximised state and the list
// window's place, all or nothing. Nothing is said when it fails: the next
// start then uses the places it finds, or the usual ones.
void StoreWindowPlaces(HWND main);

}  // namespace velna
