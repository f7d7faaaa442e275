// The PNG writer, read back through libpng.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/common/png_reader.h"
#include "tools/png/png_writer.h"

namespace {

using trufflo::testpng::Bytes;
using trufflo::testpng::Decoded;

Bytes Noise(int w, int h, bool opaque) {
  Bytes rgba(static_cast<std::size_t>(w) * h * 4);
  std::uint32_t s = 12345;
  for (std::size_t i = 0; i < rgba.size(); ++i) {
    s = s * 1103515245u + 12345u;
    rgba[i] = static_cast<std::uint8_t>(s >> 16);
    if (opaque && i % 4 == 3) rgba[i] = 0xFF;
  }
  return rgba;
}

TEST(PngWriter, RoundTripsThroughLibpng) {
  // Opaque pictures are written without their alpha bytes, translucent ones
  // with them: both must come back as they went in.
  struct Case {
    int w, h;
    bool opaque;
  };
  for (const Case c : {Case{1, 1, true}, Case{3, 2, false}, Case{300, 100, true}, Case{257, 9, false}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + (c.opaque ? " opaque" : " translucent"));
    const Bytes rgba = Noise(c.w, c.h, c.opaque);
    const Decoded d = trufflo::testpng::Decode(trufflo::EncodePng(c.w, c.h, rgba));
    ASSERT_EQ(d.error, "");
    EXPECT_EQ(d.width, static_cast<std::uint32_t>(c.w));
    EXPECT_EQ(d.height, static_cast<std::uint32_t>(c.h));
    EXPECT_TRUE(d.rgba == rgba);
    // Nothing but the picture: a gAMA, iCCP, sRGB or cHRM chunk would let
    // browsers colour-correct the pixels that the game's page shows.
    EXPECT_EQ(d.chunks, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
  }
}

TEST(PngWriter, CompressesAFlatPicture) {
  const int w = 640, h = 480;
  Bytes rgba;
  for (int i = 0; i < w * h; ++i) rgba.insert(rgba.end(), {30, 90, 200, 255});
  const std::vector<std::uint8_t> png = trufflo::EncodePng(w, h, rgba);
  EXPECT_LT(png.size(), rgba.size() / 100);
  EXPECT_TRUE(trufflo::testpng::Decode(png).rgba == rgba);
}

TEST(PngWriter, RefusesWhatIsNoPicture) {
  EXPECT_THROW(trufflo::EncodePng(2, 2, Bytes(15)), std::invalid_argument);
  EXPECT_THROW(trufflo::EncodePng(0, 1, Bytes{}), std::invalid_argument);
  EXPECT_THROW(trufflo::EncodePng(-1, -1, Bytes(4)), std::invalid_argument);
  // A picture libpng itself refuses (wider than its limit): its error comes
  // back as an exception carrying libpng's reason, with nothing leaked.
  try {
    trufflo::EncodePng(1000001, 1, Bytes(4000004, 0xFF));
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("libpng: "), std::string::npos) << e.what();
  }
}

TEST(PngWriter, WritesTheFileOrSaysWhyNot) {
  const auto dir = std::filesystem::temp_directory_path() / ("png_writer_test_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const Bytes rgba = Noise(5, 4, true);
  std::string error;
  const std::string path = (dir / "a.png").string();
  ASSERT_TRUE(trufflo::WritePng(path, 5, 4, rgba, &error)) << error;
  std::ifstream f(path, std::ios::binary);
  const Bytes file{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
  EXPECT_TRUE(trufflo::testpng::Decode(file).rgba == rgba);

  EXPECT_FALSE(trufflo::WritePng((dir / "missing" / "b.png").string(), 5, 4, rgba, &error));
  EXPECT_NE(error.find("missing"), std::string::npos) << error;
  EXPECT_FALSE(trufflo::WritePng(path, 5, 5, rgba, &error));
  EXPECT_NE(error.find("5 x 5"), std::string::npos) << error;
  std::filesystem::remove_all(dir);
}

}  // namespace
