// What captures of the simulated desktop show: every visible window composed
// bottom to top, exactly as a user would see the screen.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/sim/sim_desktop.h"

namespace trufflo::sim {
namespace {

constexpr Colour kRed = MakeColour(0xFF, 0, 0);
constexpr Colour kGreen = MakeColour(0, 0xC0, 0);

/// A pattern in which every pixel of a window differs from its neighbours.
Colour Pattern(int x, int y) { return MakeColour(x & 0xFF, y & 0xFF, (x * 7 + y * 13) & 0xFF); }

BitmapPtr PatternPicture(int w, int h) {
  auto b = Bitmap::Create(w, h, 24);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b->SetPixel(x, y, Pattern(x, y));
  return b;
}

WindowId AddPlain(SimDesktop& d, Rect r, Colour background, bool activate = true) {
  WindowSpec s;
  s.className = "Plain";
  s.rect = r;
  s.framed = false;
  s.background = background;
  s.activate = activate;
  return d.AddWindow(s);
}

bool Inside(const Rect& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

TEST(SimCapture, WindowRegionIsPixelExactAndShowsWhatOverlapsIt) {
  SimDesktop d;
  const Rect gameRect{100, 100, 500, 400};
  const Rect coverRect{300, 250, 700, 600};
  const WindowId game = AddPlain(d, gameRect, 0);
  d.SetContent(game, *PatternPicture(400, 300));
  AddPlain(d, coverRect, kRed);

  // The game window's outer rectangle, inclusive, so one pixel wider and
  // taller than the window: the extra column and row show what lies beside it.
  auto shot = d.CaptureScreen(Rect{gameRect.left, gameRect.top, gameRect.right, gameRect.bottom});
  ASSERT_TRUE(shot);
  ASSERT_EQ(shot->Width(), 401);
  ASSERT_EQ(shot->Height(), 301);
  int mismatches = 0;
  for (int y = 0; y < shot->Height(); ++y) {
    for (int x = 0; x < shot->Width(); ++x) {
      const int sx = gameRect.left + x, sy = gameRect.top + y;
      Colour want = SimDesktop::kDesktopColour;
      if (Inside(gameRect, sx, sy)) want = Pattern(x, y);
      if (Inside(coverRect, sx, sy)) want = kRed;
      mismatches += shot->GetPixel(x, y) != want;
    }
  }
  EXPECT_EQ(mismatches, 0);

  // Raising the game brings its covered part back.
  d.Raise(game);
  shot = d.CaptureWindow(game);
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->GetPixel(350, 250), Pattern(350, 250));
}

// Repeated captures of one area are served from the last one while nothing
// changed; every kind of change shows at the next capture.
TEST(SimCapture, RepeatedCapturesShowEveryChange) {
  SimDesktop d;
  const WindowId game = AddPlain(d, Rect{100, 100, 500, 400}, 0);
  d.SetContent(game, *PatternPicture(400, 300));
  WindowSpec framedSpec;
  framedSpec.className = "Framed";
  framedSpec.rect = Rect{600, 100, 900, 300};
  const WindowId framed = d.AddWindow(framedSpec);
  const Rect area{0, 0, 999, 699};
  const Point title{700, 100 + framedSpec.decoration.border.top + 2};
  const auto at = [&](Point p) {
    const BitmapPtr shot = d.CaptureScreen(area);
    return shot ? shot->GetPixel(p.x, p.y) : Colour{};
  };
  const struct {
    const char* change;
    std::function<void()> make;
    Point where;
    std::function<Colour()> want;
  } cases[] = {
      {"content", [&] { d.SetContent(game, *Bitmap::Create(400, 300, 24)); }, Point{150, 150}, [] { return Colour{0}; }},
      {"moved", [&] { d.MoveWindow(game, Point{120, 100}); }, Point{110, 150}, [] { return SimDesktop::kDesktopColour; }},
      {"hidden", [&] { d.Hide(game); }, Point{150, 150}, [] { return SimDesktop::kDesktopColour; }},
      {"shown", [&] { d.Show(game); }, Point{150, 150}, [] { return Colour{0}; }},
      {"user's click on the desktop", [&] { d.UserClick(Point{50, 650}); }, title,
       [] { return SimDesktop::kInactiveTitleColour; }},
      {"activated", [&] { d.SetForegroundWindow(framed); }, title, [] { return SimDesktop::kActiveTitleColour; }},
      {"removed", [&] { d.RemoveWindow(framed); }, title, [] { return SimDesktop::kDesktopColour; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.change);
    at(c.where);
    at(c.where);  // now served from the last capture
    c.make();
    EXPECT_EQ(at(c.where), c.want());
    EXPECT_EQ(at(c.where), c.want());
  }
}

TEST(SimCapture, OffScreenHiddenMinimisedAndClippedAreas) {
  SimDesktop d(800, 600);
  const WindowId hidden = AddPlain(d, Rect{0, 0, 100, 100}, kRed);
  d.Hide(hidden);
  const WindowId minimised = AddPlain(d, Rect{100, 0, 200, 100}, kRed);
  d.Minimise(minimised);
  const WindowId parent = AddPlain(d, Rect{300, 300, 400, 400}, kGreen);
  // A child sticking out of its parent is cut at the parent's edge.
  WindowSpec child = WindowSpec::Child(parent, "Child", Rect{50, 50, 150, 80});
  child.background = kRed;
  d.AddWindow(child);

  auto shot = d.CaptureScreen(Rect{-10, -10, 809, 609});
  ASSERT_TRUE(shot);
  ASSERT_EQ(shot->Width(), 820);
  const auto at = [&](int sx, int sy) { return shot->GetPixel(sx + 10, sy + 10); };
  EXPECT_EQ(at(-1, -1), 0u) << "outside the screen is black";
  EXPECT_EQ(at(800, 300), 0u);
  EXPECT_EQ(at(0, 0), SimDesktop::kDesktopColour) << "hidden windows do not paint";
  EXPECT_EQ(at(150, 50), SimDesktop::kDesktopColour) << "minimised windows do not paint";
  EXPECT_EQ(at(310, 310), kGreen);
  EXPECT_EQ(at(360, 360), kRed);
  EXPECT_EQ(at(399, 360), kRed);
  EXPECT_EQ(at(400, 360), SimDesktop::kDesktopColour) << "the child ends with its parent";

  // Rectangles at the ends of the coordinate range are simply off the screen.
  for (const Rect far : {Rect{INT_MAX - 3, 0, INT_MAX, 0}, Rect{INT_MIN, INT_MIN, INT_MIN + 2, INT_MIN}}) {
    auto edge = d.CaptureScreen(far);
    ASSERT_TRUE(edge);
    EXPECT_EQ(edge->GetPixel(0, 0), 0u);
  }
  EXPECT_EQ(d.CaptureScreen(Rect{10, 10, 9, 20}), nullptr) << "an empty rectangle";
  EXPECT_EQ(d.CaptureScreen(Rect{10, 10, 10, 10})->Width(), 1) << "inclusive: one pixel";
}

TEST(SimCapture, FramedWindowsAndPainters) {
  SimDesktop d;
  WindowSpec s;
  s.className = "Framed";
  s.title = "Framed";
  s.rect = Rect{200, 200, 600, 500};
  s.background = kGreen;
  const WindowId w = d.AddWindow(s);
  // A painter gets a picture of the outer size holding the default look.
  int painted = 0;
  d.SetPainter(w, [&](Bitmap& pic) {
    ++painted;
    EXPECT_EQ(pic.Width(), 400);
    EXPECT_EQ(pic.Height(), 300);
    EXPECT_EQ(pic.GetPixel(200, 150), kGreen);
    pic.SetPixel(200, 150, kRed);
  });
  auto shot = d.CaptureWindow(w);
  ASSERT_TRUE(shot);
  EXPECT_EQ(painted, 1);
  EXPECT_EQ(shot->GetPixel(0, 0), SimDesktop::kFrameColour);
  EXPECT_EQ(shot->GetPixel(200, SimDesktop::kFrameWidth + 1), SimDesktop::kActiveTitleColour);
  EXPECT_EQ(shot->GetPixel(200, 150), kRed);
  EXPECT_EQ(d.ClientRect(w), (Rect{204, 228, 596, 496}));

  // Another window activated: the title bar turns inactive.
  AddPlain(d, Rect{0, 0, 10, 10}, kRed);
  shot = d.CaptureWindow(w);
  EXPECT_EQ(shot->GetPixel(200, SimDesktop::kFrameWidth + 1), SimDesktop::kInactiveTitleColour);

  // A capture that misses the window does not paint it.
  painted = 0;
  d.CaptureScreen(Rect{0, 0, 100, 100});
  EXPECT_EQ(painted, 0);
}

TEST(SimCapture, DecorationsHaveEachWindowsOwnSizes) {
  struct Case {
    const char* what;
    Decoration dec;
  };
  const Case cases[] = {
      {"default", Decoration{}},
      {"thin frame, title bar as the top frame, thick bottom", Decoration{{1, 0, 1, 5}, 20, 0}},
      {"a browser under that window manager", Decoration{{1, 0, 1, 5}, 20, 86}},
      {"nothing at all", Decoration{{0, 0, 0, 0}, 0, 0}},
  };
  const Rect outer{100, 50, 500, 350};
  const int width = outer.Width(), height = outer.Height();
  for (const Case& c : cases) {
    SimDesktop d;
    WindowSpec s = WindowSpec::TopLevel("Framed", "", outer);
    s.decoration = c.dec;
    s.background = kGreen;
    const WindowId w = d.AddWindow(s);
    const Insets& b = c.dec.border;
    const Insets in = c.dec.ClientInsets();
    EXPECT_EQ(d.ClientRect(w), (Rect{outer.left + in.left, outer.top + in.top, outer.right - in.right,
                                     outer.bottom - in.bottom}))
        << c.what;

    // The pixels on both sides of every edge: down a column left of the
    // address box, and across a client row.
    struct Probe {
      int x, y;
      Colour colour;
    };
    std::vector<Probe> probes;
    const int x = b.left + 2, y = height - b.bottom - 2, barTop = b.top + c.dec.titleBar;
    if (b.top > 0) probes.push_back({x, b.top - 1, SimDesktop::kFrameColour});
    if (c.dec.titleBar > 0) {
      probes.push_back({x, b.top, SimDesktop::kActiveTitleColour});
      probes.push_back({x, barTop - 1, SimDesktop::kActiveTitleColour});
    }
    if (c.dec.toolbar > 0) {
      probes.push_back({x, barTop, SimDesktop::kToolbarColour});
      probes.push_back({x, in.top - 1, SimDesktop::kToolbarColour});
    }
    probes.push_back({x, in.top, kGreen});
    probes.push_back({x, y + 1, kGreen});
    if (b.bottom > 0) probes.push_back({x, height - b.bottom, SimDesktop::kFrameColour});
    if (b.left > 0) probes.push_back({b.left - 1, y, SimDesktop::kFrameColour});
    probes.push_back({b.left, y, kGreen});
    probes.push_back({width - b.right - 1, y, kGreen});
    if (b.right > 0) probes.push_back({width - b.right, y, SimDesktop::kFrameColour});

    const auto shot = d.CaptureWindow(w);
    ASSERT_TRUE(shot);
    for (const Probe& p : probes) EXPECT_EQ(shot->GetPixel(p.x, p.y), p.colour) << c.what << " at " << p.x << "," << p.y;
  }
}

TEST(SimCapture, BrowserPageShowsTheGamePicture) {
  SimDesktop d;
  const BrowserWindow b = d.CreateBrowserWindow("Grunzel", Rect{50, 40, 950, 740});
  const Rect page = d.ScreenRect(b.page);
  auto before = d.CaptureScreen(Rect{page.left, page.top, page.left, page.top});
  EXPECT_EQ(before->GetPixel(0, 0), MakeColour(0xFF, 0xFF, 0xFF)) << "an empty page is white";
  d.SetContent(b.page, *PatternPicture(848, 600));
  auto shot = d.CaptureScreen(Rect{page.left, page.top, page.left + 847, page.top + 599});
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->GetPixel(0, 0), Pattern(0, 0));
  EXPECT_EQ(shot->GetPixel(847, 599), Pattern(847, 599));
  EXPECT_EQ(shot->GetPixel(423, 300), Pattern(423, 300));
}

TEST(SimCapture, PalettePicturesAreShownInTheirColours) {
  SimDesktop d;
  const WindowId w = AddPlain(d, Rect{0, 0, 4, 4}, kRed);
  auto pal = Bitmap::Create(2, 2, 8);
  pal->Palette()[1] = ToBgra(kGreen);
  pal->TopRow(0)[1] = 1;
  d.SetContent(w, *pal);
  auto shot = d.CaptureWindow(w);
  EXPECT_EQ(shot->GetPixel(1, 0), kGreen);
  EXPECT_EQ(shot->GetPixel(0, 0), 0u);
  EXPECT_EQ(shot->GetPixel(3, 3), kRed) << "beyond the content: the background";
}

TEST(SimCapture, ScreenshotIsA24BitBmpOfTheScreen) {
  SimDesktop d(64, 32);
  AddPlain(d, Rect{0, 0, 1, 1}, kRed);  // top-left pixel red
  const auto path = (std::filesystem::temp_directory_path() / "trufflo_sim_screenshot.bmp").string();
  ASSERT_TRUE(d.SaveScreenshot(path));
  std::ifstream f(path, std::ios::binary);
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  std::remove(path.c_str());
  ASSERT_EQ(bytes.size(), 54u + 64u * 3u * 32u);
  EXPECT_EQ(bytes[0], 'B');
  EXPECT_EQ(bytes[1], 'M');
  EXPECT_EQ(bytes[18], 64);  // width
  EXPECT_EQ(bytes[22], 32);  // height, positive: bottom-up rows
  EXPECT_EQ(bytes[28], 24);  // bits per pixel
  // The top-left pixel is the first pixel of the last stored row.
  const std::size_t topLeft = 54 + 31u * 64u * 3u;
  EXPECT_EQ(bytes[topLeft + 2], 0xFF);
  EXPECT_EQ(bytes[topLeft + 1], 0);
  EXPECT_EQ(bytes[topLeft], 0);
  EXPECT_FALSE(d.SaveScreenshot("/nonexistent-dir/x.bmp"));
}

}  // namespace
}  // namespace trufflo::sim
