// Differential fuzz target of the search engine: every message of a log is
// searched by the engine (in blocks of several sizes, with the widest and
// the portable vectors, through the find
// command over App's index, and through the search of a log file from
// any thread) and by a plain reference: the message's lines cut from the
// log in memory one by one, each searched character by character from its
// start. The first hit of each message, its line, the message's line count,
// the messages found and what is reported of them must be the same.
//
// Input: byte 0 holds the flags (bit 0: case counts; bits 1-2: the block
// size; bits 3-5: how many times the log is repeated), byte 1 the text's
// length (1 to 16), then the text, then the log.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "log/message_index.h"
#include "log/search.h"
#include "state/app_state.h"
#include "state/bounded_text.h"

using namespace velna;

namespace {

constexpr char CR = '\r';

bool IsLead(char c) { return IsDBCSLeadByte(static_cast<BYTE>(c)) != FALSE; }
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The reference match: the line's characters from `at` against the text's,
// a double-byte character of the line only ever meeting the same two bytes.
bool ReferenceMatchesAt(std::string_view line, std::size_t at, std::string_view text,
                        bool match_case) {
  std::size_t t = 0;
  while (t < text.size()) {
    if (at >= line.size()) return false;
    const std::size_t step = IsLead(line[at]) ? 2 : 1;
    if (step == 2) {
      if (at + 2 > line.size() || t + 2 > text.size() || line[at] != text[t] ||
          line[at + 1] != text[t + 1])
        return false;
    } else if (match_case ? line[at] != text[t] : Upper(line[at]) != Upper(text[t])) {
      return false;
    }
    at += step;
    t += step;
  }
  return true;
}

std::size_t ReferenceFind(std::string_view line, std::string_view text, bool match_case) {
  for (std::size_t at = 0; at + text.size() <= line.size(); at += IsLead(line[at]) ? 2 : 1) {
    if (ReferenceMatchesAt(line, at, text, match_case)) return at;
  }
  return std::string_view::npos;
}

struct Reference {
  bool hit = false;
  std::int64_t hit_offset = -1;
  std::int32_t hit_line = -1;
  std::int32_t lines = 0;
  std::string header_lines[3];
};

// The message at `offset` line by line as the message view walks it.
Reference SearchReference(std::string_view log, std::size_t offset, std::string_view text,
                          bool match_case) {
  Reference r;
  std::int32_t line = 0;
  for (std::size_t start = offset;;) {
    if (start >= log.size()) break;
    const std::size_t cr = log.find(CR, start);
    const std::string_view whole =
        log.substr(start, (cr == std::string_view::npos ? log.size() : cr) - start);
    const std::string_view head = whole.substr(0, kLineBufSize);
    if (line >= 3 && IsStopLine(head)) break;
    if (line < 3) r.header_lines[line] = std::string(head);
    const std::size_t at = ReferenceFind(whole, text, match_case);
    if (!r.hit && at != std::string_view::npos) {
      r.hit = true;
      r.hit_offset = static_cast<std::int64_t>(start + at);
      r.hit_line = line;
    }
    ++line;
    if (cr == std::string_view::npos) break;
    start = cr + 2;
  }
  r.lines = std::max<std::int32_t>(line, 3);
  return r;
}

[[noreturn]] void Fail(const char* what, int message) {
  std::fprintf(stderr, "the engine differs from the reference in %s (message %d)\n", what, message);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const bool match_case = (data[0] & 1) != 0;
  const std::size_t block_sizes[] = {kMinBlockSize, 3000, 8192, kBlockSize};
  const std::size_t block_size = block_sizes[(data[0] >> 1) & 3];
  const int repeats = 1 + ((data[0] >> 3) & 7);
  const std::size_t text_size = std::min<std::size_t>(1 + data[1] % 16, size - 2);
  const std::string text(reinterpret_cast<const char*>(data + 2), text_size);
  const std::string_view piece(reinterpret_cast<const char*>(data + 2 + text_size),
                               size - 2 - text_size);
  std::string log;
  for (int i = 0; i < repeats; ++i) log += piece;

  fuzz::FreshPlatform(false);
  if (!AllocateIndexTables()) std::abort();
  const std::string path = fuzz::WriteScratch("QN0101.LOG", log);
  CopyText(App.LogPath, path);
  BuildMessageIndex(nullptr);

  // The reference needs no rule for a text with a CR (no line holds one)
  // or one that ends inside a double-byte character (no character of a line
  // matches it).
  const SearchText prepared = PrepareSearchText(text, match_case);
  const SearchText portable = [&] {
    SearchText text = prepared;
    text.widest_vectors = false;
    return text;
  }();

  std::vector<Reference> expected;
  for (int k = 0; k < App.MsgCount; ++k)
    expected.push_back(
        SearchReference(log, static_cast<std::size_t>(App.MsgOffsets[k]), text, match_case));

  // Each message on its own, and all in order through one reader.
  OFSTRUCT info;
  const HFILE file = OpenFile(App.LogPath, &info, OF_READ);
  if (file == HFILE_ERROR) std::abort();
  const LogReader in_order = StartReading(LogFile{file}, block_size);
  const LogReader portable_in_order = StartReading(LogFile{file}, block_size);
  for (int k = 0; k < App.MsgCount; ++k) {
    const LogReader alone = StartReading(LogFile{file}, block_size);
    for (const auto& [blocks, searched] :
         {std::pair{alone.get(), &prepared}, std::pair{in_order.get(), &prepared},
          std::pair{portable_in_order.get(), &portable}}) {
      const MessageSearch found = SearchMessage(*blocks, App.MsgOffsets[k], *searched, true);
      const Reference& want = expected[static_cast<std::size_t>(k)];
      if (found.hit != want.hit) Fail("whether it holds a hit", k);
      if (!found.hit) continue;
      if (found.hit_offset != want.hit_offset) Fail("the first hit", k);
      if (found.hit_line != want.hit_line) Fail("the line of the first hit", k);
      if (found.lines != want.lines) Fail("the line count", k);
    }
  }
  _lclose(file);

  // Every line found by the line search as by the reference.
  for (std::size_t start = 0; start < log.size();) {
    const std::size_t cr = log.find(CR, start);
    const std::string_view line(log.data() + start,
                                (cr == std::string::npos ? log.size() : cr) - start);
    if (FindInLine(prepared, line) != ReferenceFind(line, text, match_case))
      Fail("a line's first hit", -1);
    if (cr == std::string::npos) break;
    start = cr + 1;
  }

  // The find command, forward from the first message and backward from the
  // last.
  int first_hit = -1;
  int last_hit = -1;
  for (int k = 0; k < App.MsgCount; ++k) {
    if (!expected[static_cast<std::size_t>(k)].hit) continue;
    if (first_hit < 0) first_hit = k;
    last_hit = k;
  }
  if (App.MsgCount > 0) {
    const FoundMessage forward = FindMessage(HWND(), text, match_case, true, 0);
    const FoundMessage backward = FindMessage(HWND(), text, match_case, false, App.MsgCount - 1);
    if (forward.message != first_hit) Fail("the find forward", first_hit);
    if (backward.message != last_hit) Fail("the find backward", last_hit);
    if (first_hit >= 0 && forward.line != expected[static_cast<std::size_t>(first_hit)].hit_line)
      Fail("the line the find forward shows", first_hit);
  }

  // The search of the log file from any thread: the same messages, with
  // the List's text and the header lines.
  std::vector<MessageHit> hits;
  if (SearchLogFile(App.LogPath, text, match_case, nullptr, hits) != LogSearchResult::kSearched)
    Fail("reading the log file", -1);
  std::size_t h = 0;
  for (int k = 0; k < App.MsgCount; ++k) {
    const Reference& want = expected[static_cast<std::size_t>(k)];
    if (!want.hit) continue;
    if (h >= hits.size() || hits[h].message != k) Fail("the messages the file search found", k);
    const MessageHit& hit = hits[h++];
    if (hit.offset != App.MsgOffsets[k]) Fail("the file search's index", k);
    if (hit.hit_offset != want.hit_offset || hit.hit_line != want.hit_line)
      Fail("the file search's first hit", k);
    if (hit.list_text !=
        MessageListText(TextOf(App.MsgHeads[k]), TextOf(App.MsgInfos[k]), TextOf(App.MsgTitles[k])))
      Fail("the List text", k);
    for (int i = 0; i < 3; ++i)
      if (hit.header_lines[i] != want.header_lines[i]) Fail("the header lines", k);
  }
  if (h != hits.size()) Fail("the messages the file search found", -1);
  return 0;
}
