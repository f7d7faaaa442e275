// The preview PNG encoder, read back by an independent minimal reader.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tools/png/png_writer.h"
#include "tests/common/png_reader.h"

namespace {

using trufflo::testpng::Bytes;
using trufflo::testpng::Decoded;

TEST(PngWriter, RoundTripsPicturesOfOneAndSeveralBlocks) {
  // 3 x 2 fits one stored block; 300 x 100 (120100 bytes) needs two.
  for (auto [w, h] : {std::pair{3, 2}, {300, 100}, {1, 1}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    Bytes rgba(static_cast<std::size_t>(w) * h * 4);
    for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<std::uint8_t>(i * 7 + i / 5);
    const Decoded d = trufflo::testpng::Decode(trufflo::EncodePng(w, h, rgba));
    ASSERT_EQ(d.error, "");
    EXPECT_EQ(d.width, static_cast<std::uint32_t>(w));
    EXPECT_EQ(d.height, static_cast<std::uint32_t>(h));
    Bytes expect;
    for (int y = 0; y < h; ++y) {
      expect.push_back(0);
      expect.insert(expect.end(), rgba.begin() + static_cast<std::ptrdiff_t>(y) * w * 4,
                    rgba.begin() + static_cast<std::ptrdiff_t>(y + 1) * w * 4);
    }
    EXPECT_TRUE(d.raw == expect);
    // Nothing but the picture: a gAMA, iCCP, sRGB or cHRM chunk would let
    // browsers colour-correct the pixels that the game's page shows.
    EXPECT_EQ(d.chunks, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
  }
}

}  // namespace
