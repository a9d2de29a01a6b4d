// Differential fuzz target of the index: the program's build, which reads
// the log in large blocks (with the widest vector searches and with the
// portable ones), and the reference build, which reads each 256-byte chunk
// on its own, run on every input, once over the whole log and once with an
// offset limit inside it, and once more with the first messages shown
// before the rest is read (when the input chooses). Every entry of every
// table and every message box must be the same.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "fuzz/index_oracle.h"
#include "log/message_index.h"
#include "state/app_state.h"
#include "state/bounded_text.h"
#include "user/testing.h"

using namespace velna;

namespace {

// Everything a build writes, entries past MsgCount included, each table
// as its bytes.
struct Tables {
  std::int16_t message_count = 0;
  std::string offsets, heads, infos, titles, boards, board_numbers;
  std::int16_t board_count = 0;
  std::vector<std::string> boxes;
  std::int16_t result = 0;

  bool operator==(const Tables&) const = default;
};

std::string BytesOf(const void* table, std::size_t size) {
  return std::string(static_cast<const char*>(table), size);
}

std::vector<std::string>* boxes_shown = nullptr;

void ClearTables() {
  App.MsgCount = 0;
  std::memset(App.MsgOffsets, 0, sizeof(std::int32_t) * kMaxMessages);
  std::memset(App.MsgHeads, 0, sizeof(HeadEntry) * kMaxMessages);
  std::memset(App.MsgInfos, 0, sizeof(HeadEntry) * kMaxMessages);
  std::memset(App.MsgTitles, 0, sizeof(TitleEntry) * kMaxMessages);
  std::memset(App.BoardNames, 0, sizeof App.BoardNames);
  std::memset(App.BoardNumbers, 0, sizeof App.BoardNumbers);
  App.BoardCount = 0;
}

template <typename Build>
Tables Run(Build build, std::int32_t limit) {
  ClearTables();
  Tables t;
  boxes_shown = &t.boxes;
  OFSTRUCT info;
  const HFILE file = OpenFile(App.LogPath, &info, OF_READ);
  if (file == HFILE_ERROR) std::abort();
  t.result = build(nullptr, file, limit);
  boxes_shown = nullptr;
  t.message_count = App.MsgCount;
  t.offsets = BytesOf(App.MsgOffsets, sizeof(std::int32_t) * kMaxMessages);
  t.heads = BytesOf(App.MsgHeads, sizeof(HeadEntry) * kMaxMessages);
  t.infos = BytesOf(App.MsgInfos, sizeof(HeadEntry) * kMaxMessages);
  t.titles = BytesOf(App.MsgTitles, sizeof(TitleEntry) * kMaxMessages);
  t.boards = BytesOf(App.BoardNames, sizeof App.BoardNames);
  t.board_numbers = BytesOf(App.BoardNumbers, sizeof App.BoardNumbers);
  t.board_count = App.BoardCount;
  return t;
}

// Names the first table that differs, so that a crash report says which.
void RequireEqual(const Tables& block, const Tables& chunk, std::int32_t limit,
                  const char* searches) {
  if (block == chunk) return;
  const char* what = block.message_count != chunk.message_count   ? "MsgCount"
                     : block.offsets != chunk.offsets             ? "MsgOffsets"
                     : block.heads != chunk.heads                 ? "MsgHeads"
                     : block.infos != chunk.infos                 ? "MsgInfos"
                     : block.titles != chunk.titles               ? "MsgTitles"
                     : block.boards != chunk.boards               ? "BoardNames"
                     : block.board_numbers != chunk.board_numbers ? "BoardNumbers"
                     : block.board_count != chunk.board_count     ? "BoardCount"
                     : block.boxes != chunk.boxes                 ? "the message boxes"
                                                                  : "the result";
  std::fprintf(stderr,
               "the block build (%s searches) differs from the chunk build in %s (limit %d)\n",
               searches, what, static_cast<int>(limit));
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view log(reinterpret_cast<const char*>(data), size);
  fuzz::FreshPlatform(false);
  plat::user::set_message_box_hook(
      [](HWND, const std::string& text, const std::string& caption, UINT) {
        if (boxes_shown) boxes_shown->push_back(caption + ": " + text);
        return IDOK;
      });
  if (!AllocateIndexTables()) std::abort();
  const std::string path = fuzz::WriteScratch("QN0101.LOG", log);
  CopyText(App.LogPath, path);

  std::vector<std::int32_t> limits = {kMaxIndexedOffset};
  // A limit inside the log, chosen by its last two bytes.
  if (size >= 2) {
    const std::size_t chosen = data[size - 1] | static_cast<std::size_t>(data[size - 2]) << 8;
    limits.push_back(static_cast<std::int32_t>(1 + chosen % size));
  }
  const auto widest = [](HWND owner, HFILE file, std::int32_t limit) {
    return BuildMessageIndexOf(owner, file, limit, IndexSearches::kWidest);
  };
  const auto portable = [](HWND owner, HFILE file, std::int32_t limit) {
    return BuildMessageIndexOf(owner, file, limit, IndexSearches::kPortable);
  };
  // The first messages shown once the count in the first byte is found or
  // the scan passes the offset in the next two bytes.
  static FirstMessages first;
  first = {};
  if (size >= 3) {
    first.wanted = 1 + data[0] % 16;
    first.reach = 1 + (data[1] | data[2] << 8);
    first.show = [](int count) {
      if (count != App.MsgCount) std::abort();
    };
  }
  const auto early = [](HWND owner, HFILE file, std::int32_t limit) {
    return BuildMessageIndexOf(owner, file, limit, IndexSearches::kWidest,
                               first.show ? &first : nullptr);
  };
  for (const std::int32_t limit : limits) {
    const Tables chunk = Run(oracle::BuildChunkIndexOf, limit);
    RequireEqual(Run(widest, limit), chunk, limit, "widest");
    RequireEqual(Run(portable, limit), chunk, limit, "portable");
    RequireEqual(Run(early, limit), chunk, limit, "widest, first messages early,");
  }
  plat::user::set_message_box_hook(nullptr);
  return 0;
}
