#pragma once
// A minimal PNG encoder: 8-bit RGB, no filtering, deflate "stored" blocks.
// Large files, but readable by every viewer and free of dependencies.
#include <cstdint>
#include <string>
#include <vector>

#include "grunzel/canvas.h"

namespace grunzel::preview {

/// The canvas as the bytes of a PNG file.
std::vector<std::uint8_t> EncodePng(const Canvas& canvas);
/// Writes the canvas as a PNG file; false when the file cannot be written.
bool WritePng(const std::string& path, const Canvas& canvas);

}  // namespace grunzel::preview
