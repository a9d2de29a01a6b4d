// The truncation and corruption sweep: each log given (UTF-8 text, turned
// into Shift-JIS with CR LF as a captured log holds it) is cut at every byte
// offset, and every byte of every header line is replaced, by a CR, a LF, a
// NUL or a lead byte in turn from one offset to the next; the fuzz target it
// is linked with (the index, every message painted and quoted, both raw
// views) runs on each result.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "kernel/codepage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

void Run(const std::string& log) {
  LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(log.data()), log.size());
}

std::string CapturedLog(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "";
  const std::string utf8((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string sjis;
  if (!plat::kernel::utf8_to_cp932(utf8, sjis)) return "";
  std::string log;
  for (char c : sjis) {
    if (c == '\n') log += '\r';
    log += c;
  }
  return log;
}

// The byte ranges of the three header lines of every message.
std::vector<std::pair<std::size_t, std::size_t>> HeaderLines(std::string_view log) {
  std::vector<std::pair<std::size_t, std::size_t>> lines;
  for (std::size_t at = log.find('\n'); at != std::string_view::npos; at = log.find('\n', at + 1)) {
    const std::string_view rest = log.substr(at + 1);
    if (rest.substr(0, 7) != "Message" && rest.substr(0, 9) != "Private M") continue;
    std::size_t begin = at + 1;
    for (int line = 0; line < 3 && begin < log.size(); ++line) {
      std::size_t end = log.find('\n', begin);
      end = end == std::string_view::npos ? log.size() : end + 1;
      lines.emplace_back(begin, end);
      begin = end;
    }
  }
  return lines;
}

}  // namespace

int main(int argc, char** argv) {
  std::size_t variants = 0;
  for (int a = 1; a < argc; ++a) {
    const std::string log = CapturedLog(argv[a]);
    if (log.empty()) {
      std::fprintf(stderr, "cannot read %s as UTF-8 text\n", argv[a]);
      return 1;
    }
    for (std::size_t cut = 0; cut <= log.size(); ++cut, ++variants) Run(log.substr(0, cut));
    const auto headers = HeaderLines(log);
    constexpr char kReplacements[] = {'\r', '\n', '\0', '\x81'};
    std::size_t turn = 0;
    for (const auto& [begin, end] : headers) {
      for (std::size_t at = begin; at < end; ++at, ++variants) {
        std::string corrupt = log;
        corrupt[at] = kReplacements[turn++ % 4];
        if (corrupt[at] == log[at]) corrupt[at] = kReplacements[turn++ % 4];
        Run(corrupt);
      }
    }
    std::printf("%s: %zu bytes, %zu header lines\n", argv[a], log.size(), headers.size());
  }
  std::printf("%zu variants\n", variants);
  return variants == 0 ? 1 : 0;
}
