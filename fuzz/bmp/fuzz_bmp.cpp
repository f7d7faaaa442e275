// Feeds arbitrary bytes to the BMP reader. Whatever it accepts must survive
// a trip through the image buffer and the 24-bit writer unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "game/pixels/bmp.h"
#include "game/pixels/cx_image.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const trufflo::BitmapPtr b = trufflo::ReadBmp(std::span<const std::uint8_t>(data, size), &error);
  if (!b) {
    Check(!error.empty());
    return 0;
  }
  Check(b->Width() > 0 && b->Height() > 0);
  Check(trufflo::IsWellFormedBitmap(*b));

  trufflo::CxImage image;
  Check(image.LoadFromBitmap(b.get()));
  const trufflo::BitmapPtr back = image.ToBitmap();
  Check(back != nullptr && back->Bits() == b->Bits() && back->Palette() == b->Palette());

  const trufflo::BitmapPtr again = trufflo::ReadBmp(trufflo::EncodeBmp24(*b), &error);
  Check(again != nullptr && again->Width() == b->Width() && again->Height() == b->Height());
  for (int y = 0; y < b->Height(); ++y) {
    for (int x = 0; x < b->Width(); ++x) Check(again->GetPixel(x, y) == b->GetPixel(x, y));
  }
  return 0;
}
