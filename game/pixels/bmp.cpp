#include "game/pixels/bmp.h"

#include "game/pixels/cx_image.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>

namespace trufflo {

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::uint32_t kInfoHeaderSize = 40;
// The longest header version in use (BITMAPV5HEADER); longer ones are not
// pictures we know.
constexpr std::uint32_t kMaxInfoHeaderSize = 124;
constexpr std::int32_t kPixelsPerMetre = 3780;  // 96 dpi

std::uint16_t Le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t Le32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

BitmapPtr Fail(std::string* error, std::string text) {
  if (error != nullptr) *error = std::move(text);
  return nullptr;
}

void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

}  // namespace

BitmapPtr ReadBmp(std::span<const std::uint8_t> data, std::string* error) {
  const std::uint64_t fileSize = data.size();
  if (fileSize < kFileHeaderSize + 4) return Fail(error, "file too short for the BMP headers");
  const std::uint8_t* d = data.data();
  if (d[0] != 'B' || d[1] != 'M') return Fail(error, "not a BMP file (no BM signature)");
  // The file size field is often wrong in files from other tools, and the
  // data length is what bounds every read below, so it is not consulted.
  const std::uint32_t pixelOffset = Le32(d + 10);
  const std::uint32_t headerSize = Le32(d + kFileHeaderSize);
  if (headerSize != kCoreHeaderSize && (headerSize < kInfoHeaderSize || headerSize > kMaxInfoHeaderSize)) {
    return Fail(error, "unsupported info header size " + std::to_string(headerSize));
  }
  if (kFileHeaderSize + headerSize > fileSize) return Fail(error, "file ends inside the info header");
  const std::uint8_t* h = d + kFileHeaderSize;

  std::int64_t width = 0;
  std::int64_t height = 0;
  std::uint32_t planes = 0;
  std::uint32_t bitsPerPixel = 0;
  std::uint32_t compression = 0;
  std::uint32_t coloursUsed = 0;
  std::uint32_t paletteEntrySize = 4;
  if (headerSize == kCoreHeaderSize) {
    width = Le16(h + 4);
    height = Le16(h + 6);
    planes = Le16(h + 8);
    bitsPerPixel = Le16(h + 10);
    paletteEntrySize = 3;
  } else {
    width = static_cast<std::int32_t>(Le32(h + 4));
    height = static_cast<std::int32_t>(Le32(h + 8));
    planes = Le16(h + 12);
    bitsPerPixel = Le16(h + 14);
    compression = Le32(h + 16);
    coloursUsed = Le32(h + 32);
  }

  if (width <= 0) return Fail(error, "invalid width " + std::to_string(width));
  if (height == 0) return Fail(error, "invalid height 0");
  const bool topDown = height < 0;
  if (topDown) height = -height;  // a 64-bit value, so INT32_MIN negates safely
  if (height > std::numeric_limits<std::int32_t>::max()) return Fail(error, "invalid height");
  if (planes != 1) return Fail(error, "invalid plane count " + std::to_string(planes));
  if (bitsPerPixel != 1 && bitsPerPixel != 4 && bitsPerPixel != 8 && bitsPerPixel != 24) {
    return Fail(error, "unsupported depth of " + std::to_string(bitsPerPixel) + " bits per pixel");
  }
  if (compression != 0) return Fail(error, "compressed pictures are not supported (method " + std::to_string(compression) + ")");

  // Palette: right after the info header. A 24-bit picture may carry an
  // optional colour table, which is of no use here and is skipped unread.
  const std::uint64_t paletteStart = kFileHeaderSize + headerSize;
  std::uint64_t entries = 0;
  if (bitsPerPixel != 24) {
    const std::uint32_t maxEntries = 1u << bitsPerPixel;
    if (coloursUsed > maxEntries) {
      return Fail(error, "palette of " + std::to_string(coloursUsed) + " entries exceeds the " +
                             std::to_string(maxEntries) + " a " + std::to_string(bitsPerPixel) + "-bit picture has");
    }
    entries = coloursUsed == 0 ? maxEntries : coloursUsed;
  }
  const std::uint64_t paletteEnd = paletteStart + entries * paletteEntrySize;
  if (paletteEnd > fileSize) return Fail(error, "palette runs past the end of the file");
  if (pixelOffset < paletteEnd) {
    return Fail(error, "pixel data offset " + std::to_string(pixelOffset) + " lies inside the headers or palette");
  }

  const std::uint64_t stride = ((static_cast<std::uint64_t>(width) * bitsPerPixel + 31) / 32) * 4;
  const std::uint64_t pixelBytes = stride * static_cast<std::uint64_t>(height);
  if (pixelOffset > fileSize || pixelBytes > fileSize - pixelOffset) {
    return Fail(error, "pixel data runs past the end of the file");
  }

  BitmapPtr bitmap = Bitmap::Create(static_cast<int>(width), static_cast<int>(height), static_cast<int>(bitsPerPixel));
  if (!bitmap || bitmap->Stride() != stride) return Fail(error, "picture too large");

  if (bitsPerPixel != 24) {
    for (std::uint32_t i = 0; i < entries; ++i) {
      const std::uint8_t* e = d + paletteStart + static_cast<std::uint64_t>(i) * paletteEntrySize;
      bitmap->Palette()[i] = Bgra{e[0], e[1], e[2], 0};
    }
  }
  const std::uint8_t* src = d + pixelOffset;
  const int rows = static_cast<int>(height);
  for (int r = 0; r < rows; ++r) {
    // Stored row 0 is the bottom row; a top-down file starts with the top.
    const int storedRow = topDown ? rows - 1 - r : r;
    std::memcpy(bitmap->StoredRow(storedRow), src + static_cast<std::uint64_t>(r) * stride, stride);
  }
  if (error != nullptr) error->clear();
  return bitmap;
}

