#include "tools/art/file_formats.h"

#include <stdexcept>

namespace trufflo::art {
namespace {

void put16(Bytes& b, std::uint32_t v) {
  b.push_back(static_cast<std::uint8_t>(v & 0xFF));
  b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

void put32(Bytes& b, std::uint32_t v) {
  put16(b, v & 0xFFFF);
  put16(b, v >> 16);
}

void putTag(Bytes& b, const char* tag) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(tag[i]));
}

// BITMAPINFOHEADER: 40 bytes, uncompressed, no palette.
void putInfoHeader(Bytes& b, int width, int height, int bits, std::uint32_t imageSize) {
  put32(b, 40);
  put32(b, static_cast<std::uint32_t>(width));
  put32(b, static_cast<std::uint32_t>(height));
  put16(b, 1);
  put16(b, static_cast<std::uint32_t>(bits));
  put32(b, 0);  // BI_RGB
  put32(b, imageSize);
  put32(b, 2835);  // 72 dpi
  put32(b, 2835);
  put32(b, 0);
  put32(b, 0);
}

}  // namespace

Bytes encodeBmp24(const Image& img) {
  const std::uint32_t stride = (static_cast<std::uint32_t>(img.width) * 3 + 3) & ~3u;
  const std::uint32_t imageSize = stride * static_cast<std::uint32_t>(img.height);
  Bytes b;
  b.reserve(54 + imageSize);
  b.push_back('B');
  b.push_back('M');
  put32(b, 54 + imageSize);
  put32(b, 0);
  put32(b, 54);
  putInfoHeader(b, img.width, img.height, 24, imageSize);
  for (int y = img.height - 1; y >= 0; --y) {
    std::uint32_t n = 0;
    for (int x = 0; x < img.width; ++x, n += 3) {
      const std::uint8_t* p = img.px(x, y);
      b.push_back(p[2]);
      b.push_back(p[1]);
      b.push_back(p[0]);
    }
    for (; n < stride; ++n) b.push_back(0);
  }
  return b;
}

Bytes encodeIco(const std::vector<Image>& sizes) {
  std::vector<Bytes> entries;
  for (const Image& img : sizes) {
    if (img.width != img.height || img.width < 1 || img.width > 256)
      throw std::invalid_argument("icon images must be square, 1..256 pixels");
    const int n = img.width;
    const std::uint32_t maskStride = ((static_cast<std::uint32_t>(n) + 31) / 32) * 4;
    const std::uint32_t xorSize = static_cast<std::uint32_t>(n * n * 4);
    const std::uint32_t andSize = maskStride * static_cast<std::uint32_t>(n);
    Bytes e;
    // The header's height counts the colour image and the mask together.
    putInfoHeader(e, n, 2 * n, 32, xorSize + andSize);
    for (int y = n - 1; y >= 0; --y) {
      for (int x = 0; x < n; ++x) {
        const std::uint8_t* p = img.px(x, y);
        e.push_back(p[2]);
        e.push_back(p[1]);
        e.push_back(p[0]);
        e.push_back(p[3]);
      }
    }
    for (int y = n - 1; y >= 0; --y) {
      Bytes row(maskStride, 0);
      for (int x = 0; x < n; ++x)
        if (img.px(x, y)[3] < 128) row[static_cast<std::size_t>(x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
      e.insert(e.end(), row.begin(), row.end());
    }
    entries.push_back(std::move(e));
  }
  Bytes b;
  put16(b, 0);
  put16(b, 1);  // icon
  put16(b, static_cast<std::uint32_t>(entries.size()));
  std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const int n = sizes[i].width;
    b.push_back(static_cast<std::uint8_t>(n == 256 ? 0 : n));
    b.push_back(static_cast<std::uint8_t>(n == 256 ? 0 : n));
    b.push_back(0);  // no palette
    b.push_back(0);
    put16(b, 1);   // planes
    put16(b, 32);  // bits per pixel
    put32(b, static_cast<std::uint32_t>(entries[i].size()));
    put32(b, offset);
    offset += static_cast<std::uint32_t>(entries[i].size());
  }
  for (const Bytes& e : entries) b.insert(b.end(), e.begin(), e.end());
  return b;
}

Bytes encodeWav16(const std::vector<std::int16_t>& samples, std::uint32_t sampleRate) {
  const std::uint32_t dataSize = static_cast<std::uint32_t>(samples.size() * 2);
  Bytes b;
  b.reserve(44 + dataSize);
  putTag(b, "RIFF");
  put32(b, 36 + dataSize);
  putTag(b, "WAVE");
  putTag(b, "fmt ");
  put32(b, 16);
  put16(b, 1);  // PCM
  put16(b, 1);  // mono
  put32(b, sampleRate);
  put32(b, sampleRate * 2);  // bytes per second
  put16(b, 2);               // block align
  put16(b, 16);              // bits per sample
  putTag(b, "data");
  put32(b, dataSize);
  for (std::int16_t s : samples) put16(b, static_cast<std::uint16_t>(s));
  return b;
}

}  // namespace trufflo::art
