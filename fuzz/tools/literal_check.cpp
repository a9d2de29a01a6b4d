// Checks that two builds of the same sources hold the same non-ASCII string
// bytes: for each pair of ELF object files (GCC with -fexec-charset=CP932,
// and the build from cp932_literals), the NUL-separated pieces of their
// data sections that contain a byte above 0x7F must be the same set
// (constant pools apart).
//   literal_check GCC.o OTHER.o [GCC.o OTHER.o ...]
#include <elf.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace {

bool has_high_byte(const std::string& text) {
  for (unsigned char c : text)
    if (c >= 0x80) return true;
  return false;
}

// The pieces with a high byte in the object's .rodata* and .data* sections,
// or false when the file is not a 64-bit ELF object.
bool high_pieces(const std::string& path, std::set<std::string>& pieces, int& sections) {
  std::ifstream in(path, std::ios::binary);
  const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (file.size() < sizeof(Elf64_Ehdr) || std::memcmp(file.data(), ELFMAG, SELFMAG) != 0 ||
      file[EI_CLASS] != ELFCLASS64)
    return false;
  Elf64_Ehdr header;
  std::memcpy(&header, file.data(), sizeof header);
  const auto section = [&](std::size_t k) {
    Elf64_Shdr s{};
    const std::size_t at = header.e_shoff + k * sizeof(Elf64_Shdr);
    if (at + sizeof s <= file.size()) std::memcpy(&s, file.data() + at, sizeof s);
    return s;
  };
  const Elf64_Shdr names = section(header.e_shstrndx);
  for (std::size_t k = 0; k < header.e_shnum; ++k) {
    const Elf64_Shdr s = section(k);
    if (s.sh_type != SHT_PROGBITS || names.sh_offset + s.sh_name >= file.size()) continue;
    const std::string name = file.c_str() + names.sh_offset + s.sh_name;
    if (name.rfind(".rodata", 0) != 0 && name.rfind(".data", 0) != 0) continue;
    // Pools of fixed-size constants (vector masks, floating point) hold no
    // strings, and each compiler lays them out its own way.
    if (name.rfind(".rodata.cst", 0) == 0) continue;
    if (s.sh_offset + s.sh_size > file.size()) return false;
    ++sections;
    std::string piece;
    for (std::size_t b = 0; b < s.sh_size; ++b) {
      const char c = file[s.sh_offset + b];
      if (c != '\0') {
        piece += c;
        continue;
      }
      if (has_high_byte(piece)) pieces.insert(piece);
      piece.clear();
    }
    if (has_high_byte(piece)) pieces.insert(piece);
  }
  return true;
}

std::string shown(const std::string& piece) {
  std::string out;
  for (unsigned char c : piece) {
    char hex[8];
    std::snprintf(hex, sizeof hex, c >= 0x20 && c < 0x7F ? "%c" : "\\x%02X", c);
    out += hex;
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc % 2 != 1) {
    std::fprintf(stderr, "usage: literal_check GCC.o OTHER.o [...]\n");
    return 2;
  }
  int failures = 0;
  std::size_t compared = 0;
  for (int a = 1; a + 1 < argc; a += 2) {
    std::set<std::string> expected, actual;
    int sections = 0;
    if (!high_pieces(argv[a], expected, sections) || !high_pieces(argv[a + 1], actual, sections)) {
      std::fprintf(stderr, "%s or %s: not an ELF object\n", argv[a], argv[a + 1]);
      return 2;
    }
    for (const std::string& piece : expected) {
      if (!actual.count(piece)) {
        std::fprintf(stderr, "%s: only in the GCC build: %s\n", argv[a + 1], shown(piece).c_str());
        ++failures;
      }
    }
    for (const std::string& piece : actual) {
      if (!expected.count(piece)) {
        std::fprintf(stderr, "%s: only in this build: %s\n", argv[a + 1], shown(piece).c_str());
        ++failures;
      }
    }
    compared += expected.size();
  }
  std::printf("%zu non-ASCII strings compared, %d differences\n", compared, failures);
  return failures == 0 && compared > 0 ? 0 : 1;
}
