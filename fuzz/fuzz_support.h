// What the fuzz targets share: a fresh platform and program for every input
// (no state survives from one input to the next), a scratch directory, and
// the check that a paint drew only bytes it had read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "gdi/gdi_internal.h"
#include "win.h"

namespace velna::fuzz {

// A directory of this process, made once, for the files of an input.
const std::string& ScratchDir();
// Writes `bytes` to the scratch file `name`; its path.
std::string WriteScratch(const std::string& name, std::string_view bytes);
// The whole of the file at `path`; empty when it cannot be read.
std::string ReadAll(const std::string& path);

// A fresh platform on a small (320 x 240) headless screen with every message box
// answered at once, and a fresh
// AppState; with `program`, the program started on it (its main window
// exists, the index tables are allocated).
void FreshPlatform(bool program);
void StopProgram();

// Paints with `paint` into a headless device context of the main window;
// the text runs drawn.
plat::gdi::TextLog PaintHeadless(std::int16_t (*paint)(HWND, HDC));

// Stops the process (so the fuzzer reports the input) when `text` is
// neither found in `source` nor allowed.
void RequireRead(std::string_view text, std::string_view source, const char* what);

}  // namespace velna::fuzz
