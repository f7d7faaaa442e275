#include "game/pixels/cx_image.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

namespace trufflo {

namespace {

constexpr char kZeroSizeText[] = "CxImage::Create : width and height must be greater than zero";
constexpr char kNoMemoryText[] = "CxImage::Create can't allocate memory";
constexpr char kGetBitsText[] = "GetDIBits failed";
constexpr char kNoBitmapText[] = "CxImage::LoadFromBitmap : no bitmap";

// Pixels per metre at 96 dots per inch: floor(96 * 10000 / 254 + 0.5).
const std::int32_t kDefaultResolution = static_cast<std::int32_t>(std::floor(96 * 10000.0 / 254 + 0.5));

// Largest block we agree to allocate: the pixel data must stay addressable
// by a signed 32-bit image size, as the header stores it.
constexpr std::uint64_t kMaxImageBytes = static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());

int PaletteEntriesFor(int bitsPerPixel) {
  switch (bitsPerPixel) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    default: return 0;
  }
}

int NormaliseDepth(int bitsPerPixel) {
  if (bitsPerPixel <= 1) return 1;
  if (bitsPerPixel <= 4) return 4;
  if (bitsPerPixel <= 8) return 8;
  return 24;
}

}  // namespace

bool IsWellFormedBitmap(const Bitmap& b) {
  const int bpp = b.BitsPerPixel();
  if (b.Width() < 1 || b.Height() < 1) return false;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24) return false;
  const std::uint64_t stride = ((static_cast<std::uint64_t>(b.Width()) * bpp + 31) / 32) * 4;
  if (b.Stride() != stride) return false;
  if (b.Bits().size() < stride * static_cast<std::uint64_t>(b.Height())) return false;
  return b.PaletteSize() >= PaletteEntriesFor(bpp);
}

CxImage::CxImage() { ResetHeader(); }

CxImage::~CxImage() { FreeStorage(); }

CxImage::CxImage(CxImage&& other) noexcept { *this = std::move(other); }

CxImage& CxImage::operator=(CxImage&& other) noexcept {
  if (this == &other) return *this;
  storage_ = std::move(other.storage_);
  header_ = other.header_;
  rowStride_ = other.rowStride_;
  pixels_ = other.pixels_;
  std::memcpy(lastError_, other.lastError_, sizeof lastError_);
  backgroundIndex_ = other.backgroundIndex_;
  backgroundColour_ = other.backgroundColour_;
  dpiX_ = other.dpiX_;
  dpiY_ = other.dpiY_;
  nearest_ = other.nearest_;
  other.FreeStorage();
  return *this;
}

void CxImage::ResetHeader() {
  const std::int32_t xRes = header_.xPixelsPerMetre != 0 ? header_.xPixelsPerMetre : kDefaultResolution;
  const std::int32_t yRes = header_.yPixelsPerMetre != 0 ? header_.yPixelsPerMetre : kDefaultResolution;
  header_ = DibInfoHeader{};
  header_.xPixelsPerMetre = xRes;
  header_.yPixelsPerMetre = yRes;
  rowStride_ = 0;
}

bool CxImage::FreeStorage() {
  storage_.reset();
  pixels_ = nullptr;
  nearest_.valid = false;
  // An empty image reports no size, so that nobody walks rows of a block
  // that is gone.
  ResetHeader();
  return true;
}

void CxImage::SetError(const char* text) {
  std::strncpy(lastError_, text, sizeof lastError_ - 1);
  lastError_[sizeof lastError_ - 1] = '\0';
}

std::size_t CxImage::StorageSize() const {
  if (!storage_) return 0;
  return sizeof(DibInfoHeader) + 4u * header_.coloursUsed + header_.imageSize;
}

