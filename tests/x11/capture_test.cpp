// Screen capture on X11: every pixel layout a server may hand out, and
// captures of painted windows on servers of 24, 16 and 8 bits, with shared
// memory and with the server refusing it, partly off the screen.
#include <cstdint>
#include <ostream>
#include <random>
#include <vector>

#include "platform/x11/x11_pixels.h"
#include "tests/x11/x11_fixture.h"

namespace trufflo::xtest {
namespace {

/// Writes a pixel value of `bytes` bytes in the given byte order.
void PutValue(std::vector<std::uint8_t>& out, unsigned long v, int bytes, bool msbFirst) {
  for (int i = 0; i < bytes; ++i) {
    const int shift = 8 * (msbFirst ? bytes - 1 - i : i);
    out.push_back(static_cast<std::uint8_t>(v >> shift));
  }
}

TEST(X11Pixels, EveryLayoutGivesTheColoursItHolds) {
  struct Raw {
    unsigned long r, g, b;  // channel values in the channel's own width
    Colour expected;
  };
  struct Case {
    const char* name;
    x11::PixelLayout layout;
    std::vector<Raw> pixels;
  };
  const std::vector<Raw> full8 = {{0x12, 0x34, 0x56, MakeColour(0x12, 0x34, 0x56)},
                                  {0xFF, 0x00, 0x80, MakeColour(0xFF, 0x00, 0x80)},
                                  {0x01, 0xFE, 0x7F, MakeColour(0x01, 0xFE, 0x7F)}};
  // 23 pixels: groups of eight and of four, and a rest of three, as the
  // shuffles of the 32-bit layouts take them.
  std::vector<Raw> row;
  for (int i = 0; i < 7; ++i) row.insert(row.end(), full8.begin(), full8.end());
  row.push_back({0xAB, 0xCD, 0xEF, MakeColour(0xAB, 0xCD, 0xEF)});
  row.push_back({0x00, 0x00, 0x00, MakeColour(0, 0, 0)});
  const std::vector<Raw> rgb565 = {{31, 63, 31, MakeColour(255, 255, 255)},
                                   {16, 32, 0, MakeColour(132, 130, 0)},
                                   {1, 1, 30, MakeColour(8, 4, 247)}};
  const std::vector<Raw> rgb555 = {{31, 0, 16, MakeColour(255, 0, 132)}, {3, 17, 0, MakeColour(24, 140, 0)}};
  const std::vector<Raw> deep = {{0x3FF, 0x200, 0x001, MakeColour(0xFF, 0x80, 0x00)}};
  const auto layout = [](int bpp, bool msb, unsigned long r, unsigned long g, unsigned long b) {
    x11::PixelLayout l;
    l.bitsPerPixel = bpp;
    l.msbFirst = msb;
    l.redMask = r;
    l.greenMask = g;
    l.blueMask = b;
    return l;
  };
  const Case cases[] = {
      {"32, LSB first (blue, green, red, pad)", layout(32, false, 0xFF0000, 0xFF00, 0xFF), row},
      {"32, MSB first (pad, red, green, blue)", layout(32, true, 0xFF0000, 0xFF00, 0xFF), row},
      {"32, red in the low byte", layout(32, false, 0xFF, 0xFF00, 0xFF0000), row},
      {"24 packed, LSB first", layout(24, false, 0xFF0000, 0xFF00, 0xFF), row},
      {"24 packed, MSB first", layout(24, true, 0xFF0000, 0xFF00, 0xFF), row},
      {"16, 5-6-5, LSB first", layout(16, false, 0xF800, 0x07E0, 0x001F), rgb565},
      {"16, 5-6-5, MSB first", layout(16, true, 0xF800, 0x07E0, 0x001F), rgb565},
      {"16, 5-5-5", layout(16, false, 0x7C00, 0x03E0, 0x001F), rgb555},
      {"32, 10 bits a channel", layout(32, false, 0x3FF00000, 0xFFC00, 0x3FF), deep},
  };
  for (const Case& c : cases) {
    const int bytes = c.layout.bitsPerPixel / 8;
    std::vector<std::uint8_t> src;
    const auto shift = [](unsigned long mask) { return std::countr_zero(mask); };
    for (const Raw& p : c.pixels) {
      const unsigned long v = (p.r << shift(c.layout.redMask)) | (p.g << shift(c.layout.greenMask)) |
                              (p.b << shift(c.layout.blueMask)) | (bytes == 4 && c.layout.redMask < 0x1000000 ? 0xA5000000UL : 0);
      PutValue(src, v, bytes, c.layout.msbFirst);
    }
    std::vector<std::uint8_t> dst(c.pixels.size() * 3, 0x77);
    x11::ConvertRow(src.data(), static_cast<int>(c.pixels.size()), c.layout, dst.data());
    for (std::size_t i = 0; i < c.pixels.size(); ++i) {
      const Colour got = MakeColour(dst[3 * i + 2], dst[3 * i + 1], dst[3 * i]);
      EXPECT_EQ(got, c.pixels[i].expected) << c.name << ", pixel " << i;
    }
  }

  // A palette screen: pixel values look their colours up.
  std::array<Bgra, 256> palette{};
  palette[0] = ToBgra(MakeColour(0, 0, 0));
  palette[7] = ToBgra(MakeColour(0x10, 0x20, 0x30));
  palette[255] = ToBgra(MakeColour(0xFF, 0xEE, 0xDD));
  x11::PixelLayout indexed = layout(8, false, 0, 0, 0);
  indexed.palette = &palette;
  const std::uint8_t src[3] = {7, 255, 0};
  std::uint8_t dst[9] = {};
  x11::ConvertRow(src, 3, indexed, dst);
  EXPECT_EQ(MakeColour(dst[2], dst[1], dst[0]), MakeColour(0x10, 0x20, 0x30));
  EXPECT_EQ(MakeColour(dst[5], dst[4], dst[3]), MakeColour(0xFF, 0xEE, 0xDD));
  EXPECT_EQ(MakeColour(dst[8], dst[7], dst[6]), MakeColour(0, 0, 0));
}

/// A server variant: depth and extra arguments.
struct Server {
  const char* name;
  int depth;
  std::vector<std::string> args;
  bool shared;  // whether captures may use shared memory there
  bool rootUnreadable = false;  // captures built from the windows, as on Xwayland
};

void PrintTo(const Server& s, std::ostream* os) { *os << s.name; }

VirtualDisplayOptions OptionsFor(const Server& s) {
  VirtualDisplayOptions o;
  o.width = 1024;
  o.height = 768;
  o.depth = s.depth;
  o.serverArgs = s.args;
  return o;
}

/// What a colour looks like on a true-colour screen with `bits` bits a
/// channel: the server keeps the top bits, the capture widens them again.
int Through(int channel, int bits) {
  if (bits >= 8) return channel;
  const int v = channel >> (8 - bits);
  int out = 0, filled = 0;
  while (filled < 8) {
    out = (out << bits) | v;
    filled += bits;
  }
  return out >> (filled - 8);
}

class CaptureOn : public ::testing::TestWithParam<Server> {
 protected:
  CaptureOn() : display(OptionsFor(GetParam())) {}

