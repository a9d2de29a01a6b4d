// Reading the program's arguments by the host's conventions, and writing
// the file names among them as the Windows command line of WinMain.
#include "kernel/arguments.h"

#include <cstdlib>
#include <initializer_list>

#include "kernel/codepage.h"

namespace plat::kernel {

Arguments read_arguments(int argc, const char* const* argv, std::size_t max_files) {
  Arguments arguments;
  bool options_ended = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (!options_ended && argument == "--") {
      options_ended = true;
    } else if (options_ended || !argument.starts_with("-")) {
      arguments.files.emplace_back(argument);
    } else if (argument == "-h" || argument == "--help") {
      arguments.action = Arguments::Action::kHelp;
      return arguments;
    } else if (argument == "--version") {
      arguments.action = Arguments::Action::kVersion;
      return arguments;
    } else {
      arguments.action = Arguments::Action::kRefuseOption;
      arguments.refused = argument;
      return arguments;
    }
  }
  if (arguments.files.size() > max_files) {
    arguments.action = Arguments::Action::kRefuseExtra;
    arguments.refused = arguments.files[max_files];
  }
  return arguments;
}

namespace {

// The first of the locale variables' values that is set and not empty, as
// the C library picks the one that decides a category; "" when none is.
std::string_view first_set(std::initializer_list<const char*> values) {
  for (const char* value : values) {
    if (value && *value) return value;
  }
  return {};
}

}  // namespace

bool japanese_locale(const char* lc_all, const char* lc_messages, const char* lang) {
  return first_set({lc_all, lc_messages, lang}).starts_with("ja");
}

bool user_wants_japanese() {
  return japanese_locale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}

std::string in_user_charset(const std::string& utf8) {
  const std::string_view locale =
      first_set({std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG")});
  const std::size_t dot = locale.find('.');
  if (dot == std::string_view::npos) return utf8;
  const std::string codeset(locale.substr(dot + 1, locale.find('@') - dot - 1));
  std::string lower;
  for (const char c : codeset) lower += c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
  std::string converted;
  if (lower == "utf-8" || lower == "utf8" || !utf8_to_charset(codeset.c_str(), utf8, converted))
    return utf8;
  return converted;
}

bool windows_command_line(const std::vector<std::string>& files, std::string& line,
                          std::string& unconvertible) {
  line.clear();
  for (const std::string& file : files) {
    std::string name;
    if (!utf8_to_cp932(file, name)) {
      unconvertible = file;
      return false;
    }
    if (!line.empty()) line += ' ';
    if (!name.empty() && name.find_first_of(" \t\"") == std::string::npos) {
      line += name;
      continue;
    }
    // Blanks and quotes are never the trail byte of a double-byte
    // character, so the bytes can be scanned as they are.
    line += '"';
    for (const char c : name) line += c == '"' ? std::string("\"\"") : std::string(1, c);
    line += '"';
  }
  return true;
}

}  // namespace plat::kernel
