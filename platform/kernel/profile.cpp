// Profile (INI) files: byte-exact CP932 reading and writing of keys, with
// case-insensitive names, quoting of values that would not read back, and
// atomic replacement of the file on every write.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kernel/codepage.h"
#include "kernel/errors.h"
#include "kernel/host_io.h"
#include "kernel/kernel.h"
#include "kernel/replacement.h"
#include "kernel/sjis.h"

namespace plat::kernel {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Blanks are never trail bytes, so trimming bytes is safe on CP932 text.
std::string_view trim(std::string_view text) {
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  return text;
}

char fold(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Compares names folding single-byte letters only; both bytes of a
// double-byte character must match exactly.
bool names_equal(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size();) {
    const std::size_t length = sjis::char_length(a, i);
    if (length == 2 ? a.substr(i, 2) != b.substr(i, 2) : fold(a[i]) != fold(b[i])) return false;
    i += length;
  }
  return true;
}

// Position of the first single-byte `c` in text, skipping double-byte
// characters, or npos.
std::size_t find_single(std::string_view text, char c) {
  for (std::size_t i = 0; i < text.size(); i += sjis::char_length(text, i)) {
    if (text[i] == c) return i;
  }
  return std::string_view::npos;
}

bool has_line_break(std::string_view text) {
  return text.find('\r') != std::string_view::npos || text.find('\n') != std::string_view::npos;
}

enum class LineKind { kOther, kSection, kKey };

struct Line {
  std::size_t begin = 0;  // in the file's content
  std::size_t end = 0;    // after the line's terminator, if any
  LineKind kind = LineKind::kOther;
  std::string_view name;   // section or key name, trimmed
  std::string_view value;  // trimmed, still quoted
};

std::vector<Line> parse(std::string_view content) {
  std::vector<Line> lines;
  std::size_t begin = 0;
  while (begin < content.size()) {
    std::size_t lf = content.find('\n', begin);
    const std::size_t end = lf == std::string_view::npos ? content.size() : lf + 1;
    std::string_view text = content.substr(begin, end - begin);
    if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    Line line;
    line.begin = begin;
    line.end = end;
    const std::string_view body = trim(text);
    if (!body.empty() && body.front() == '[') {
      const std::size_t close = find_single(body.substr(1), ']');
      if (close != std::string_view::npos) {
        line.kind = LineKind::kSection;
        line.name = trim(body.substr(1, close));
      }
    } else if (!body.empty() && body.front() != ';') {
      const std::size_t eq = find_single(body, '=');
      if (eq != std::string_view::npos) {
        line.kind = LineKind::kKey;
        line.name = trim(body.substr(0, eq));
        line.value = trim(body.substr(eq + 1));
      }
    }
    lines.push_back(line);
    begin = end;
  }
  return lines;
}

// The lines [first, last) of the first section with that name: first is
// its header. Nothing when the section is absent.
struct SectionRange {
  std::size_t first = 0;
  std::size_t last = 0;
};

std::optional<SectionRange> find_section(const std::vector<Line>& lines, std::string_view name) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].kind != LineKind::kSection || !names_equal(lines[i].name, name)) continue;
    std::size_t end = i + 1;
    while (end < lines.size() && lines[end].kind != LineKind::kSection) ++end;
    return SectionRange{i, end};
  }
  return std::nullopt;
}

std::optional<std::size_t> find_key(const std::vector<Line>& lines, SectionRange section,
                                    std::string_view key) {
  for (std::size_t i = section.first + 1; i < section.last; ++i) {
    if (lines[i].kind == LineKind::kKey && names_equal(lines[i].name, key)) return i;
  }
  return std::nullopt;
}

// Results are C strings: a NUL byte in the file ends a name there, so a
// result's count always agrees with its text.
std::string_view before_nul(std::string_view text) { return text.substr(0, text.find('\0')); }

