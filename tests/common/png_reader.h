#pragma once
// A minimal PNG reader for the files our PNG writer makes (8-bit RGBA, a
// zlib stream of stored blocks), written independently of it: checks the
// signature, every chunk's CRC, the zlib header, block lengths and the
// Adler-32 sum, and lists the chunks it met.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace trufflo::testpng {

using Bytes = std::vector<std::uint8_t>;

inline std::uint32_t Be32(const Bytes& b, std::size_t at) {
  return (std::uint32_t{b.at(at)} << 24) | (std::uint32_t{b.at(at + 1)} << 16) | (std::uint32_t{b.at(at + 2)} << 8) |
         b.at(at + 3);
}

/// Bitwise CRC-32, written without a table to differ from the encoder's.
inline std::uint32_t Crc(const std::uint8_t* p, std::size_t n) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < n; ++i) {
    c ^= p[i];
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
  }
  return ~c;
}

struct Decoded {
  std::uint32_t width = 0, height = 0;
  Bytes raw;                        ///< inflated stream: filter byte + row, per row
  std::vector<std::string> chunks;  ///< chunk types in file order
  std::string error;                ///< empty when the file was read whole
};

inline Decoded Decode(const Bytes& png) {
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
    const std::uint32_t len = Be32(png, at);
    const std::string type(png.begin() + static_cast<std::ptrdiff_t>(at + 4), png.begin() + static_cast<std::ptrdiff_t>(at + 8));
    if (at + 12 + len > png.size()) break;
    if (Crc(&png[at + 4], len + 4) != Be32(png, at + 8 + len)) {
      d.error = "crc of " + type;
      return d;
    }
    d.chunks.push_back(type);
    const auto body = png.begin() + static_cast<std::ptrdiff_t>(at + 8);
    if (type == "IHDR") {
      d.width = Be32(png, at + 8);
      d.height = Be32(png, at + 12);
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
  if (p + 4 != z.size() || Be32(z, p) != ((b << 16) | a)) d.error = "adler32";
  return d;
}

/// The RGBA pixels, rows top-down, of a decoded picture whose rows all use
/// filter type 0 (as the writer's do); empty when the rows are not that.
inline Bytes UnfilteredRgba(const Decoded& d) {
  const std::size_t row = std::size_t{d.width} * 4;
  if (d.raw.size() != (row + 1) * d.height) return {};
  Bytes rgba;
  rgba.reserve(row * d.height);
  for (std::size_t y = 0; y < d.height; ++y) {
    const auto start = d.raw.begin() + static_cast<std::ptrdiff_t>(y * (row + 1));
    if (*start != 0) return {};
    rgba.insert(rgba.end(), start + 1, start + 1 + static_cast<std::ptrdiff_t>(row));
  }
  return rgba;
}

}  // namespace trufflo::testpng
