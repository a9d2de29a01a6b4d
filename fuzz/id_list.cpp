// Fuzz target of the address list "id.lst": every entry read in turn. Each
// entry is a line of the file (at most 255 bytes, never half a character,
// a NUL byte kept as DEL so that no ID is cut short), and the reading moves
// forward until it ends.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "compose/mail_dialog.h"
#include "fuzz/fuzz_support.h"
#include "state/bounded_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view list(reinterpret_cast<const char*>(data), size);
  velna::fuzz::FreshPlatform(false);
  const std::string path = velna::fuzz::WriteScratch("id.lst", list);
  OFSTRUCT info;
  const HFILE file = OpenFile(path.c_str(), &info, OF_READ);
  if (file == HFILE_ERROR) std::abort();
  std::int32_t position = 0;
  std::string shown(list);
  for (char& c : shown) c = c == '\0' ? '\x7f' : c;
  char entry[256];
  for (std::size_t entries = 0; velna::NextAddressEntry(file, position, entry); ++entries) {
    const std::string_view text(entry, std::strlen(entry));
    if (entries > size || text.empty() || velna::CompleteLength(text) != text.size()) {
      std::fprintf(stderr, "entry %zu is not a whole line\n", entries);
      std::abort();
    }
    velna::fuzz::RequireRead(text, shown, "the address list");
  }
  _lclose(file);
  return 0;
}
