// Reading and saving the editor's file through the kernel's file functions.
#include "notepad/document.h"

#include <algorithm>
#include <string_view>

#include "kernel/kernel.h"

namespace plat::notepad {

namespace {

// Moves a document between memory and disk in pieces of kChunk bytes. Loading appends pieces until
// a read returns zero, and clears the text again on failure so that no partial document gets out.
// Saving fills one buffer, passes it to flush whenever it is full, and makes the new file take
// effect only through the final commit.
constexpr UINT kDosFileNotFound = 2;
constexpr std::size_t kChunk = 32 * 1024;

bool flush(HFILE file, std::string& chunk) {
  const UINT count = static_cast<UINT>(chunk.size());
  // A short write counts as a failure, and an empty chunk succeeds without a write.
  const bool written = count == 0 || _lwrite(file, chunk.data(), count) == count;
  chunk.clear();
  return written;
}

}  // namespace

LoadResult load_document(const std::string& path, std::string& text) {
  text.clear();
  OFSTRUCT info;
  const HFILE file = OpenFile(path.c_str(), &info, OF_READ);
  if (file == HFILE_ERROR) {
    return info.nErrCode == kDosFileNotFound ? LoadResult::kMissing : LoadResult::kFailed;
  }
  char chunk[kChunk];
  for (;;) {
    const UINT count = _lread(file, chunk, sizeof chunk);
    if (count == LREAD_ERROR) {
      _lclose(file);
      text.clear();
      return LoadResult::kFailed;
    }
    if (count == 0) break;
    // The size is checked before appending, so a document of exactly the limit still loads.
    if (text.size() + count > kMaxDocumentBytes) {
      _lclose(file);
      text.clear();
      return LoadResult::kTooLarge;
    }
    text.append(chunk, count);
  }
  _lclose(file);
  return LoadResult::kLoaded;
}

bool save_document(const std::string& path, std::span<const std::string> lines) {
  OFSTRUCT info;
  // The file's own name is replaced: a link put in its place after it was
  // opened is not written through.
  const HFILE file = OpenReplacementEx(path.c_str(), REPLACE_NAME_ITSELF, &info);
  if (file == HFILE_ERROR) return false;
  // The bytes go out in chunks of kChunk, gathered across line ends.
  std::string chunk;
  chunk.reserve(kChunk);
  const auto put = [&](std::string_view bytes) {
    while (!bytes.empty()) {
      const std::size_t count = std::min(bytes.size(), kChunk - chunk.size());
      chunk.append(bytes.substr(0, count));
      bytes.remove_prefix(count);
      if (chunk.size() == kChunk && !flush(file, chunk)) return false;
    }
    return true;
  };
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if ((i > 0 && !put("\r\n")) || !put(lines[i])) {
      _lclose(file);  // discards the new file; the old one stays
      return false;
    }
  }
  if (!flush(file, chunk)) {
    _lclose(file);
    return false;
  }
  return CommitReplacement(file) == TRUE;
}

}  // namespace plat::notepad
