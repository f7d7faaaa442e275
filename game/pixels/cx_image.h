#pragma once
// CxImage: the in-memory picture on which all pixel work is done. One heap
// block holds a 40-byte information header, the palette and the pixel rows
// (bottom row first, each row padded to 4 bytes), so that a picture converts
// to and from a Bitmap by plain copies.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/bitmap.h"
#include "platform/colour.h"

namespace trufflo {

/// The device-independent bitmap information header, 40 bytes, in file order.
struct DibInfoHeader {
  std::uint32_t size = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::uint16_t planes = 0;
  std::uint16_t bitsPerPixel = 0;
  std::uint32_t compression = 0;
  std::uint32_t imageSize = 0;
  std::int32_t xPixelsPerMetre = 0;
  std::int32_t yPixelsPerMetre = 0;
  std::uint32_t coloursUsed = 0;
  std::uint32_t coloursImportant = 0;
};
static_assert(sizeof(DibInfoHeader) == 40, "the information header is 40 bytes");

/// Whether `b` is internally consistent (size, depth, stride, pixel storage
/// and palette agree), so that its rows and palette can be read without
/// running past its storage. Bitmaps made by Bitmap::Create always are.
bool IsWellFormedBitmap(const Bitmap& b);

class CxImage {
 public:
  /// An empty image: no storage, 96 dpi, no background index.
  CxImage();
  virtual ~CxImage();

  CxImage(const CxImage&) = delete;
  CxImage& operator=(const CxImage&) = delete;
  /// Moving hands the block over; the source is left empty.
  CxImage(CxImage&& other) noexcept;
  CxImage& operator=(CxImage&& other) noexcept;

  /// Frees the block; the image is empty afterwards (width and height 0). True.
  bool FreeStorage();

  /// Replaces the content with a new picture of width x height; the depth is
  /// rounded up to 1, 4, 8 or 24 bits per pixel. The palette is zeroed, the
  /// pixel bytes are left as allocated. Null (and LastError() set) for a size
  /// below 1 or one whose pixel data does not fit in 2^31 bytes.
  std::uint8_t* Create(int width, int height, int bitsPerPixel);

  /// Replaces the content with a copy of `bitmap` (same size, depth, palette
  /// and pixels). With `palette` given, a palette picture takes those colours
  /// for its indices in place of its own (the first entries; the rest stay).
  /// False for a null or malformed bitmap, with LastError() set.
  bool LoadFromBitmap(const Bitmap* bitmap, const std::vector<Bgra>* palette = nullptr);

  std::int32_t Width() const { return header_.width; }
  std::int32_t Height() const { return header_.height; }
  std::uint32_t RowStride() const { return rowStride_; }
  int BitsPerPixel() const { return header_.bitsPerPixel; }
  /// Whether the image has a palette (1, 4 or 8 bits per pixel).
  bool HasPalette() const { return header_.coloursUsed != 0; }
  int PaletteSize() const { return static_cast<int>(header_.coloursUsed); }
  bool IsEmpty() const { return storage_ == nullptr; }

  /// The image's own copy of the information header.
  const DibInfoHeader& Header() const { return header_; }
  /// The whole block (header, palette, rows); null when empty.
  const std::uint8_t* Storage() const { return storage_.get(); }
  /// Size of the whole block in bytes; 0 when empty.
  std::size_t StorageSize() const;
  /// First byte of the bottom row; null when empty.
  std::uint8_t* Pixels() { return pixels_; }
  const std::uint8_t* Pixels() const { return pixels_; }
  /// The text of the last failure; empty at start.
  const char* LastError() const { return lastError_; }

  /// Start of stored row `row` (0 is the bottom row); null when empty or
  /// when `row` is outside 0..Height()-1.
  std::uint8_t* RowPointer(int row);
  const std::uint8_t* RowPointer(int row) const;

  /// Colour of pixel (x, y) in stored coordinates (y = 0 the bottom row).
  /// Outside the image: the colour of pixel (0, 0); without storage: the
  /// background colour (black).
  Bgra PixelAt(int x, int y) const;
  /// Sets pixel (x, y) in stored coordinates; nothing outside the image. A
  /// palette image stores the nearest palette index.
  void SetPixelAt(int x, int y, Bgra colour);
  /// The same with a window-system colour value (red in the lowest byte).
  void SetPixelAt(int x, int y, Colour colour);

  /// Palette index of pixel (x, y) in stored coordinates; 0 without a
  /// palette; outside the image the first byte of the pixel data.
  std::uint8_t PaletteIndexAt(int x, int y) const;
  /// Stores a palette index at (x, y); nothing outside the image or without
  /// a palette. 4 bits per pixel: even x in the high nibble; 1 bit: x mod 8
  /// = 0 in the most significant bit. The index is masked to the depth.
  void SetPaletteIndexAt(int x, int y, std::uint8_t index);
  /// Palette entry `index`; black when there is no such entry.
  Bgra PaletteEntry(int index) const;
  /// Replaces palette entry `index`; ignored when there is no such entry.
  void SetPaletteEntry(int index, Bgra colour);
  /// The first palette entry nearest to `colour` (sum of squared channel
  /// differences); 0 without a palette. The last answer is cached.
  std::uint8_t NearestPaletteIndex(Bgra colour);

  /// A new Bitmap with this image's size, depth, palette and pixels; null
  /// when empty. The caller owns it.
  BitmapPtr ToBitmap() const;

 private:
  Bgra ReadPalette(int index) const;
  void WritePalette(int index, Bgra colour);
  void SetError(const char* text);
  void ResetHeader();

  std::unique_ptr<std::uint8_t[]> storage_;
  DibInfoHeader header_;
  std::uint32_t rowStride_ = 0;
  std::uint8_t* pixels_ = nullptr;
  char lastError_[256] = {};
  std::int32_t backgroundIndex_ = -1;
  Bgra backgroundColour_{};
  std::int32_t dpiX_ = 96;
  std::int32_t dpiY_ = 96;
  struct NearestCache {
    Bgra colour{};
    std::uint8_t index = 0;
    bool valid = false;
  } nearest_;
};

}  // namespace trufflo
