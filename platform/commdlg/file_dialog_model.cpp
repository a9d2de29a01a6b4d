// Filters, pattern matching, CP932 paths and directory listings for the
// file-open dialog.
#include "commdlg/file_dialog_model.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "kernel/codepage.h"
#include "kernel/sjis.h"

namespace plat::commdlg {

namespace {

// The characters of a Shift-JIS text, one view per character.
std::vector<std::string_view> characters(std::string_view text) {
  std::vector<std::string_view> out;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = sjis::char_length(text, at);
    out.push_back(text.substr(at, length));
    at += length;
  }
  return out;
}

char fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Case is folded only between two single bytes. A double-byte character has to match byte for
// byte, because its trail byte can fall in the range of the ASCII letters.
bool same_character(std::string_view a, std::string_view b) {
  if (a.size() == 1 && b.size() == 1) return fold(a[0]) == fold(b[0]);
  return a == b;
}

// Matches the pattern from p on against the name from n on; both have to end together. Only a star
// recurses: it tries the rest of the pattern at each later place, the empty run first. For "a*c"
// and "abcc" the star fails with nothing and with "b"; with "bc" the last c fits.
bool match_units(const std::vector<std::string_view>& pattern, std::size_t p,
                 const std::vector<std::string_view>& name, std::size_t n) {
  while (p < pattern.size()) {
    if (pattern[p] == "*") {
      while (p < pattern.size() && pattern[p] == "*") ++p;
      if (p == pattern.size()) return true;
      for (std::size_t rest = n; rest <= name.size(); ++rest) {
        if (match_units(pattern, p, name, rest)) return true;
      }
      return false;
    }
    if (n == name.size()) return false;
    if (pattern[p] != "?" && !same_character(pattern[p], name[n])) return false;
    ++p;
    ++n;
  }
  return n == name.size();
}

bool to_host(const std::string& path, std::string& host) {
  return kernel::cp932_to_utf8(path, host);
}

bool is_executable(const std::string& path) {
  std::string host;
  struct stat info {};
  return to_host(path, host) && ::stat(host.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         (info.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0;
}

// The patterns of a list separated by ';', without their outer blanks.
std::vector<std::string_view> split_patterns(std::string_view patterns) {
  std::vector<std::string_view> out;
  std::size_t at = 0;
  // With "*.c; *.h" the first piece ends at 3 and the next starts at 4; the last ends at the size,
  // 8, which puts at on 9 and stops the loop. Empty pieces, as from ";;", are dropped.
  while (at <= patterns.size()) {
    std::size_t end = patterns.find(';', at);
    if (end == std::string_view::npos) end = patterns.size();
    std::string_view one = patterns.substr(at, end - at);
    while (!one.empty() && one.front() == ' ') one.remove_prefix(1);
    while (!one.empty() && one.back() == ' ') one.remove_suffix(1);
    if (!one.empty()) out.push_back(one);
    at = end + 1;
  }
  return out;
}

// Programs on this host have no extension: a pattern "*.exe" stands for
// them too.
bool stands_for_programs(std::string_view patterns) {
  const auto all = split_patterns(patterns);
  return std::any_of(all.begin(), all.end(),
                     [](std::string_view one) { return equal_ignoring_case(one, "*.exe"); });
}

// ASCII letters in either case alike, a double-byte character by its two
// bytes (its trail byte may look like a letter); names alike so are taken
// by their bytes, so that the order is total.
bool less_ignoring_case(const std::string& a, const std::string& b) {
  const std::vector<std::string_view> x = characters(a), y = characters(b);
  const auto before = [](std::string_view p, std::string_view q) {
    if (p.size() == 1 && q.size() == 1)
      return static_cast<unsigned char>(fold(p[0])) < static_cast<unsigned char>(fold(q[0]));
    return p < q;  // string_view compares bytes as unsigned
  };
  if (std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(), before)) return true;
  if (std::lexicographical_compare(y.begin(), y.end(), x.begin(), x.end(), before)) return false;
  // Neither text coming before the other means they differ at most in case; only then do the raw
  // bytes decide, which puts "A.TXT" before "a.txt".
  return a < b;
}

}  // namespace

std::vector<Filter> parse_filters(const char* filters) {
  std::vector<Filter> out;
  if (filters == nullptr) return out;
  while (*filters != '\0') {
    Filter filter;
    filter.description = filters;
    filters += filter.description.size() + 1;
    // An empty pattern ends the whole list, so pairs after it are not read. "Text", "*.txt", "All"
    // and then the empty string give one filter.
    if (*filters == '\0') break;
    filter.pattern = filters;
    filters += filter.pattern.size() + 1;
    out.push_back(std::move(filter));
  }
  return out;
}

bool match_pattern(std::string_view pattern, std::string_view name) {
  const auto p = characters(pattern);
  const auto n = characters(name);
  if (match_units(p, 0, n, 0)) return true;
  // Second try for a name without a dot: "*.*" fails on "README" at first, then is cut to "*" and
  // matches. Searching bytes for '.' cannot hit half a character, as Shift-JIS trail bytes start
  // at 0x40.
  const bool dotless = name.find('.') == std::string_view::npos;
  if (dotless && pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*") {
    return match_units(characters(pattern.substr(0, pattern.size() - 2)), 0, n, 0);
  }
  return false;
}

bool match_any(std::string_view patterns, std::string_view name) {
  const auto all = split_patterns(patterns);
  return std::any_of(all.begin(), all.end(),
                     [name](std::string_view one) { return match_pattern(one, name); });
}

bool has_wildcards(std::string_view name) {
  for (std::string_view c : characters(name)) {
    if (c == "*" || c == "?") return true;
  }
  return false;
}

bool equal_ignoring_case(std::string_view a, std::string_view b) {
  const auto x = characters(a);
  const auto y = characters(b);
  return x.size() == y.size() && std::equal(x.begin(), x.end(), y.begin(), same_character);
}

std::string with_default_extension(std::string_view name, const char* default_ext) {
  std::string out(name);
  if (default_ext == nullptr || *default_ext == '\0') return out;
  if (name.find('.') != std::string_view::npos) return out;
  std::string_view ext(default_ext);
  ext = ext.substr(0, std::min(ext.find(';'), ext.size()));
  // "text;doc" is first cut to "text" and then to "tex", so "report" becomes "report.tex". The cut
  // goes to a character boundary so that no half of a double-byte character is left.
  ext = ext.substr(0, sjis::floor_boundary(ext, 3));
  if (ext.empty()) return out;
  out += '.';
  out.append(ext);
  return out;
}

std::string join_path(std::string_view directory, std::string_view name) {
  // An absolute name replaces the directory. Otherwise "/a/b" and "../c" are put together as
  // "/a/b/../c", which normalises to "/a/c".
  if (!name.empty() && name.front() == '/') return normalize_path(name);
  std::string joined(directory);
  joined += '/';
  joined.append(name);
  return normalize_path(joined);
}

// Works on the text alone and does not ask the disk, so ".." after a symbolic link drops the
// link's name and does not go to its target's parent.
std::string normalize_path(std::string_view absolute) {
  std::vector<std::string_view> parts;
  std::size_t at = 0;
  while (at <= absolute.size()) {
    std::size_t end = absolute.find('/', at);
    if (end == std::string_view::npos) end = absolute.size();
    const std::string_view part = absolute.substr(at, end - at);
    if (part == "..") {
      // At the root there is nothing to drop: "/../x" becomes "/x".
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    at = end + 1;
  }
  std::string out;
  for (std::string_view part : parts) {
    out += '/';
    out.append(part);
  }
  return out.empty() ? "/" : out;
}

std::string directory_of(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return "";
  if (slash == 0) return "/";
  return std::string(path.substr(0, slash));
}

std::string name_of(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string parent_of(std::string_view directory) { return join_path(directory, ".."); }

bool is_directory(const std::string& path) {
  std::string host;
  struct stat info {};
  // stat follows symbolic links, so a link to a directory counts as one. A failed conversion stops
  // the test before stat is called.
  return to_host(path, host) && ::stat(host.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool is_file(const std::string& path) {
  std::string host;
  struct stat info {};
  return to_host(path, host) && ::stat(host.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::optional<std::string> current_directory() {
  // With a null buffer getcwd allocates the result itself, so it has to be freed here, which is
  // done before the conversion's outcome is looked at.
  char* host = ::getcwd(nullptr, 0);
  if (host == nullptr) return std::nullopt;
  std::string out;
  const bool converted = kernel::utf8_to_cp932(host, out);
  std::free(host);
  if (!converted) return std::nullopt;
  return out;
}

// A directory that cannot be converted or opened gives an empty listing, which the caller cannot
// tell from an empty directory.
Listing list_directory(const std::string& directory, std::string_view patterns) {
  Listing listing;
  std::string host;
  if (!to_host(directory, host)) return listing;
  DIR* dir = ::opendir(host.c_str());
  if (dir == nullptr) return listing;
  const bool programs = stands_for_programs(patterns);
  while (const dirent* entry = ::readdir(dir)) {
    if (entry->d_name[0] == '.') continue;
    std::string name;
    if (!kernel::utf8_to_cp932(entry->d_name, name)) continue;
    const std::string path = join_path(directory, name);
    // Directories are taken whatever the patterns say, so that the user can still move through
    // them; an entry that is neither a directory nor a regular file is left out.
    if (is_directory(path)) {
      listing.directories.push_back(name);
    } else if (is_file(path) && (match_any(patterns, name) || (programs && is_executable(path)))) {
      listing.files.push_back(name);
    }
  }
  ::closedir(dir);
  std::sort(listing.files.begin(), listing.files.end(), less_ignoring_case);
  std::sort(listing.directories.begin(), listing.directories.end(), less_ignoring_case);
  return listing;
}

std::optional<std::string> resolve_file_name(const std::string& directory, std::string_view name) {
  // The exact name wins even when others differ from it only in case. It is also the only way to
  // reach a name starting with a dot, as list_directory skips those.
  if (is_file(join_path(directory, name))) return std::string(name);
  std::optional<std::string> found;
  for (const std::string& candidate : list_directory(directory, "*").files) {
    if (!equal_ignoring_case(candidate, name)) continue;
    // With "README" and "readme" on disk, a typed "Readme" fits both and gives nothing.
    if (found) return std::nullopt;
    found = candidate;
  }
  return found;
}

}  // namespace plat::commdlg