// A value is never cut short: a NUL byte in it comes back as DEL (0x7F), a
// byte that the caller can see and refuse.
std::string nul_as_del(std::string_view text) {
  std::string value(text);
  for (char& c : value) {
    if (c == '\0') c = '\x7f';
  }
  return value;
}

std::string_view unquote(std::string_view value) {
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

std::string quote_if_needed(std::string_view value) {
  const bool needs_quotes =
      !value.empty() && (is_blank(value.front()) || is_blank(value.back()) ||
                         (value.size() >= 2 && value.front() == '"' && value.back() == '"'));
  if (!needs_quotes) return std::string(value);
  return "\"" + std::string(value) + "\"";
}

bool is_blank_line(std::string_view content, const Line& line) {
  return content.substr(line.begin, line.end - line.begin).find_first_not_of(" \t\r\n") ==
         std::string_view::npos;
}

enum class LoadResult { kLoaded, kMissing, kFailed };

LoadResult load(const std::string& host_path, std::string& content) {
  content.clear();
  struct stat st {};
  const int fd = host::open_regular(host_path.c_str(), O_RDONLY, 0, st);
  if (fd < 0) return errno == ENOENT ? LoadResult::kMissing : LoadResult::kFailed;
  char chunk[8192];
  for (;;) {
    const ssize_t n = host::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return LoadResult::kFailed;
    }
    if (n == 0) break;
    content.append(chunk, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return LoadResult::kLoaded;
}

bool replace_file(const std::string& host_path, std::string_view content) {
  Replacement replacement;
  if (!begin_replacement(host_path, replacement)) return false;
  if (!host::write_all(replacement.fd, content.data(), content.size())) {
    const int error = errno;
    abandon_replacement(replacement);
    errno = error;
    return false;
  }
  return commit_replacement(replacement);
}

bool valid_section(std::string_view name) {
  return !has_line_break(name) && find_single(name, ']') == std::string_view::npos &&
         !sjis::ends_inside_character(name);
}

bool valid_key(std::string_view key) {
  return !key.empty() && key.front() != '[' && key.front() != ';' && !has_line_break(key) &&
         find_single(key, '=') == std::string_view::npos && !sjis::ends_inside_character(key);
}

// Copies the section's key names, each with its terminator, and a final
// terminator; names that do not fit whole are left out.
int copy_key_names(const std::vector<Line>& lines, SectionRange section, LPSTR result, int size) {
  std::size_t used = 0;
  const std::size_t room = static_cast<std::size_t>(size) - 1;
  for (std::size_t i = section.first + 1; i < section.last; ++i) {
    const std::string_view name = before_nul(lines[i].name);
    if (lines[i].kind != LineKind::kKey || name.empty()) continue;
    if (used + name.size() + 1 > room) break;
    name.copy(result + used, name.size());
    used += name.size();
    result[used++] = '\0';
  }
  result[used] = '\0';
  return static_cast<int>(used);
}

// The bounded copy of a result into the caller's buffer of `size` > 0 bytes.
int copy_result(LPSTR result, int size, std::string_view text) {
  return static_cast<int>(sjis::copy_bounded(result, static_cast<std::size_t>(size), text));
}

}  // namespace
}  // namespace plat::kernel

using namespace plat::kernel;

int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR default_value, LPSTR result,
                            int size, LPCSTR file) {
  if (result == nullptr || size <= 0) return 0;
  const std::string_view fallback = default_value != nullptr ? default_value : "";
  std::string host;
  std::string content;
  if (section == nullptr || file == nullptr || !cp932_to_utf8(file, host) ||
      load(host, content) != LoadResult::kLoaded) {
    return copy_result(result, size, fallback);
  }
  const std::vector<Line> lines = parse(content);
  const auto range = find_section(lines, trim(section));
  if (!range) return copy_result(result, size, fallback);
  if (key == nullptr) return copy_key_names(lines, *range, result, size);
  const auto found = find_key(lines, *range, trim(key));
  if (!found) return copy_result(result, size, fallback);
  return copy_result(result, size, nul_as_del(unquote(lines[*found].value)));
}

