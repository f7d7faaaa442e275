// EncodePng where libpng was not found (the Windows cross build has none):
// every PNG the tools would write fails with this reason.
#include <stdexcept>

#include "tools/png/png_writer.h"

namespace trufflo {

std::vector<std::uint8_t> EncodePng(int, int, const std::vector<std::uint8_t>&) {
  throw std::runtime_error("PNG: this build has no PNG encoder (libpng was not found when it was configured)");
}

}  // namespace trufflo
