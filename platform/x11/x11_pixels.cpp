#include "platform/x11/x11_pixels.h"

#include <bit>
#include <cstring>

namespace trufflo::x11 {

namespace {

/// One colour channel of a true-colour pixel value.
struct Channel {
  int shift = 0;
  int bits = 0;
};

Channel ChannelOf(unsigned long mask) {
  if (mask == 0) return {};
  const int shift = std::countr_zero(mask);
  return Channel{shift, std::popcount(mask >> shift)};
}

/// A channel value of `bits` bits as 8 bits: the top 8 of a wider one, the
/// bits repeated for a narrower one.
std::uint8_t Widen(unsigned long v, int bits) {
  if (bits <= 0) return 0;
  if (bits >= 8) return static_cast<std::uint8_t>(v >> (bits - 8));
  unsigned long out = 0;
  int filled = 0;
  while (filled < 8) {
    out = (out << bits) | v;
    filled += bits;
  }
  return static_cast<std::uint8_t>(out >> (filled - 8));
}

unsigned long ReadPixel(const std::uint8_t* p, int bytes, bool msbFirst) {
  unsigned long v = 0;
  if (msbFirst) {
    for (int i = 0; i < bytes; ++i) v = (v << 8) | p[i];
  } else {
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
  }
  return v;
}

/// Where an 8-bit, byte-aligned channel lies in a pixel's bytes; -1 otherwise.
int ByteIndex(unsigned long mask, int bytes, bool msbFirst) {
  const Channel c = ChannelOf(mask);
  if (c.bits != 8 || c.shift % 8 != 0 || c.shift / 8 >= bytes) return -1;
  const int lsbIndex = c.shift / 8;
  return msbFirst ? bytes - 1 - lsbIndex : lsbIndex;
}

/// The common layout of 24-bit screens: blue, green, red, unused, in memory.
/// Four pixels at a time as three 32-bit words (on little-endian hosts).
void ConvertBgrx(const std::uint8_t* src, int width, std::uint8_t* dst) {
  int i = 0;
  if constexpr (std::endian::native == std::endian::little) {
    for (; i + 4 <= width; i += 4) {
      std::uint32_t p[4];
      std::memcpy(p, src + 4 * i, sizeof p);
      const std::uint32_t out[3] = {(p[0] & 0xFFFFFFu) | (p[1] << 24), ((p[1] >> 8) & 0xFFFFu) | (p[2] << 16),
                                    ((p[2] >> 16) & 0xFFu) | (p[3] << 8)};
      std::memcpy(dst + 3 * i, out, sizeof out);
    }
  }
  for (; i < width; ++i) {
    dst[3 * i] = src[4 * i];
    dst[3 * i + 1] = src[4 * i + 1];
    dst[3 * i + 2] = src[4 * i + 2];
  }
}

}  // namespace

void ConvertRow(const std::uint8_t* src, int width, const PixelLayout& layout, std::uint8_t* dst) {
  const int bytes = layout.bitsPerPixel / 8;
  if (layout.bitsPerPixel % 8 != 0 || bytes < 1 || bytes > 4) {
    std::memset(dst, 0, static_cast<std::size_t>(width) * 3);  // a layout we do not read: black
    return;
  }
  if (layout.palette != nullptr && layout.redMask == 0 && layout.greenMask == 0 && layout.blueMask == 0) {
    for (int i = 0; i < width; ++i) {
      const Bgra c = (*layout.palette)[ReadPixel(src + i * bytes, bytes, layout.msbFirst) & 0xFF];
      dst[3 * i] = c.blue;
      dst[3 * i + 1] = c.green;
      dst[3 * i + 2] = c.red;
    }
    return;
  }
  const int b = ByteIndex(layout.blueMask, bytes, layout.msbFirst);
  const int g = ByteIndex(layout.greenMask, bytes, layout.msbFirst);
  const int r = ByteIndex(layout.redMask, bytes, layout.msbFirst);
  if (b >= 0 && g >= 0 && r >= 0) {
    if (bytes == 4 && b == 0 && g == 1 && r == 2) {
      ConvertBgrx(src, width, dst);
      return;
    }
    for (int i = 0; i < width; ++i) {
      const std::uint8_t* p = src + i * bytes;
      dst[3 * i] = p[b];
      dst[3 * i + 1] = p[g];
      dst[3 * i + 2] = p[r];
    }
    return;
  }
  const Channel rc = ChannelOf(layout.redMask);
  const Channel gc = ChannelOf(layout.greenMask);
  const Channel bc = ChannelOf(layout.blueMask);
  const auto part = [](unsigned long v, const Channel& c) {
    return Widen((v >> c.shift) & ((1UL << c.bits) - 1), c.bits);
  };
  for (int i = 0; i < width; ++i) {
    const unsigned long v = ReadPixel(src + i * bytes, bytes, layout.msbFirst);
    dst[3 * i] = part(v, bc);
    dst[3 * i + 1] = part(v, gc);
    dst[3 * i + 2] = part(v, rc);
  }
}

void CopyImage(const std::uint8_t* data, int width, int height, int bytesPerLine, const PixelLayout& layout,
               Bitmap& out, int outX, int outY) {
  for (int y = 0; y < height; ++y)
    ConvertRow(data + static_cast<std::size_t>(y) * static_cast<std::size_t>(bytesPerLine), width, layout,
               out.TopRow(outY + y) + 3 * outX);
}

}  // namespace trufflo::x11