  void SetUp() override {
    ASSERT_TRUE(display.Ok()) << display.Error();
    platform = x11::X11Platform::Open(display.Name());
    ASSERT_TRUE(platform);
    client = std::make_unique<XClient>(display.Name());
    ASSERT_TRUE(client->Ok());
  }

  /// The colour `c` as this server shows it.
  Colour Shown(Colour c) {
    const int depth = GetParam().depth;
    if (depth != 16) return c;
    return MakeColour(Through(RedOf(c), 5), Through(GreenOf(c), 6), Through(BlueOf(c), 5));
  }

  VirtualDisplay display;
  std::unique_ptr<x11::X11Platform> platform;
  std::unique_ptr<XClient> client;
};

TEST_P(CaptureOn, PaintedPixelsComeBackExactlyAndOffScreenBlack) {
  EXPECT_EQ(platform->GetScreen().UsesSharedMemory(), GetParam().shared);
  if (GetParam().rootUnreadable) platform->GetScreen().StopReadingRoot("staged");
  const Colour backdrop = MakeColour(0x30, 0x60, 0x90);
  WindowSpec back;
  back.rect = Rect{0, 0, 1024, 768};
  back.fill = backdrop;
  client->Make(back);
  // A pattern of stripes and single pixels in colours every depth shows.
  const std::vector<Colour> colours = {MakeColour(0xFF, 0, 0),       MakeColour(0, 0xFF, 0),
                                       MakeColour(0, 0, 0xFF),       MakeColour(0xFF, 0xFF, 0xFF),
                                       MakeColour(0x84, 0x82, 0x84), MakeColour(0x12, 0xC4, 0x7B)};
  const Colour base = MakeColour(0x20, 0x40, 0x60);
  std::vector<std::pair<Rect, Colour>> rects = {{Rect{0, 0, 300, 300}, base}};
  for (int i = 0; i < 60; ++i)
    rects.push_back({Rect{i * 5, 0, i * 5 + 5, 200}, colours[static_cast<std::size_t>(i) % colours.size()]});
  for (int i = 0; i < 40; ++i)
    rects.push_back({Rect{7 * i, 200 + (i * 13) % 90, 7 * i + 1, 201 + (i * 13) % 90}, colours[i % 5]});
  WindowSpec pattern;
  pattern.rect = Rect{0, 0, 300, 300};
  const Window w = client->Make(pattern);
  client->ShowRects(w, 300, 300, rects);

  const auto expectedAt = [&](int x, int y) -> Colour {  // screen point
    if (x < 0 || y < 0 || x >= 1024 || y >= 768) return 0;
    if (x >= 300 || y >= 300) return Shown(backdrop);
    Colour c = 0;
    for (const auto& [r, colour] : rects)
      if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) c = Shown(colour);
    return c;
  };
  struct Area {
    const char* name;
    Rect r;  // inclusive
  };
  // Growing and shrinking requests reuse (and renew) the shared segment.
  const Area areas[] = {
      {"the pattern", Rect{0, 0, 299, 299}},
      {"one pixel", Rect{7, 200, 7, 200}},
      {"across the window's edge", Rect{250, 250, 349, 330}},
      {"off the top-left corner", Rect{-10, -5, 40, 30}},
      {"off the bottom-right corner", Rect{1000, 750, 1039, 779}},
      {"all off the screen", Rect{-50, -50, -1, -1}},
      {"the whole screen", Rect{0, 0, 1023, 767}},
      {"a small one again", Rect{3, 3, 12, 9}},
  };
  for (const Area& a : areas) {
    const BitmapPtr shot = platform->GetScreen().CaptureScreen(a.r);
    ASSERT_TRUE(shot) << a.name;
    ASSERT_EQ(shot->Width(), a.r.right - a.r.left + 1);
    ASSERT_EQ(shot->Height(), a.r.bottom - a.r.top + 1);
    int wrong = 0;
    for (int y = 0; y < shot->Height(); ++y)
      for (int x = 0; x < shot->Width(); ++x)
        if (shot->GetPixel(x, y) != expectedAt(a.r.left + x, a.r.top + y) && ++wrong <= 3)
          ADD_FAILURE() << a.name << ": pixel (" << x << ", " << y << ") is " << std::hex << shot->GetPixel(x, y)
                        << ", not " << expectedAt(a.r.left + x, a.r.top + y);
    EXPECT_EQ(wrong, 0) << a.name;
  }
  EXPECT_EQ(platform->GetScreen().CaptureScreen(Rect{10, 10, 9, 20}), nullptr) << "empty";
}

INSTANTIATE_TEST_SUITE_P(
    Servers, CaptureOn,
    ::testing::Values(Server{"SharedMemory24", 24, {}, true},
                      Server{"NoSharedMemory24", 24, {"-extension", "MIT-SHM"}, false},
                      Server{"SharedMemory16", 16, {}, true}, Server{"Palette8", 8, {}, true},
                      Server{"FromWindows24", 24, {}, true, true},
                      Server{"FromWindowsNoSharedMemory24", 24, {"-extension", "MIT-SHM"}, false, true}),
    [](const ::testing::TestParamInfo<Server>& p) { return std::string(p.param.name); });

// Where the root cannot be read (Xwayland), a capture is each window's part
// bottom to top, black where no window is; a window that vanishes while it is
// read is left out; where nothing can be read the capture fails and says why.
TEST_F(X11Test, WithoutTheRootCapturesAreBuiltFromTheWindows) {
  x11::X11ScreenCapture& capture = platform->GetScreen();
  capture.StopReadingRoot("staged");
  EXPECT_FALSE(capture.ReadsRoot());
  const Rect area{150, 150, 449, 449};  // inclusive
  EXPECT_EQ(capture.CaptureScreen(area), nullptr) << "no window there";
  EXPECT_NE(capture.CaptureFailure(), "");

  const Colour red = MakeColour(0xE0, 0x10, 0x20);
  WindowSpec below;
  below.rect = Rect{100, 100, 300, 300};
  below.fill = red;
  client->Make(below);
  BitmapPtr picture = Bitmap::Create(200, 200, 24);
  std::mt19937 random(3);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 200; ++x) picture->SetPixel(x, y, random() & 0xFFFFFF);
  WindowSpec above;
  above.rect = Rect{200, 200, 400, 400};
  const Window top = client->Make(above);
  client->ShowPicture(top, *picture);

