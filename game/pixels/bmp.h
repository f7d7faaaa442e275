#pragma once
// BMP files: reading uncompressed 1-, 4-, 8- and 24-bit pictures (the form
// the program's pictures are kept in) and writing 24-bit ones.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/bitmap.h"

namespace trufflo {

/// Decodes a BMP file held in memory: an uncompressed 1, 4, 8 or 24 bits per
/// pixel picture with a 12-byte core header or a 40-byte (or longer) info
/// header, rows bottom-up or top-down (negative height). Null for anything
/// else or a malformed file; then `error` (when given) says why.
BitmapPtr ReadBmp(std::span<const std::uint8_t> data, std::string* error = nullptr);

/// Reads and decodes the BMP file at `path`; null with `error` set when the
/// file cannot be read or is not a picture ReadBmp accepts.
BitmapPtr ReadBmpFile(const std::string& path, std::string* error = nullptr);

/// Encodes `bitmap` as a 24-bit uncompressed BMP file, rows bottom-up
/// (palette pictures are expanded to their colours). Empty for a malformed
/// bitmap or one too large for the file format.
std::vector<std::uint8_t> EncodeBmp24(const Bitmap& bitmap);

/// Writes `bitmap` to `path` as a 24-bit BMP file. False with `error` set
/// when the file cannot be written.
bool WriteBmp24File(const std::string& path, const Bitmap& bitmap, std::string* error = nullptr);

}  // namespace trufflo
