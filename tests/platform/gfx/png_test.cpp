// PNG output read back by decoding it with zlib: chunk layout and CRCs,
// size, colour type and pixels.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "gfx/gfx.h"

namespace {

// Assembles four bytes with the most significant first, the order PNG uses for lengths, CRCs and
// image sizes; 00 00 01 02 gives 258. Each shifted byte is widened to unsigned first, so a top
// byte of 0x80 or more does not reach a sign bit.
std::uint32_t be32(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         p[3];
}

struct Png {
  std::uint32_t width = 0, height = 0;
  int depth = 0, colour_type = 0;
  std::vector<unsigned char> raw;  // filter byte + RGB per row
};

// Checks the container while walking it, then inflates the pixel rows. The EXPECTs only record
// failures, so decoding runs on after a mismatch and a Png is returned either way.
Png decode(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<unsigned char> file((std::istreambuf_iterator<char>(in)), {});
  Png png;
  const unsigned char signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  EXPECT_GE(file.size(), 8u);
  EXPECT_TRUE(std::equal(signature, signature + 8, file.begin()));
  std::vector<unsigned char> idat;
  std::vector<std::string> order;
  // A chunk takes 12 bytes besides its data: length, type and CRC of 4 each. An empty IEND is
  // exactly 12, so the bound still admits it as the last chunk.
  for (std::size_t at = 8; at + 12 <= file.size();) {
    const std::uint32_t length = be32(&file[at]);
    const std::string type(file.begin() + at + 4, file.begin() + at + 8);
    const unsigned char* data = &file[at + 8];
    // The CRC covers the type and the data but not the length field, hence the start at +4 and the
    // count of 4 + length.
    EXPECT_EQ(crc32(0, &file[at + 4], 4 + length), be32(data + length)) << type;
    order.push_back(type);
    if (type == "IHDR") {
      png.width = be32(data);
      png.height = be32(data + 4);
      png.depth = data[8];
      png.colour_type = data[9];
    } else if (type == "IDAT") {
      // The IDAT chunks together form one zlib stream that may be split anywhere, so they are
      // joined before inflating.
      idat.insert(idat.end(), data, data + length);
    }
    at += 12 + length;
  }
  EXPECT_EQ(order.front(), "IHDR");
  EXPECT_EQ(order.back(), "IEND");
  // Each row is one filter byte and three bytes per pixel: 5 by 3 pixels give 3 * 16 = 48.
  uLongf size = png.height * (1 + 3 * png.width);
  png.raw.resize(size);
  EXPECT_EQ(uncompress(png.raw.data(), &size, idat.data(), idat.size()), Z_OK);
  // uncompress stores the number of bytes it produced in size, so a stream that is too short shows
  // up here.
  EXPECT_EQ(size, png.raw.size());
  return png;
}

TEST(WritePng, ReadsBackWithSizeAndPixels) {
  plat::gfx::Surface s;
  s.resize(5, 3, 0x123456);
  s.pixels[0] = 0xFF0000;
  s.pixels[4] = 0x00FF00;
  s.pixels[2 * 5 + 3] = 0x0000FF;
  const std::string path =
      (std::filesystem::temp_directory_path() / "velna_gfx_png_test_画.png").string();
  ASSERT_TRUE(plat::gfx::write_png(s, path));
  const Png png = decode(path);
  std::filesystem::remove(path);
  EXPECT_EQ(png.width, 5u);
  EXPECT_EQ(png.height, 3u);
  EXPECT_EQ(png.depth, 8);
  EXPECT_EQ(png.colour_type, 2);
  auto pixel = [&](int x, int y) {
    // A row is 1 + 15 bytes long, so pixel (3, 2) starts at 2 * 16 + 1 + 9 = 42. No filter is
    // undone, which makes the comparisons valid only for rows stored with filter 0.
    const unsigned char* p = &png.raw[y * (1 + 15) + 1 + 3 * x];
    return (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
  };
  EXPECT_EQ(png.raw[0], 0);  // filter none
  EXPECT_EQ(pixel(0, 0), 0xFF0000u);
  EXPECT_EQ(pixel(4, 0), 0x00FF00u);
  EXPECT_EQ(pixel(3, 2), 0x0000FFu);
  EXPECT_EQ(pixel(1, 1), 0x123456u);
}

TEST(WritePng, RefusesAnEmptySurfaceOrAnUnwritablePath) {
  plat::gfx::Surface s;
  EXPECT_FALSE(plat::gfx::write_png(s, "/tmp/velna_empty.png"));
  s.resize(2, 2, 0);
  EXPECT_FALSE(plat::gfx::write_png(s, "/nonexistent-dir/x.png"));
}

}  // namespace