BitmapPtr ReadBmpFile(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail(error, "cannot open " + path);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return Fail(error, "cannot read " + path);
  return ReadBmp(bytes, error);
}

std::vector<std::uint8_t> EncodeBmp24(const Bitmap& bitmap) {
  if (!IsWellFormedBitmap(bitmap)) return {};
  const int width = bitmap.Width();
  const int height = bitmap.Height();
  const std::uint64_t stride64 = ((static_cast<std::uint64_t>(width) * 24 + 31) / 32) * 4;
  const std::uint64_t offset = kFileHeaderSize + kInfoHeaderSize;
  // The file's size fields are 32 bits wide.
  if (offset + stride64 * static_cast<std::uint64_t>(height) > std::numeric_limits<std::uint32_t>::max()) return {};
  const std::uint32_t stride = static_cast<std::uint32_t>(stride64);
  const std::uint32_t imageSize = stride * static_cast<std::uint32_t>(height);
  std::vector<std::uint8_t> out;
  out.reserve(offset + imageSize);
  out.push_back('B');
  out.push_back('M');
  Put32(out, static_cast<std::uint32_t>(offset) + imageSize);
  Put32(out, 0);
  Put32(out, static_cast<std::uint32_t>(offset));
  Put32(out, kInfoHeaderSize);
  Put32(out, static_cast<std::uint32_t>(width));
  Put32(out, static_cast<std::uint32_t>(height));
  Put16(out, 1);
  Put16(out, 24);
  Put32(out, 0);
  Put32(out, imageSize);
  Put32(out, kPixelsPerMetre);
  Put32(out, kPixelsPerMetre);
  Put32(out, 0);
  Put32(out, 0);
  for (int row = 0; row < height; ++row) {
    const std::size_t rowStart = out.size();
    if (bitmap.BitsPerPixel() == 24) {
      const std::uint8_t* src = bitmap.StoredRow(row);
      out.insert(out.end(), src, src + static_cast<std::size_t>(width) * 3);
    } else {
      const int y = height - 1 - row;
      for (int x = 0; x < width; ++x) {
        const Bgra c = ToBgra(bitmap.GetPixel(x, y));
        out.push_back(c.blue);
        out.push_back(c.green);
        out.push_back(c.red);
      }
    }
    out.resize(rowStart + stride, 0);
  }
  return out;
}

bool WriteBmp24File(const std::string& path, const Bitmap& bitmap, std::string* error) {
  const std::vector<std::uint8_t> bytes = EncodeBmp24(bitmap);
  if (bytes.empty()) {
    if (error != nullptr) *error = "picture cannot be stored as a BMP file";
    return false;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (out) out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (out) out.close();
  if (!out) {
    if (error != nullptr) *error = "cannot write " + path;
    return false;
  }
  if (error != nullptr) error->clear();
  return true;
}

}  // namespace trufflo
