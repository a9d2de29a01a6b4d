// Fuzz target of the window places file: arbitrary bytes as
// window_places.ini beside the program. Every place it yields has a caption
// that can be reached on the screen and a size a window can have; the places
// stored from windows read back as they were stored; velna.ini beside it is
// never touched.
#include "shell/window_places.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "settings/settings_file.h"
#include "state/app_state.h"

namespace {

// These exact bytes go into velna.ini before the run and are compared after the store, so a write
// that lands in the wrong file shows up.
constexpr char kSettings[] = "[INYOHEADA]\r\nSTRING=x\r\n";
constexpr int kLargestSide = 32767;

// A file that cannot be opened reads as empty, so a velna.ini that has vanished also fails the
// comparison with kSettings.
std::string ReadScratch(const char* name) {
  std::ifstream in(velna::fuzz::ScratchDir() + "/" + name, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Aborting makes the fuzzer keep the input as a crash, and unlike assert it still works when
// NDEBUG is defined.
void Require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

// An unknown place passes unchecked, because refusing the bytes is a valid outcome; only a place
// that was accepted has to be usable.
void RequireSound(bool known, const RECT& place, const char* what) {
  if (!known) return;
  const int width = place.right - place.left;
  const int height = place.bottom - place.top;
  Require(width > 0 && height > 0 && width <= kLargestSide && height <= kLargestSide, what);
  Require(velna::CaptionReachable(place), what);
}

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  velna::fuzz::FreshPlatform(false);
  velna::fuzz::WriteScratch("velna.ini", kSettings);
  velna::fuzz::WriteScratch(velna::kWindowPlacesFile, input);
  if (!velna::LoadModuleDir()) std::abort();

  const velna::WindowPlaces places = velna::LoadWindowPlaces();
  RequireSound(places.main_known, places.main, "an unusable main window place was taken");
  RequireSound(places.list_known, places.list, "an unusable list window place was taken");

  // The places of two windows, stored and read back.
  const RECT main = places.main_known ? places.main : RECT{10, 10, 210, 160};
  // CreateWindow takes a size, not the far corner: the fallback {10, 10, 210, 160} becomes 200 by
  // 150.
  const HWND window = CreateWindow("STATIC", "main", WS_OVERLAPPEDWINDOW, main.left, main.top,
                                   main.right - main.left, main.bottom - main.top, nullptr, nullptr,
                                   nullptr, nullptr);
  Require(window != nullptr, "no window");
  // The list place is handed over through App instead of a second window, and is marked known so
  // that there is one to store whatever the input held.
  velna::App.ListPlace = places.list_known ? places.list : RECT{20, 30, 120, 130};
  velna::App.ListPlaceKnown = 1;
  WINDOWPLACEMENT placement;
  // Read while the window still exists; this, not the requested rectangle, is what the stored main
  // place is compared with.
  Require(GetWindowPlacement(window, &placement) != FALSE, "no placement");
  velna::StoreWindowPlaces(window);
  DestroyWindow(window);
  Require(ReadScratch("velna.ini") == kSettings, "velna.ini changed");

  const velna::WindowPlaces stored = velna::LoadWindowPlaces();
  // The equality works both ways: a reachable place must come back, and an unreachable one must be
  // dropped on loading.
  Require(stored.main_known == velna::CaptionReachable(placement.rcNormalPosition),
          "a stored main place reads back otherwise");
  Require(!stored.main_known || SameRect(stored.main, placement.rcNormalPosition),
          "the main place read back is another");
  Require(stored.list_known == velna::CaptionReachable(velna::App.ListPlace),
          "a stored list place reads back otherwise");
  Require(!stored.list_known || SameRect(stored.list, velna::App.ListPlace),
          "the list place read back is another");
  // The window was created without WS_MAXIMIZE whatever the input said, so a maximised flag here
  // could not have come from it.
  Require(!stored.main_maximized, "a window never maximised reads back maximised");
  return 0;
}
