#pragma once
// A PNG reader for tests, on libpng's simplified API (which keeps libpng's
// longjmp inside libpng): any valid PNG file, its pixels as 8-bit RGBA, and
// the chunk types in file order (walked separately, since what a file says
// besides its pixels, a colour-space chunk say, matters to some tests).
#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

namespace trufflo::testpng {

using Bytes = std::vector<std::uint8_t>;

struct Decoded {
  std::uint32_t width = 0, height = 0;
  Bytes rgba;                       ///< rows top-down, 4 bytes per pixel
  std::vector<std::string> chunks;  ///< chunk types in file order, a run of IDATs once
  std::string error;                ///< empty when the file was read whole
};

inline Decoded Decode(const Bytes& png) {
  Decoded d;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) {
    d.error = image.message;
    return d;
  }
  image.format = PNG_FORMAT_RGBA;
  Bytes rgba(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
    d.error = image.message;
    return d;
  }
  d.width = image.width;
  d.height = image.height;
  d.rgba = std::move(rgba);
  // libpng has checked the structure and the CRCs on the way.
  for (std::size_t at = 8; at + 12 <= png.size();) {
    const std::uint32_t len = (std::uint32_t{png[at]} << 24) | (std::uint32_t{png[at + 1]} << 16) |
                              (std::uint32_t{png[at + 2]} << 8) | png[at + 3];
    std::string type(png.begin() + static_cast<std::ptrdiff_t>(at + 4), png.begin() + static_cast<std::ptrdiff_t>(at + 8));
    if (d.chunks.empty() || type != "IDAT" || d.chunks.back() != "IDAT") d.chunks.push_back(std::move(type));
    at += 12 + std::size_t{len};
  }
  return d;
}

}  // namespace trufflo::testpng
