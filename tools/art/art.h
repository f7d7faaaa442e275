#pragma once
// Generates the program's own resource files (skin, button pictures,
// marker, icons, start-up sound) and preview pictures of them.
#include <filesystem>
#include <string>
#include <vector>

#include "tools/art/file_formats.h"

namespace trufflo::art {

struct OutputFile {
  std::string name;  ///< file name, such as "156.bmp"
  Bytes bytes;
};

/// Every resource file, in name order. Identical on every call.
std::vector<OutputFile> makeResources();
/// Writes makeResources() into dir, creating it if needed. Throws
/// std::runtime_error if a file cannot be written.
void writeResources(const std::filesystem::path& dir);
/// Writes PNG previews (window views, button sheet, icons) into dir,
/// creating it if needed. Throws std::runtime_error on a write failure.
void writePreviews(const std::filesystem::path& dir);

/// The sizes of the program icon a desktop's icon theme takes.
inline constexpr int kThemeIconSizes[] = {16, 32, 48, 64, 128, 256};
/// The program icon as PNG files for a desktop's icon theme, one per size of
/// kThemeIconSizes: DIR/NxN/apps/trufflo.png.
void writeThemeIcons(const std::filesystem::path& dir);

}  // namespace trufflo::art