  const auto wrongPixels = [&](const Bitmap& shot, bool withTop) {
    int wrong = 0;
    for (int y = 0; y < shot.Height(); ++y) {
      for (int x = 0; x < shot.Width(); ++x) {
        const int sx = area.left + x, sy = area.top + y;
        // What a window shows where another covers it is the server's
        // choice (Xvfb keeps no pixels of its own for it; Xwayland does).
        if (!withTop && sx >= 200 && sx < 300 && sy >= 200 && sy < 300) continue;
        Colour want = 0;
        if (sx < 300 && sy < 300) want = red;
        if (withTop && sx >= 200 && sx < 400 && sy >= 200 && sy < 400) want = picture->GetPixel(sx - 200, sy - 200);
        wrong += shot.GetPixel(x, y) != want;
      }
    }
    return wrong;
  };
  BitmapPtr shot = capture.CaptureScreen(area);
  ASSERT_TRUE(shot);
  EXPECT_EQ(wrongPixels(*shot, true), 0);
  EXPECT_EQ(capture.CaptureFailure(), "");

  capture.SetWindowReadHook([&](unsigned long w) {
    if (w != top) return;
    XDestroyWindow(client->d, top);
    XSync(client->d, False);
  });
  shot = capture.CaptureScreen(area);
  capture.SetWindowReadHook(nullptr);
  ASSERT_TRUE(shot) << "the window below still reads";
  EXPECT_EQ(wrongPixels(*shot, false), 0);
}

/// A picture of noise, every pixel its own colour, comes back as it was.
TEST_F(X11Test, NoisePictureComesBackPixelExact) {
  BitmapPtr picture = Bitmap::Create(257, 193, 24);
  std::mt19937 random(7);
  for (int y = 0; y < picture->Height(); ++y)
    for (int x = 0; x < picture->Width(); ++x) picture->SetPixel(x, y, random() & 0xFFFFFF);
  WindowSpec s;
  s.rect = Rect{311, 97, 311 + 257, 97 + 193};
  const Window w = client->Make(s);
  client->ShowPicture(w, *picture);
  const BitmapPtr shot = platform->GetScreen().CaptureScreen(Rect{311, 97, 311 + 256, 97 + 192});
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->Bits(), picture->Bits());
}

}  // namespace
}  // namespace trufflo::xtest
