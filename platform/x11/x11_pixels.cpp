#include "platform/x11/x11_pixels.h"

#include <bit>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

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

/// 32-bit pixels with 8-bit channels at byte positions b, g, r (the layout
/// of every 24-bit screen): blue, green, red copied, the pad byte dropped.
void ShuffleScalar(const std::uint8_t* src, int width, int b, int g, int r, std::uint8_t* dst) {
  for (int i = 0; i < width; ++i) {
    const std::uint8_t* p = src + 4 * i;
    dst[3 * i] = p[b];
    dst[3 * i + 1] = p[g];
    dst[3 * i + 2] = p[r];
  }
}

#if defined(__x86_64__) || defined(__i386__)
// The same with one byte shuffle per 4 (SSSE3) or 8 (AVX2) pixels: a
// capture converts a million pixels, and the scalar copy costs more than
// the server's read itself. Each store writes 4 (8) bytes beyond the pixels
// it converts; the loops stop early enough to keep those inside the row,
// and the scalar copy does the rest.

/// The byte order of one 16-byte shuffle: 4 pixels' blue, green and red
/// into 12 bytes; the last 4 bytes cleared.
void ShuffleOrder(std::int8_t order[16], int b, int g, int r) {
  for (int k = 0; k < 4; ++k) {
    order[3 * k] = static_cast<std::int8_t>(4 * k + b);
    order[3 * k + 1] = static_cast<std::int8_t>(4 * k + g);
    order[3 * k + 2] = static_cast<std::int8_t>(4 * k + r);
  }
  for (int k = 12; k < 16; ++k) order[k] = -1;
}

__attribute__((target("ssse3"))) void ShuffleSsse3(const std::uint8_t* src, int width, int b, int g, int r,
                                                   std::uint8_t* dst) {
  alignas(16) std::int8_t order[16];
  ShuffleOrder(order, b, g, r);
  const __m128i shuffle = _mm_load_si128(reinterpret_cast<const __m128i*>(order));
  int i = 0;
  for (; i + 5 <= width; i += 4) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 4 * i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 3 * i), _mm_shuffle_epi8(v, shuffle));
  }
  ShuffleScalar(src + 4 * i, width - i, b, g, r, dst + 3 * i);
}

__attribute__((target("avx2"))) void ShuffleAvx2(const std::uint8_t* src, int width, int b, int g, int r,
                                                 std::uint8_t* dst) {
  alignas(32) std::int8_t order[32];  // the same in both 128-bit lanes
  ShuffleOrder(order, b, g, r);
  ShuffleOrder(order + 16, b, g, r);
  const __m256i shuffle = _mm256_load_si256(reinterpret_cast<const __m256i*>(order));
  // Each 128-bit lane holds 12 useful bytes; bring them together.
  const __m256i together = _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 3, 7);
  int i = 0;
  for (; i + 11 <= width; i += 8) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + 4 * i));
    const __m256i packed = _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(v, shuffle), together);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + 3 * i), packed);
  }
  ShuffleSsse3(src + 4 * i, width - i, b, g, r, dst + 3 * i);
}
#endif

using Shuffle = void (*)(const std::uint8_t*, int, int, int, int, std::uint8_t*);

/// The fastest shuffle this processor runs, chosen once.
Shuffle PixelShuffle() {
  static const Shuffle chosen = [] {
#if defined(__x86_64__) || defined(__i386__)
    if (__builtin_cpu_supports("avx2")) return &ShuffleAvx2;
    if (__builtin_cpu_supports("ssse3")) return &ShuffleSsse3;
#endif
    return &ShuffleScalar;
  }();
  return chosen;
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
    if (bytes == 4) {
      PixelShuffle()(src, width, b, g, r, dst);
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
