// The editor's file: read whole and saved whole, byte for byte, so that
// Shift-JIS, CR LF and any byte that is not valid Shift-JIS come back as
// they were. A save replaces the file all or nothing.
#pragma once

#include <string>
#include <string_view>

namespace plat::notepad {

// The most the editor opens; larger files are refused, never cut.
inline constexpr std::size_t kMaxDocumentBytes = 8 * 1024 * 1024;

enum class LoadResult { kLoaded, kMissing, kFailed, kTooLarge };

// Paths are CP932. A missing file is an empty new document.
LoadResult load_document(const std::string& path, std::string& text);
// False when any part failed; the file then holds what it held before.
bool save_document(const std::string& path, std::string_view text);

}  // namespace plat::notepad
