// The preview PNG encoder, read back by an independent minimal reader.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/png_writer.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

std::uint32_t be32(const Bytes& b, std::size_t at) {
  return (std::uint32_t{b.at(at)} << 24) | (std::uint32_t{b.at(at + 1)} << 16) | (std::uint32_t{b.at(at + 2)} << 8) |
         b.at(at + 3);
}

// Bitwise CRC-32, written without a table to differ from the encoder's.
std::uint32_t crc(const std::uint8_t* p, std::size_t n) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < n; ++i) {
    c ^= p[i];
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
  }
  return ~c;
}

struct Decoded {
  std::uint32_t width = 0, height = 0;
  Bytes raw;  // inflated stream: filter byte + row, per row
  std::string error;
};

Decoded decode(const Bytes& png) {
  Decoded d;
  const Bytes sig{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (png.size() < 8 || !std::equal(sig.begin(), sig.end(), png.begin())) {
    d.error = "signature";
    return d;
  }
  Bytes z;
  std::size_t at = 8;
  bool ended = false;
  while (at + 12 <= png.size()) {
    const std::uint32_t len = be32(png, at);
    const std::string type(png.begin() + static_cast<std::ptrdiff_t>(at + 4), png.begin() + static_cast<std::ptrdiff_t>(at + 8));
    if (at + 12 + len > png.size()) break;
    if (crc(&png[at + 4], len + 4) != be32(png, at + 8 + len)) {
      d.error = "crc of " + type;
      return d;
    }
    const auto body = png.begin() + static_cast<std::ptrdiff_t>(at + 8);
    if (type == "IHDR") {
      d.width = be32(png, at + 8);
      d.height = be32(png, at + 12);
      if (png[at + 16] != 8 || png[at + 17] != 6) d.error = "not 8-bit RGBA";
    } else if (type == "IDAT") {
      z.insert(z.end(), body, body + len);
    } else if (type == "IEND") {
      ended = true;
    }
    at += 12 + len;
  }
  if (!ended || at != png.size()) {
    d.error = "chunk structure";
    return d;
  }
  if (z.size() < 6 || ((z[0] << 8) | z[1]) % 31 != 0 || (z[0] & 0x0F) != 8) {
    d.error = "zlib header";
    return d;
  }
  std::size_t p = 2;
  for (;;) {
    if (p + 5 > z.size()) {
      d.error = "truncated block";
      return d;
    }
    const bool last = z[p] & 1;
    if ((z[p] >> 1) != 0) {
      d.error = "not a stored block";
      return d;
    }
    const std::uint32_t n = z[p + 1] | (z[p + 2] << 8);
    const std::uint32_t nn = z[p + 3] | (z[p + 4] << 8);
    if ((n ^ 0xFFFFu) != nn || p + 5 + n > z.size()) {
      d.error = "block length";
      return d;
    }
    d.raw.insert(d.raw.end(), z.begin() + static_cast<std::ptrdiff_t>(p + 5), z.begin() + static_cast<std::ptrdiff_t>(p + 5 + n));
    p += 5 + n;
    if (last) break;
  }
  std::uint32_t a = 1, b = 0;
  for (std::uint8_t v : d.raw) {
    a = (a + v) % 65521;
    b = (b + a) % 65521;
  }
  if (p + 4 != z.size() || be32(z, p) != ((b << 16) | a)) d.error = "adler32";
  return d;
}

TEST(PngWriter, RoundTripsPicturesOfOneAndSeveralBlocks) {
  // 3 x 2 fits one stored block; 300 x 100 (120100 bytes) needs two.
  for (auto [w, h] : {std::pair{3, 2}, {300, 100}, {1, 1}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    Bytes rgba(static_cast<std::size_t>(w) * h * 4);
    for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<std::uint8_t>(i * 7 + i / 5);
    const Decoded d = decode(trufflo::EncodePng(w, h, rgba));
    ASSERT_EQ(d.error, "");
    EXPECT_EQ(d.width, static_cast<std::uint32_t>(w));
    EXPECT_EQ(d.height, static_cast<std::uint32_t>(h));
    Bytes expect;
    for (int y = 0; y < h; ++y) {
      expect.push_back(0);
      expect.insert(expect.end(), rgba.begin() + static_cast<std::ptrdiff_t>(y) * w * 4,
                    rgba.begin() + static_cast<std::ptrdiff_t>(y + 1) * w * 4);
    }
    EXPECT_TRUE(d.raw == expect);
  }
}

}  // namespace
