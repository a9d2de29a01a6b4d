// The logic of the file-open dialog without any window: filters, patterns
// matched regardless of ASCII case, paths with "/", directory listings of
// CP932 names, the default extension and the choice of a typed name.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat::commdlg {

struct Filter {
  std::string description;
  std::string pattern;  // one or more patterns separated by ';'
};

// Pairs of zero-terminated strings ended by an empty string; a description
// without its pattern is dropped.
std::vector<Filter> parse_filters(const char* filters);

// '*' any run of characters, '?' one character (a double-byte character
// counts as one); ASCII letters match regardless of case. "*.*" and any
// pattern ending in ".*" also match a name without a dot.
bool match_pattern(std::string_view pattern, std::string_view name);
// A list of patterns separated by ';'.
bool match_any(std::string_view patterns, std::string_view name);
bool has_wildcards(std::string_view name);
bool equal_ignoring_case(std::string_view a, std::string_view b);

// Appends "." and the first three characters of `default_ext` (up to a ';')
// when the file name has no extension.
std::string with_default_extension(std::string_view name, const char* default_ext);

// Paths: "/" separates; the result of join/normalise is absolute and has
// no trailing "/" except for the root.
std::string join_path(std::string_view directory, std::string_view name);
std::string normalize_path(std::string_view absolute);
std::string directory_of(std::string_view path);
std::string name_of(std::string_view path);
std::string parent_of(std::string_view directory);

// Host access through CP932 paths; a path with no UTF-8 form does not exist.
bool is_directory(const std::string& path);
bool is_file(const std::string& path);
std::optional<std::string> current_directory();

struct Listing {
  std::vector<std::string> files;        // sorted, matching the patterns
  std::vector<std::string> directories;  // sorted, without "." and ".."
};
// Names beginning with "." and names with no CP932 form are left out. A
// pattern "*.exe" also lists every file that may be executed, since programs
// here have no extension.
Listing list_directory(const std::string& directory, std::string_view patterns);

// The name in `directory` that `name` stands for: itself when it exists
// exactly, else the one entry equal to it regardless of ASCII case;
// empty when there is none or more than one.
std::optional<std::string> resolve_file_name(const std::string& directory, std::string_view name);

}  // namespace plat::commdlg
