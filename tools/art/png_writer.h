#pragma once
// Minimal PNG encoder for preview pictures: 8-bit RGBA, no filtering, zlib
// stream of stored (uncompressed) blocks. Files are larger than a real
// compressor would make, but every viewer reads them.
#include <cstdint>
#include <string>
#include <vector>

namespace trufflo::art {

/// PNG file bytes of a width x height picture given as rows top-down,
/// 4 bytes per pixel (R, G, B, A).
std::vector<std::uint8_t> encodePng(int width, int height, const std::vector<std::uint8_t>& rgba);

/// Writes encodePng's result to path; false if the file cannot be written.
bool writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace trufflo::art
