#pragma once
// PNG files of pictures for the tools, the stand-in server and tests, encoded
// by libpng: 8-bit RGB (RGBA where a pixel is not opaque), no colour-space
// chunk, a fast compression level (the server encodes a frame per request).
// Link trufflo_png and include "tools/png/png_writer.h". A build without
// libpng (the Windows cross build) has the same functions, which then fail
// and say so.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/bitmap.h"

namespace trufflo {

/// PNG file bytes of a width x height picture given as rows top-down,
/// 4 bytes per pixel (R, G, B, A). Throws std::invalid_argument when rgba
/// does not hold width x height pixels, std::runtime_error with libpng's
/// reason when the picture cannot be encoded.
std::vector<std::uint8_t> EncodePng(int width, int height, const std::vector<std::uint8_t>& rgba);

/// Writes EncodePng's result to path; false if the picture cannot be encoded
/// or the file cannot be written, with the reason in *error when given
/// ("cannot write PATH: ...").
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string* error = nullptr);

/// Writes a picture (a screen capture, a rendered page) as an opaque PNG.
bool WritePng(const std::string& path, const Bitmap& picture, std::string* error = nullptr);

}  // namespace trufflo
