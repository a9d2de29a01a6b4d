// The editor's file: read whole and saved whole, byte for byte, so that
// Shift-JIS, CR LF and any byte that is not valid Shift-JIS come back as
// they were. A save replaces the file all or nothing.
#pragma once

#include <span>
#include <string>

namespace plat::notepad {

// The most the editor opens; larger files are refused, never cut.
inline constexpr std::size_t kMaxDocumentBytes = 8 * 1024 * 1024;

enum class LoadResult { kLoaded, kMissing, kFailed, kTooLarge };

// Paths are CP932. A missing file is an empty new document.
LoadResult load_document(const std::string& path, std::string& text);
// Writes the lines with CR LF between them (the edit's own lines, so that
// no joined copy of the text is made), in place of the file's name: a
// symbolic link there is replaced, never written through, and a read-only
// file is refused. False when any part failed (GetLastError tells why);
// the file then holds what it held before.
bool save_document(const std::string& path, std::span<const std::string> lines);

}  // namespace plat::notepad