std::uint8_t* CxImage::Create(int width, int height, int bitsPerPixel) {
  FreeStorage();
  if (width <= 0 || height <= 0) {
    SetError(kZeroSizeText);
    return nullptr;
  }
  const int depth = NormaliseDepth(bitsPerPixel);
  const std::uint64_t stride = ((static_cast<std::uint64_t>(width) * depth + 31) / 32) * 4;
  const std::uint64_t imageSize = stride * static_cast<std::uint64_t>(height);
  if (imageSize > kMaxImageBytes) {
    SetError(kNoMemoryText);
    return nullptr;
  }
  const int entries = PaletteEntriesFor(depth);
  const std::size_t blockSize = sizeof(DibInfoHeader) + 4u * static_cast<std::size_t>(entries) +
                                static_cast<std::size_t>(imageSize);
  std::unique_ptr<std::uint8_t[]> block(new (std::nothrow) std::uint8_t[blockSize]);
  if (!block) {
    SetError(kNoMemoryText);
    return nullptr;
  }

  header_.size = sizeof(DibInfoHeader);
  header_.width = width;
  header_.height = height;
  header_.planes = 1;
  header_.bitsPerPixel = static_cast<std::uint16_t>(depth);
  header_.compression = 0;
  header_.imageSize = static_cast<std::uint32_t>(imageSize);
  header_.coloursUsed = static_cast<std::uint32_t>(entries);
  header_.coloursImportant = 0;
  rowStride_ = static_cast<std::uint32_t>(stride);

  storage_ = std::move(block);
  std::memcpy(storage_.get(), &header_, sizeof header_);
  std::memset(storage_.get() + sizeof header_, 0, 4u * static_cast<std::size_t>(entries));
  pixels_ = storage_.get() + sizeof header_ + 4u * static_cast<std::size_t>(entries);
  return storage_.get();
}

bool CxImage::LoadFromBitmap(const Bitmap* bitmap, const std::vector<Bgra>* palette) {
  FreeStorage();
  if (bitmap == nullptr) {
    SetError(kNoBitmapText);
    return false;
  }
  if (!IsWellFormedBitmap(*bitmap)) {
    SetError(kGetBitsText);
    return false;
  }
  if (Create(bitmap->Width(), bitmap->Height(), bitmap->BitsPerPixel()) == nullptr) return false;
  std::memcpy(pixels_, bitmap->Bits().data(), header_.imageSize);
  const int entries = PaletteSize();
  for (int i = 0; i < entries; ++i) WritePalette(i, bitmap->Palette()[static_cast<std::size_t>(i)]);
  if (palette != nullptr) {
    const int given = static_cast<int>(std::min<std::size_t>(palette->size(), static_cast<std::size_t>(entries)));
    for (int i = 0; i < given; ++i) WritePalette(i, (*palette)[static_cast<std::size_t>(i)]);
  }
  return true;
}

// Palette entries live as bytes inside the block; they are copied in and
// out rather than addressed as objects.
Bgra CxImage::ReadPalette(int index) const {
  Bgra c;
  std::memcpy(&c, storage_.get() + sizeof(DibInfoHeader) + 4u * static_cast<std::size_t>(index), sizeof c);
  return c;
}

void CxImage::WritePalette(int index, Bgra colour) {
  std::memcpy(storage_.get() + sizeof(DibInfoHeader) + 4u * static_cast<std::size_t>(index), &colour, sizeof colour);
}

std::uint8_t* CxImage::RowPointer(int row) {
  if (!storage_ || row < 0 || row >= header_.height) return nullptr;
  return pixels_ + static_cast<std::size_t>(row) * rowStride_;
}

const std::uint8_t* CxImage::RowPointer(int row) const {
  if (!storage_ || row < 0 || row >= header_.height) return nullptr;
  return pixels_ + static_cast<std::size_t>(row) * rowStride_;
}

Bgra CxImage::PixelAt(int x, int y) const {
  if (!storage_) return backgroundColour_;
  if (x < 0 || y < 0 || x >= header_.width || y >= header_.height) return PixelAt(0, 0);
  if (HasPalette()) return PaletteEntry(PaletteIndexAt(x, y));
  const std::uint8_t* p = RowPointer(y) + static_cast<std::size_t>(x) * 3;
  return Bgra{p[0], p[1], p[2], backgroundColour_.reserved};
}

void CxImage::SetPixelAt(int x, int y, Bgra colour) {
  if (!storage_ || x < 0 || y < 0 || x >= header_.width || y >= header_.height) return;
  if (HasPalette()) {
    SetPaletteIndexAt(x, y, NearestPaletteIndex(colour));
    return;
  }
  std::uint8_t* p = RowPointer(y) + static_cast<std::size_t>(x) * 3;
  p[0] = colour.blue;
  p[1] = colour.green;
  p[2] = colour.red;
}

