#pragma once
// Byte images of the resource file formats the program loads: 24-bit BMP
// pictures, Windows icons with 32-bit images and AND masks, and 16-bit PCM
// WAV sounds. All little-endian, built in memory.
#include <cstdint>
#include <vector>

#include "tools/art/raster.h"

namespace trufflo::art {

using Bytes = std::vector<std::uint8_t>;

/// A 24-bit bottom-up BMP file of img (alpha ignored).
Bytes encodeBmp24(const Image& img);
/// An icon file holding each image as a 32-bit BGRA entry with an AND mask
/// (mask bit set where alpha is below one half). Images must be square,
/// 1..256 pixels.
Bytes encodeIco(const std::vector<Image>& sizes);
/// A mono 16-bit PCM WAV file.
Bytes encodeWav16(const std::vector<std::int16_t>& samples, std::uint32_t sampleRate);

}  // namespace trufflo::art
