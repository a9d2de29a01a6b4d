// The clipboard after the program ends. On X the copied text lives in the
// program that copied it; without a clipboard manager it would go with the
// program. At the end, the text is handed to a small keeper: the program
// itself started again with kClipboardKeeperVariable (sdl_module.h) set,
// which owns the clipboard and serves it until another program takes it
// over.
#pragma once

#include <string>

namespace plat::screen::sdl {

// Starts the keeper with `utf8` and waits (two seconds at most) until it
// owns the clipboard. False when it could not be started or did not report.
bool hand_over_clipboard(const std::string& utf8);

// The keeper's run: the text from standard input, readiness said on
// standard output by one byte. Returns the exit code.
int keep_clipboard();

}  // namespace plat::screen::sdl
