#pragma once
// The program's own files, built into the executable: numbered pictures
// (res/<number>.bmp) and other files by name (res/Zembrik.wav, res/128.ico).
#include <cstdint>
#include <span>
#include <string_view>

namespace trufflo {

/// One embedded file.
struct EmbeddedResource {
  std::string_view name;               ///< file name, such as "157.bmp"
  int id = -1;                         ///< number of a numbered picture, else -1
  std::span<const std::uint8_t> data;  ///< the file's bytes
};

/// The bytes of the numbered picture `id` (res/<id>.bmp); null when the
/// program has no such picture. The span lives as long as the program.
const std::span<const std::uint8_t>* FindNumberedResource(int id);

/// The bytes of the embedded file `name` (such as "Zembrik.wav" or
/// "157.bmp"); null when there is none. The span lives as long as the program.
const std::span<const std::uint8_t>* FindNamedResource(std::string_view name);

/// Every embedded file, in name order.
std::span<const EmbeddedResource> AllResources();

}  // namespace trufflo
