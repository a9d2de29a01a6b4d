// Reading and saving the editor's file through the kernel's file functions.
#include "notepad/document.h"

#include <algorithm>

#include "kernel/kernel.h"

namespace plat::notepad {

namespace {

constexpr UINT kDosFileNotFound = 2;
constexpr std::size_t kChunk = 32 * 1024;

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

bool save_document(const std::string& path, std::string_view text) {
  OFSTRUCT info;
  const HFILE file = OpenReplacement(path.c_str(), &info);
  if (file == HFILE_ERROR) return false;
  while (!text.empty()) {
    const UINT count = static_cast<UINT>(std::min(text.size(), kChunk));
    if (_lwrite(file, text.data(), count) != count) {
      _lclose(file);  // discards the new file; the old one stays
      return false;
    }
    text.remove_prefix(count);
  }
  return CommitReplacement(file) == TRUE;
}

}  // namespace plat::notepad
