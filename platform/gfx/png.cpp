// PNG output of a surface: 8-bit RGB, unfiltered rows in one zlib stream.
#include <zlib.h>

#include <cstdio>
#include <memory>

#include "gfx/gfx.h"

namespace plat::gfx {

namespace {

// Encodes a surface as a PNG wholly in memory and then writes it in one go. The pixels become raw
// rows, the rows one compressed block, and put_chunk wraps each part with its length and checksum.
// Numbers go out high byte first, so 300 becomes 00 00 01 2C.
void put_u32(std::vector<unsigned char>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<unsigned char>(v >> shift));
}

void put_chunk(std::vector<unsigned char>& out, const char type[4],
               const std::vector<unsigned char>& data) {
  put_u32(out, static_cast<std::uint32_t>(data.size()));
  // The checksum covers the type and the data but not the length, so it starts from this position.
  const std::size_t type_at = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  const uLong crc = crc32(0L, out.data() + type_at, static_cast<uInt>(4 + data.size()));
  put_u32(out, static_cast<std::uint32_t>(crc));
}

}  // namespace

bool write_png(const Surface& s, const std::string& host_path) {
  if (s.width <= 0 || s.height <= 0) return false;
  std::vector<unsigned char> raw;
  // Each row is one filter byte plus three bytes a pixel: 100 x 50 pixels take 50 * 301 = 15050
  // bytes.
  raw.reserve(static_cast<std::size_t>(s.height) * (1 + 3 * static_cast<std::size_t>(s.width)));
  for (int y = 0; y < s.height; ++y) {
    raw.push_back(0);  // filter: none
    for (int x = 0; x < s.width; ++x) {
      const Pixel p = s.at(x, y);
      raw.push_back(static_cast<unsigned char>(p >> 16));
      raw.push_back(static_cast<unsigned char>(p >> 8));
      raw.push_back(static_cast<unsigned char>(p));
    }
  }
  // In and out value: compress2 reads it as the room available and replaces it with the size used,
  // to which the buffer is then cut.
  uLongf packed_size = compressBound(static_cast<uLong>(raw.size()));
  std::vector<unsigned char> packed(packed_size);
  if (compress2(packed.data(), &packed_size, raw.data(), static_cast<uLong>(raw.size()), 6) !=
      Z_OK) {
    return false;
  }
  packed.resize(packed_size);

  std::vector<unsigned char> header;
  put_u32(header, static_cast<std::uint32_t>(s.width));
  put_u32(header, static_cast<std::uint32_t>(s.height));
  header.insert(header.end(), {8, 2, 0, 0, 0});  // depth 8, RGB, deflate, no filter, no interlace

  std::vector<unsigned char> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  put_chunk(file, "IHDR", header);
  put_chunk(file, "IDAT", packed);
  put_chunk(file, "IEND", {});

  // Opened only after compression has succeeded, so an earlier failure leaves an existing file
  // alone. The holder closes the file on every return path.
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::fopen(host_path.c_str(), "wb"),
                                                            &std::fclose);
  if (!out) return false;
  const bool written = std::fwrite(file.data(), 1, file.size(), out.get()) == file.size();
  // Flushing here brings out a failed write of buffered data, since the result of the closing
  // fclose is lost.
  return written && std::fflush(out.get()) == 0;
}

}  // namespace plat::gfx
