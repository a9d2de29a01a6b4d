// Fuzz target of the settings file: arbitrary bytes as the file, a section,
// key and value taken from the input's first line, every key read, the value
// written and read back. The write is refused or the value reads back
// unchanged, and every other key reads back as before.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "fuzz/fuzz_support.h"

namespace {

constexpr int kResultSize = 4096;

std::string Get(const std::string& section, const char* key, const std::string& file) {
  std::string out(kResultSize, '\0');
  const int n =
      GetPrivateProfileString(section.c_str(), key, "\x01", out.data(), kResultSize, file.c_str());
  if (n < 0 || n >= kResultSize) std::abort();
  // With a key, the count and the C string agree; a key list keeps its NULs.
  if (key != nullptr && out.find('\0') != static_cast<std::size_t>(n)) std::abort();
  out.resize(static_cast<std::size_t>(n));
  return out;
}

// Every key of every section a line "[name]" opens, with its value; the first
// section of a name is the one that answers.
std::map<std::pair<std::string, std::string>, std::string> AllKeys(std::string_view content,
                                                                   const std::string& file) {
  std::map<std::pair<std::string, std::string>, std::string> keys;
  std::size_t at = 0;
  while (at < content.size()) {
    std::size_t end = content.find('\n', at);
    if (end == std::string_view::npos) end = content.size();
    std::string_view line = content.substr(at, end - at);
    at = end + 1;
    const std::size_t open = line.find('[');
    const std::size_t close = line.find(']');
    if (open == std::string_view::npos || close == std::string_view::npos || close < open) continue;
    const std::string section(line.substr(open + 1, close - open - 1));
    if (section.find('\0') != std::string::npos) continue;
    const std::string names = Get(section, nullptr, file);
    for (std::size_t n = 0; n < names.size();) {
      const std::string key = names.c_str() + n;
      n += key.size() + 1;
      if (!key.empty()) keys[{section, key}] = Get(section, key.c_str(), file);
    }
  }
  return keys;
}

std::string Field(std::string_view& line) {
  const std::size_t tab = line.find('\t');
  std::string field(line.substr(0, tab));
  line.remove_prefix(tab == std::string_view::npos ? line.size() : tab + 1);
  return field.substr(0, field.find('\0'));
}

}  // namespace

// Input: "section TAB key TAB value LF" and then the file's bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t lf = input.find('\n');
  std::string_view request = input.substr(0, lf);
  const std::string_view content =
      lf == std::string_view::npos ? std::string_view() : input.substr(lf + 1);
  const std::string section = Field(request);
  const std::string key = Field(request);
  const std::string value = Field(request);

  velna::fuzz::FreshPlatform(false);
  const std::string file = velna::fuzz::WriteScratch("velna.ini", content);
  const auto before = AllKeys(content, file);
  const BOOL written =
      WritePrivateProfileString(section.c_str(), key.c_str(), value.c_str(), file.c_str());
  auto after = AllKeys(content, file);
  if (written) {
    const std::string read_back = Get(section, key.c_str(), file);
    if (read_back != value) {
      std::fprintf(stderr, "the value written reads back differently\n");
      std::abort();
    }
  }
  for (const auto& [name, old_value] : before) {
    const std::string now = Get(name.first, name.second.c_str(), file);
    if (now == old_value) continue;
    // Only the key written may change (names match regardless of case).
    if (written && Get(section, key.c_str(), file) == now && now == value) continue;
    std::fprintf(stderr, "another key changed: [%s] %s\n", name.first.c_str(), name.second.c_str());
    std::abort();
  }
  (void)after;
  return 0;
}