namespace plat::kernel {
namespace {

// Applies one write to the file's content: the key set, deleted (null
// value) or the section deleted (null key). False when it cannot be
// written; the content is then unchanged.
bool apply_write(std::string& content, LPCSTR section, LPCSTR key, LPCSTR value) {
  const std::string_view section_name = trim(section);
  const std::string_view key_name = key != nullptr ? trim(key) : std::string_view();
  if (!valid_section(section_name) || (key != nullptr && !valid_key(key_name)) ||
      (value != nullptr && has_line_break(value))) {
    return false;
  }
  const std::vector<Line> lines = parse(content);
  const auto range = find_section(lines, section_name);
  const auto line_start = [&](std::size_t i) {
    return i < lines.size() ? lines[i].begin : content.size();
  };
  std::string updated;
  if (key == nullptr || value == nullptr) {
    // Deleting a section or a key that is not there changes nothing.
    if (!range) return true;
    std::size_t from = range->first;
    std::size_t to = range->last;
    if (key != nullptr) {
      const auto found = find_key(lines, *range, key_name);
      if (!found) return true;
      from = *found;
      to = *found + 1;
    }
    updated = content.substr(0, line_start(from)) + content.substr(line_start(to));
  } else {
    const std::string entry =
        std::string(key_name) + "=" + quote_if_needed(value) + std::string(kLineEnd);
    // Text before the insertion point must end with a line break; a last
    // line ending in a bare CR gets its LF, so that CR stays its terminator
    // and is never read as part of its value.
    const auto prefix = [&](std::size_t end) {
      std::string head = content.substr(0, end);
      if (!head.empty() && head.back() == '\r') {
        head += '\n';
      } else if (!head.empty() && head.back() != '\n') {
        head += kLineEnd;
      }
      return head;
    };
    if (!range) {
      updated = prefix(content.size());
      // A blank line separates the new section from the last line.
      if (!lines.empty() && !is_blank_line(content, lines.back())) updated += kLineEnd;
      updated += "[" + std::string(section_name) + "]" + std::string(kLineEnd) + entry;
    } else if (const auto found = find_key(lines, *range, key_name)) {
      updated = content.substr(0, lines[*found].begin) + entry + content.substr(lines[*found].end);
    } else {
      std::size_t after = range->first;
      for (std::size_t i = range->first + 1; i < range->last; ++i) {
        if (lines[i].kind == LineKind::kKey) after = i;
      }
      const std::size_t at = lines[after].end;
      updated = prefix(at) + entry + content.substr(at);
    }
  }
  content = std::move(updated);
  return true;
}

// Loads the file, applies the writes in order and replaces the file once,
// unless nothing changed.
bool write_keys(LPCSTR section, const ProfileKey* keys, int count, LPCSTR file) {
  std::string host;
  if (section == nullptr || file == nullptr || !cp932_to_utf8(file, host)) return false;
  std::string content;
  if (load(host, content) == LoadResult::kFailed) {
    set_last_host_error(errno);
    return false;
  }
  const std::string before = content;
  for (int i = 0; i < count; ++i) {
    if (!apply_write(content, section, keys[i].key, keys[i].value)) return false;
  }
  if (content == before || replace_file(host, content)) return true;
  set_last_host_error(errno);
  return false;
}

}  // namespace
}  // namespace plat::kernel

BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file) {
  const ProfileKey write{key, value};
  return write_keys(section, &write, 1, file) ? TRUE : FALSE;
}

BOOL WritePrivateProfileKeys(LPCSTR section, const ProfileKey* keys, int count, LPCSTR file) {
  if (keys == nullptr || count <= 0) return FALSE;
  return write_keys(section, keys, count, file) ? TRUE : FALSE;
}
