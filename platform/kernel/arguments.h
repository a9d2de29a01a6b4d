// The program's arguments as a shell hands them over, read by the host's
// conventions before any window exists (--help, --version, "--", refused
// options), and the Windows command line the program then receives.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace plat::kernel {

struct Arguments {
  enum class Action { kRun, kHelp, kVersion, kRefuseOption, kRefuseExtra };
  Action action = Action::kRun;
  std::vector<std::string> files;  // the arguments that name files, as given
  std::string refused;             // the argument refused
};

// Reads argv[1] on: "-h" or "--help", "--version", or any other argument
// that begins with "-" (refused), whichever comes first; "--" ends the
// options, so every argument after it names a file. More than `max_files`
// names refuses the first one too many.
Arguments read_arguments(int argc, const char* const* argv, std::size_t max_files);

// True when the first of LC_ALL, LC_MESSAGES and LANG that is set and not
// empty names a Japanese locale ("ja", "ja_JP.UTF-8", ...).
bool japanese_locale(const char* lc_all, const char* lc_messages, const char* lang);
bool user_wants_japanese();
// UTF-8 text for the user's terminal: in the codeset that the first of
// LC_ALL, LC_CTYPE and LANG names ("ja_JP.eucJP"), as it is when that is
// UTF-8, names none, or cannot hold the text.
std::string in_user_charset(const std::string& utf8);

// The command line WinMain receives for `files`: each name in CP932, a
// blank between two, in double quotes when it is empty or holds a blank
// or a quote, a quote inside the quotes written twice. False when a name
// has no CP932 form; `unconvertible` is then that name.
bool windows_command_line(const std::vector<std::string>& files, std::string& line,
                          std::string& unconvertible);

}  // namespace plat::kernel
