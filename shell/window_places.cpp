// The window places file, in the settings file's form:
//   [Main]  Place=X,Y,WIDTH,HEIGHT  Maximized=0 or 1
//   [List]  Place=X,Y,WIDTH,HEIGHT
// written whole through a replacement file, so that a crash or a full disk
// leaves the old file or the new one, never a mixture. velna.ini is never
// touched: a link in place of the file is replaced, not followed, and a
// path that names another file of the program by any link is not written.
#include "shell/window_places.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "settings/settings_file.h"
#include "state/app_state.h"
#include "state/bounded_text.h"

namespace velna {

namespace {

constexpr int kReachableCaptionWidth = 40;
// No window is larger than this; a larger figure is a damaged file.
constexpr int kLargestSide = 32767;

// A decimal number, optionally negative, of at most six digits, from the
// front of `text`.
std::optional<int> TakeNumber(std::string_view& text) {
  bool negative = false;
  if (!text.empty() && text.front() == '-') {
    negative = true;
    text.remove_prefix(1);
  }
  int value = 0;
  std::size_t digits = 0;
  while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') {
    // A seventh digit refuses the number, which also keeps value far from overflowing. On failure
    // a minus sign may already have been taken from text, so the caller must give up, as
    // ParsePlace does.
    if (digits == 6) return std::nullopt;
    value = value * 10 + (text[digits] - '0');
    ++digits;
  }
  if (digits == 0) return std::nullopt;
  text.remove_prefix(digits);
  return negative ? -value : value;
}

// "X,Y,WIDTH,HEIGHT" with a positive size, and nothing else.
std::optional<RECT> ParsePlace(std::string_view text) {
  int values[4];
  for (int i = 0; i < 4; ++i) {
    const std::optional<int> number = TakeNumber(text);
    if (!number) return std::nullopt;
    values[i] = *number;
    if (i < 3) {
      if (text.empty() || text.front() != ',') return std::nullopt;
      text.remove_prefix(1);
    }
  }
  if (!text.empty()) return std::nullopt;
  const int width = values[2];
  const int height = values[3];
  if (width <= 0 || height <= 0 || width > kLargestSide || height > kLargestSide)
    return std::nullopt;
  return RECT{values[0], values[1], values[0] + width, values[1] + height};
}

std::optional<RECT> ReadPlace(const char* section, const char* path) {
  char text[64];
  GetPrivateProfileString(section, "Place", "", text, sizeof text, path);
  return ParsePlace(TextOf(text));
}

}  // namespace

// Counts the caption inside the frame. On a screen 640 wide with a frame of 4, a window from 590
// to 900 has its caption from 594 to 896, of which 46 pixels show, enough; starting at 600 it
// shows only 36 and is refused.
bool CaptionReachable(const RECT& place) {
  const int screen_width = GetSystemMetrics(SM_CXSCREEN);
  const int screen_height = GetSystemMetrics(SM_CYSCREEN);
  const int caption_left = place.left + GetSystemMetrics(SM_CXFRAME);
  const int caption_right = place.right - GetSystemMetrics(SM_CXFRAME);
  const int caption_top = place.top + GetSystemMetrics(SM_CYFRAME);
  const int caption_bottom = caption_top + GetSystemMetrics(SM_CYCAPTION);
  const int visible_width = std::min(caption_right, screen_width) - std::max(caption_left, 0);
  return visible_width >= kReachableCaptionWidth && caption_top >= 0 &&
         caption_bottom <= screen_height;
}

WindowPlaces LoadWindowPlaces() {
  WindowPlaces places;
  char path[kWindowPlacesPathSize];
  WindowPlacesPath(path);
  // Each read opens the file again: a missing or damaged place ends the
  // reading, as any of them leaves the usual places.
  const std::optional<RECT> main = ReadPlace("Main", path);
  if (!main) return places;
  const std::optional<RECT> list = ReadPlace("List", path);
  if (!list) return places;
  char maximized[8];
  GetPrivateProfileString("Main", "Maximized", "", maximized, sizeof maximized, path);
  const std::string_view flag = TextOf(maximized);
  if (flag != "0" && flag != "1") return places;
  places.main_maximized = flag == "1";
  places.main_known = CaptionReachable(*main);
  if (places.main_known) places.main = *main;
  places.list_known = CaptionReachable(*list);
  if (places.list_known) places.list = *list;
  return places;
}

namespace {

// Whether the file at `path` holds exactly `text`: the places did not
// change, and writing them again would only cost a wait for the disk.
bool FileHolds(const char* path, std::string_view text) {
  OFSTRUCT info;
  const HFILE file = OpenFile(path, &info, OF_READ);
  if (file == HFILE_ERROR) return false;
  char bytes[kLineBufSize];
  const UINT count = _lread(file, bytes, sizeof bytes);
  _lclose(file);
  return count != LREAD_ERROR && std::string_view(bytes, count) == text;
}

}  // namespace

void RememberListPlace(HWND list) {
  WINDOWPLACEMENT placement;
  if (!GetWindowPlacement(list, &placement)) return;
  // The normal position is the restored one, even if the window is maximised at this moment.
  App.ListPlace = placement.rcNormalPosition;
  App.ListPlaceKnown = 1;
}

void StoreWindowPlaces(HWND main) {
  WINDOWPLACEMENT placement;
  if (!App.ListPlaceKnown || !GetWindowPlacement(main, &placement)) return;
  const RECT& m = placement.rcNormalPosition;
  const RECT& l = App.ListPlace;
  char text[160];
  wsprintf(text, "[Main]\r\nPlace=%d,%d,%d,%d\r\nMaximized=%d\r\n[List]\r\nPlace=%d,%d,%d,%d\r\n",
           m.left, m.top, m.right - m.left, m.bottom - m.top,
           placement.showCmd == SW_SHOWMAXIMIZED ? 1 : 0, l.left, l.top, l.right - l.left,
           l.bottom - l.top);
  char path[kWindowPlacesPathSize];
  if (!WindowPlacesPath(path) || OtherFileOfTheProgram(path, ProgramFile::kWindowPlaces)) return;
  if (FileHolds(path, text)) return;
  OFSTRUCT info;
  const HFILE file = OpenReplacementEx(path, REPLACE_NAME_ITSELF, &info);
  if (file == HFILE_ERROR) return;
  const UINT length = static_cast<UINT>(lstrlen(text));
  if (_lwrite(file, text, length) != length) {
    _lclose(file);
    return;
  }
  CommitReplacement(file);
}

}  // namespace velna
