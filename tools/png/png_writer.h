#pragma once
// Minimal PNG encoder for the tools' preview pictures: 8-bit RGBA, no
// filtering, a zlib stream of stored (uncompressed) blocks. Files are larger
// than a real compressor would make, but every viewer reads them. Link
// trufflo_png and include "common/png_writer.h".
#include <cstdint>
#include <string>
#include <vector>

#include "platform/bitmap.h"

namespace trufflo {

/// PNG file bytes of a width x height picture given as rows top-down,
/// 4 bytes per pixel (R, G, B, A).
std::vector<std::uint8_t> EncodePng(int width, int height, const std::vector<std::uint8_t>& rgba);

/// Writes EncodePng's result to path; false if the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);

/// Writes a picture (a screen capture, a rendered page) as an opaque PNG.
bool WritePng(const std::string& path, const Bitmap& picture);

}  // namespace trufflo