void CxImage::SetPixelAt(int x, int y, Colour colour) { SetPixelAt(x, y, ToBgra(colour)); }

std::uint8_t CxImage::PaletteIndexAt(int x, int y) const {
  if (!storage_ || !HasPalette()) return 0;
  if (x < 0 || y < 0 || x >= header_.width || y >= header_.height) return pixels_[0];
  const std::uint8_t* row = RowPointer(y);
  switch (header_.bitsPerPixel) {
    case 8: return row[x];
    case 4: {
      const std::uint8_t b = row[x >> 1];
      return (x & 1) == 0 ? static_cast<std::uint8_t>(b >> 4) : static_cast<std::uint8_t>(b & 0x0F);
    }
    default: return static_cast<std::uint8_t>((row[x >> 3] >> (7 - (x & 7))) & 1);
  }
}

void CxImage::SetPaletteIndexAt(int x, int y, std::uint8_t index) {
  if (!storage_ || !HasPalette()) return;
  if (x < 0 || y < 0 || x >= header_.width || y >= header_.height) return;
  std::uint8_t* row = RowPointer(y);
  switch (header_.bitsPerPixel) {
    case 8: row[x] = index; break;
    case 4: {
      std::uint8_t& b = row[x >> 1];
      const std::uint8_t v = index & 0x0F;
      b = (x & 1) == 0 ? static_cast<std::uint8_t>((b & 0x0F) | (v << 4)) : static_cast<std::uint8_t>((b & 0xF0) | v);
      break;
    }
    default: {
      std::uint8_t& b = row[x >> 3];
      const std::uint8_t mask = static_cast<std::uint8_t>(0x80 >> (x & 7));
      b = (index & 1) != 0 ? static_cast<std::uint8_t>(b | mask) : static_cast<std::uint8_t>(b & ~mask);
      break;
    }
  }
}

Bgra CxImage::PaletteEntry(int index) const {
  if (!storage_ || index < 0 || index >= PaletteSize()) return Bgra{};
  return ReadPalette(index);
}

void CxImage::SetPaletteEntry(int index, Bgra colour) {
  if (!storage_ || index < 0 || index >= PaletteSize()) return;
  WritePalette(index, colour);
  nearest_.valid = false;
}

std::uint8_t CxImage::NearestPaletteIndex(Bgra colour) {
  if (!storage_ || !HasPalette()) return 0;
  if (nearest_.valid && nearest_.colour.blue == colour.blue && nearest_.colour.green == colour.green &&
      nearest_.colour.red == colour.red) {
    return nearest_.index;
  }
  int count = PaletteSize();
  if (header_.coloursImportant != 0 && header_.coloursImportant < header_.coloursUsed) {
    count = static_cast<int>(header_.coloursImportant);
  }
  int best = 200000;
  int bestIndex = 0;
  for (int i = 0; i < count; ++i) {
    const Bgra e = ReadPalette(i);
    const int db = e.blue - colour.blue;
    const int dg = e.green - colour.green;
    const int dr = e.red - colour.red;
    const int d = db * db + dg * dg + dr * dr;
    if (d < best) {
      best = d;
      bestIndex = i;
      if (d == 0) break;
    }
  }
  nearest_.colour = colour;
  nearest_.index = static_cast<std::uint8_t>(bestIndex);
  nearest_.valid = true;
  return nearest_.index;
}

BitmapPtr CxImage::ToBitmap() const {
  if (!storage_) return nullptr;
  BitmapPtr b = Bitmap::Create(header_.width, header_.height, header_.bitsPerPixel);
  if (!b || b->Stride() != rowStride_) return nullptr;
  std::memcpy(b->Bits().data(), pixels_, header_.imageSize);
  for (int i = 0; i < PaletteSize() && i < b->PaletteSize(); ++i) b->Palette()[static_cast<std::size_t>(i)] = ReadPalette(i);
  return b;
}

}  // namespace trufflo
