// What the encoders share: checking the input, writing the file, pictures
// of the platform layer.
#include "tools/png/png_writer.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <fstream>

namespace trufflo {

bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string* error) {
  std::vector<std::uint8_t> data;
  try {
    data = EncodePng(width, height, rgba);
  } catch (const std::exception& e) {
    if (error) *error = "cannot write " + path + ": " + e.what();
    return false;
  }
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
  f.close();
  if (!f) {
    if (error) *error = "cannot write " + path + (errno != 0 ? std::string(": ") + std::strerror(errno) : std::string());
    return false;
  }
  return true;
}

bool WritePng(const std::string& path, const Bitmap& picture, std::string* error) {
  std::vector<std::uint8_t> rgba;
  rgba.reserve(static_cast<std::size_t>(picture.Width()) * static_cast<std::size_t>(picture.Height()) * 4);
  for (int y = 0; y < picture.Height(); ++y) {
    for (int x = 0; x < picture.Width(); ++x) {
      const Colour c = picture.GetPixel(x, y);
      rgba.insert(rgba.end(), {static_cast<std::uint8_t>(RedOf(c)), static_cast<std::uint8_t>(GreenOf(c)),
                               static_cast<std::uint8_t>(BlueOf(c)), 0xFF});
    }
  }
  return WritePng(path, picture.Width(), picture.Height(), rgba, error);
}

}  // namespace trufflo
