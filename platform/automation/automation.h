// Automation: scripts that drive the platform as a person would (menu
// clicks, key presses, text input) and the JSON dump of the screen. A
// script runs as the window manager's idle hook; executables get it through
// the platform's main(), tests link velna_automation.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "wintypes.h"

namespace plat::automation {

// Reads VELNA_SCRIPT when it is set; the commands then run whenever the
// program is idle, and the session ends after the last one. False (with the
// reason on stderr) when the file cannot be read.
bool start_from_environment();

// Runs a script against the current context, from a test: pumps messages
// until every command has run. Besides the commands of the scripts, a line
// `call NAME` runs hooks[NAME] when the program is idle (inside any modal
// loop that is running then). Returns "" on success, else "LINE: reason".
// The session is not ended afterwards; a script that leaves a dialog open
// ends with an error (the dialog's loop is left by an exception). Not from inside a hook: one
// script runs at a time.
std::string run_script(std::string_view text,
                       const std::map<std::string, std::function<void()>>& hooks = {});

// From a hook of a running script: a click at a screen point, made as the
// script's next steps.
void click_next(POINT screen);

// The screen as the dump command writes it.
std::string dump_json();

// A control's text (CP932) as it answers WM_GETTEXT: an edit keeps its text
// itself. The dump shows it, and waittext waits for it.
std::string control_text(HWND control);

}  // namespace plat::automation
