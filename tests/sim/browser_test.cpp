// The simulated browser: its families' windows, its look, where the page
// lies at every zoom, scroll and display scale, the zoom keys, clicks
// reaching the page, redrawing, and closing.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/sim/sim_browser.h"

namespace trufflo::sim {
namespace {

constexpr Colour kAreaColour = MakeColour(0x10, 0x20, 0x30);
constexpr Rect kOuter{100, 80, 600, 480};  // page area 492 x 328 with the default look

/// A page of 200 x 150 whose pixels all differ from their neighbours; it
/// records its clicks and the time it is given.
class PatternPage final : public PageSource {
 public:
  int PageWidth() const override { return 200; }
  int PageHeight() const override { return 150; }
  std::uint64_t Version() const override { return static_cast<std::uint64_t>(shade); }
  BitmapPtr Render() const override {
    ++renders;
    auto b = Bitmap::Create(PageWidth(), PageHeight(), 24);
    for (int y = 0; y < PageHeight(); ++y)
      for (int x = 0; x < PageWidth(); ++x) b->SetPixel(x, y, ColourAt(x, y));
    return b;
  }
  void Click(Point p) override {
    clicks.push_back(p);
    if (onClick) onClick();
  }
  void AdvanceTime(std::uint64_t ms) override { steps.push_back(ms); }

  Colour ColourAt(int x, int y) const {
    if (checker) return (x + y) % 2 == 0 ? MakeColour(0, 0, 0) : MakeColour(255, 255, 255);
    return MakeColour(x, y, (x * 7 + y * 13 + shade * 50) & 0xFF);
  }

  int shade = 0;         ///< the picture and the version change with it
  bool checker = false;  ///< black and white pixels in turn instead
  std::function<void()> onClick;
  mutable int renders = 0;
  std::vector<Point> clicks;
  std::vector<std::uint64_t> steps;
};

/// A browser on kOuter with the page at `offset` and `zoom` percent.
BrowserOptions Options(Point offset = {}, int zoom = 100, BrowserFamily family = BrowserFamily::Chrome) {
  BrowserOptions o;
  o.family = family;
  o.outer = kOuter;
  o.pageOffset = offset;
  o.zoomPercent = zoom;
  o.pageAreaColour = kAreaColour;
  return o;
}

/// The on-screen pixels of the page area that differ from the page drawn
/// at 100 % with its top-left at `offset`, the page area's colour around it.
int Mismatches(const SimDesktop& d, const SimBrowser& b, const PatternPage& page, Point offset) {
  const Rect area = b.PageAreaRect();
  const auto shot = d.CaptureScreen(Rect{area.left, area.top, area.right - 1, area.bottom - 1});
  if (!shot) return -1;
  int bad = 0;
  for (int y = 0; y < area.Height(); ++y) {
    for (int x = 0; x < area.Width(); ++x) {
      const int sx = area.left + x, sy = area.top + y;
      if (sx < 0 || sy < 0 || sx >= d.Width() || sy >= d.Height()) continue;
      const int px = x - offset.x, py = y - offset.y;
      const bool onPage = px >= 0 && py >= 0 && px < page.PageWidth() && py < page.PageHeight();
      bad += shot->GetPixel(x, y) != (onPage ? page.ColourAt(px, py) : kAreaColour);
    }
  }
  return bad;
}

/// Whether the size x size piece of the page at `piece` shows unchanged
/// anywhere in the page area: what a pixel-exact search would find.
bool ShowsPiece(const SimDesktop& d, const SimBrowser& b, const PatternPage& page, Point piece, int size) {
  const Rect area = b.PageAreaRect();
  const auto shot = d.CaptureScreen(Rect{area.left, area.top, area.right - 1, area.bottom - 1});
  for (int y = 0; y + size <= shot->Height(); ++y) {
    for (int x = 0; x + size <= shot->Width(); ++x) {
      bool same = true;
      for (int j = 0; j < size && same; ++j)
        for (int i = 0; i < size && same; ++i) same = shot->GetPixel(x + i, y + j) == page.ColourAt(piece.x + i, piece.y + j);
      if (same) return true;
    }
  }
  return false;
}

Colour ScreenPixel(const SimDesktop& d, Point p) { return d.CaptureScreen(Rect{p.x, p.y, p.x, p.y})->GetPixel(0, 0); }

/// Control held while `key` goes down and up, as the user zooms.
void Chord(SimDesktop& d, KeyCode key) {
  d.SendKey(KeyCode::Control, true);
  d.SendKey(key, true);
  d.SendKey(key, false);
  d.SendKey(KeyCode::Control, false);
}

TEST(SimBrowser, FamiliesHaveTheirWindowClassesAndTitles) {
  struct Case {
    BrowserFamily family;
    std::string title;
    std::vector<std::string> classes;  ///< frame first, page area last
    std::string pageAreaTitle;
  };
  const Case cases[] = {
      {BrowserFamily::Chrome,
       "Grunzel - Vossa - Chromium",
       {"Chrome_WidgetWin_1", "Chrome_RenderWidgetHostHWND"},
       "Chrome Legacy Window"},
      {BrowserFamily::Mozilla,
       "Grunzel - Vossa \xE2\x80\x94 Mozilla Firefox",
       {"MozillaWindowClass", "MozillaWindowClass"},
       ""},
      {BrowserFamily::InternetExplorer,
       "Grunzel - Vossa - Internet Explorer",
       {"IEFrame", "Shell DocObject View", "Internet Explorer_Server"},
       ""},
      {BrowserFamily::Edge,
       "Grunzel - Vossa - Microsoft Edge",
       {"ApplicationFrameWindow", "Windows.UI.Core.CoreWindow"},
       "Microsoft Edge"},
  };
  for (const Case& c : cases) {
    SimDesktop d;
    PatternPage page;
    const SimBrowser b(d, page, Options({}, 100, c.family));
    EXPECT_EQ(b.Family(), c.family);
    EXPECT_EQ(d.TopLevelWindows(), std::vector<WindowId>{b.Frame()});
    EXPECT_EQ(d.ForegroundWindow(), b.Frame());
    EXPECT_EQ(d.Title(b.Frame()), c.title);
    EXPECT_EQ(d.Title(b.PageArea()), c.pageAreaTitle);
    EXPECT_EQ(d.Program(b.PageArea()), "browser");
    std::vector<std::string> chain;
    for (WindowId w = b.PageArea(); w != d.DesktopWindow(); w = d.Parent(w)) chain.insert(chain.begin(), d.ClassName(w));
    EXPECT_EQ(chain, c.classes);
    EXPECT_EQ(d.Descendants(b.Frame()).size(), c.classes.size() - 1) << c.title << ": nothing else in the frame";
    const Rect area = b.PageAreaRect();
    EXPECT_EQ(area, d.ClientRect(b.Frame())) << c.title;
    EXPECT_EQ(d.WindowAtPoint(Point{area.left + 3, area.top + 3}), b.PageArea()) << c.title;
  }

  SimDesktop d;
  PatternPage page;
  const SimBrowser first(d, page, Options());
  BrowserOptions quiet = Options({}, 100, BrowserFamily::Mozilla);
  quiet.activate = false;
  quiet.program = "firefox";
  const SimBrowser second(d, page, quiet);
  EXPECT_EQ(d.ForegroundWindow(), first.Frame());
  EXPECT_EQ(d.Program(second.PageArea()), "firefox");
}

TEST(SimBrowser, LookDecidesWhereThePageAreaLies) {
  struct Case {
    const char* what;
    BrowserLook look;
  };
  const Case cases[] = {
      {"default", BrowserLook{}},
      {"app-mode window under a thin window manager", BrowserLook{{1, 0, 1, 5}, 20, 0}},
      {"normal browser there", BrowserLook{{1, 0, 1, 5}, 20, 86}},
  };
  for (const Case& c : cases) {
    SimDesktop d;
    PatternPage page;
    BrowserOptions o = Options();
    o.look = c.look;
    const SimBrowser b(d, page, o);
    const Insets& e = c.look.border;
    const int top = e.top + c.look.titleBar + c.look.toolbar;
    EXPECT_EQ(b.PageAreaRect(), (Rect{kOuter.left + e.left, kOuter.top + top, kOuter.right - e.right,
                                     kOuter.bottom - e.bottom}))
        << c.what;
    EXPECT_EQ(b.PageToWindow(Point{0, 0}), (Point{e.left, top})) << c.what;
    EXPECT_EQ(b.PageToScreen(Point{0, 0}), (Point{kOuter.left + e.left, kOuter.top + top})) << c.what;

    const auto shot = d.CaptureWindow(b.Frame());
    const int right = kOuter.Width() - e.right, bottom = kOuter.Height() - e.bottom;
    EXPECT_EQ(shot->GetPixel(e.left, top), page.ColourAt(0, 0)) << c.what;
    EXPECT_EQ(shot->GetPixel(e.left - 1, top), SimDesktop::kFrameColour) << c.what;
    EXPECT_EQ(shot->GetPixel(e.left, top - 1),
              c.look.toolbar > 0 ? SimDesktop::kToolbarColour : SimDesktop::kActiveTitleColour)
        << c.what;
    EXPECT_EQ(shot->GetPixel(right - 1, bottom - 1), kAreaColour) << c.what;
    EXPECT_EQ(shot->GetPixel(right, bottom - 1), SimDesktop::kFrameColour) << c.what;
    EXPECT_EQ(shot->GetPixel(right - 1, bottom), SimDesktop::kFrameColour) << c.what;
  }
}

TEST(SimBrowser, PageShowsPixelExactWhereverItLies) {
  struct Case {
    const char* what;
    Rect outer;
    Point offset;
  };
  const Case cases[] = {
      {"at the page area's top-left", kOuter, {0, 0}},
      {"with a margin", kOuter, {37, 21}},
      {"scrolled up and left", kOuter, {-50, -40}},
      {"sticking out right and below", kOuter, {400, 300}},
      {"wholly scrolled out of view", kOuter, {-200, 0}},
      {"in a window partly off the screen", Rect{-150, -60, 350, 340}, {10, 5}},
      {"in a window past the screen's bottom-right", Rect{1300, 800, 1800, 1200}, {3, 4}},
  };
  for (const Case& c : cases) {
    SimDesktop d;
    PatternPage page;
    BrowserOptions o = Options(c.offset);
    o.outer = c.outer;
    SimBrowser b(d, page, o);
    EXPECT_EQ(b.PageOffset(), c.offset);
    EXPECT_EQ(Mismatches(d, b, page, c.offset), 0) << c.what;
    const Rect area = b.PageAreaRect();
    EXPECT_EQ(b.PageToScreen(Point{120, 90}), (Point{area.left + c.offset.x + 120, area.top + c.offset.y + 90}))
        << c.what;
    b.SetPageOffset(Point{5, 6});
    EXPECT_EQ(Mismatches(d, b, page, Point{5, 6}), 0) << c.what << ", moved";
  }
}

TEST(SimBrowser, ZoomScalesThePageSoThatItNoLongerMatchesPixelForPixel) {
  SimDesktop d;
  PatternPage page;
  SimBrowser b(d, page, Options(Point{20, 10}));
  const Rect area = b.PageAreaRect();
  const Point piece{80, 60};
  ASSERT_TRUE(ShowsPiece(d, b, page, piece, 10));

  for (int zoom : {25, 33, 50, 67, 90, 110, 125, 150, 200, 300}) {
    b.SetZoomPercent(zoom);
    EXPECT_FALSE(ShowsPiece(d, b, page, piece, 10)) << zoom << " %";
    // The 200-pixel page is 2 x zoom pixels wide (where the page area shows its end).
    const int end = area.left + 20 + 2 * zoom, row = area.top + 10 + 20;
    if (end >= area.right) continue;
    EXPECT_NE(ScreenPixel(d, Point{end - 1, row}), kAreaColour) << zoom << " %";
    EXPECT_EQ(ScreenPixel(d, Point{end, row}), kAreaColour) << zoom << " %";
  }

  // At 200 % every page pixel is a block of 2 x 2 of its own colour.
  b.SetZoomPercent(200);
  const auto shot = d.CaptureScreen(Rect{area.left, area.top, area.right - 1, area.bottom - 1});
  for (const Point p : {Point{0, 0}, Point{13, 7}, Point{99, 120}}) {
    for (const Point q : {Point{0, 0}, Point{1, 0}, Point{0, 1}, Point{1, 1}})
      EXPECT_EQ(shot->GetPixel(20 + 2 * p.x + q.x, 10 + 2 * p.y + q.y), page.ColourAt(p.x, p.y));
  }

  // The zoom keys: scaled at 110 %, exact again after Control+0.
  b.SetZoomPercent(100);
  Chord(d, KeyCode::Plus);
  EXPECT_EQ(b.ZoomPercent(), 110);
  EXPECT_FALSE(ShowsPiece(d, b, page, piece, 10));
  EXPECT_NE(Mismatches(d, b, page, b.PageOffset()), 0);
  Chord(d, KeyCode::Digit0);
  EXPECT_EQ(b.ZoomPercent(), 100);
  EXPECT_EQ(Mismatches(d, b, page, b.PageOffset()), 0);
}

TEST(SimBrowser, ScaledPixelsAverageThePagePixelsTheyCover) {
  // One-pixel black and white detail turns grey at 50 %, as a browser's
  // smoothing would draw it.
  SimDesktop d;
  PatternPage page;
  page.checker = true;
  const SimBrowser b(d, page, Options({}, 50));
  const Rect area = b.PageAreaRect();
  const auto shot = d.CaptureScreen(Rect{area.left, area.top, area.left + 99, area.top + 74});
  int grey = 0;
  for (int y = 0; y < shot->Height(); ++y)
    for (int x = 0; x < shot->Width(); ++x) grey += shot->GetPixel(x, y) == MakeColour(128, 128, 128);
  EXPECT_EQ(grey, 100 * 75);
}

TEST(SimBrowser, ScaledDisplayRepeatsPagePixelsAsRealBrowsersDo) {
  // Chromium's --force-device-scale-factor ratios and Firefox's 60/n ones.
  const ScaleRatio scales[] = {{1, 1}, {5, 4}, {3, 2}, {7, 4}, {2, 1}, {60, 48}, {60, 40}, {60, 34}, {60, 30}};
  const std::vector<Point> samples{{0, 0}, {1, 1}, {57, 33}, {120, 90}, {198, 148}, {199, 149}, {199, 0}, {0, 149}};
  for (const ScaleRatio s : scales) {
    for (const PixelRepeat r : {PixelRepeat::Centred, PixelRepeat::FromLeft, PixelRepeat::CentredTiesByTile}) {
      for (const Point offset : {Point{7, 5}, Point{-9, -6}}) {
        const std::string what = std::to_string(s.num) + "/" + std::to_string(s.den) + " repeat " +
                                 std::to_string(static_cast<int>(r)) + ", page at (" +
                                 std::to_string(offset.x) + ", " + std::to_string(offset.y) + ")";
        SimDesktop d;
        PatternPage page;  // every pixel a colour of its own
        BrowserOptions o = Options(offset);
        o.displayScale = s;
        o.displayRepeat = r;
        o.outer = o.OuterForPage(Point{40, 30}, 230, 180);
        SimBrowser b(d, page, o);
        const Rect area = b.PageAreaRect();
        const int width = ScaledLength(200, s, r), height = ScaledLength(150, s, r);
        ASSERT_EQ(area.Height(), ScaledLength(180, s, r)) << what;
        EXPECT_EQ(area.top - o.outer.top, o.look.border.top + o.look.titleBar + ScaleRounded(o.look.toolbar, s))
            << what << ": only the browser's strip grows";

        // (a) Every pixel of the page area shows the page pixel the mapping
        // names, and the page covers ScaledLength screen pixels each way.
        const auto shot = d.CaptureScreen(Rect{area.left, area.top, area.right - 1, area.bottom - 1});
        int bad = 0;
        for (int y = 0; y < area.Height(); ++y) {
          for (int x = 0; x < area.Width(); ++x) {
            const int kx = x - offset.x, ky = y - offset.y;
            const bool onPage = kx >= 0 && ky >= 0 && kx < width && ky < height;
            bad += shot->GetPixel(x, y) != (onPage ? page.ColourAt(RepeatedPageCoordinate(kx, s, r),
                                                                   RepeatedPageCoordinate(ky, s, r))
                                                   : kAreaColour);
          }
        }
        EXPECT_EQ(bad, 0) << what;

        // (b) Runs are floor(s) or ceil(s) long, one per page pixel.
        const int shortRun = s.num / s.den, longRun = (s.num + s.den - 1) / s.den;
        int run = 0, runs = 0, odd = 0;
        for (int k = 0; k < width; ++k) {
          ++run;
          if (k + 1 < width && RepeatedPageCoordinate(k + 1, s, r) == RepeatedPageCoordinate(k, s, r)) continue;
          EXPECT_EQ(RepeatedPageCoordinate(k, s, r), runs) << what;
          EXPECT_EQ(RepeatedScreenCoordinate(runs, s, r), k + 1 - run) << what << ": where the run starts";
          odd += run != shortRun && run != longRun;
          ++runs, run = 0;
        }
        EXPECT_EQ(runs, 200) << what;
        EXPECT_EQ(odd, 0) << what;

        // (c) A click at PageToScreen(p) reaches p, where p shows at all.
        std::vector<Point> shown;
        for (const Point p : samples) {
          const Point at = b.PageToScreen(p);
          if (at.x < area.left || at.y < area.top) continue;
          shown.push_back(p);
          d.UserClick(at);
          Point back;
          EXPECT_TRUE(b.WindowToPage(b.PageToWindow(p), back) && back == p) << what;
        }
        EXPECT_EQ(page.clicks, shown) << what;

        // Another zoom renders at zoom x scale; Control+0 keeps the scale.
        page.clicks.clear();
        b.SetZoomPercent(150);
        d.UserClick(b.PageToScreen(Point{120, 90}));
        Chord(d, KeyCode::Digit0);
        EXPECT_EQ(page.clicks, (std::vector<Point>{Point{120, 90}})) << what;
        EXPECT_EQ(b.DisplayScale(), s) << what;
        EXPECT_EQ(ScreenPixel(d, Point{area.left + offset.x + 30, area.top + offset.y + 30}),
                  page.ColourAt(RepeatedPageCoordinate(30, s, r), RepeatedPageCoordinate(30, s, r)))
            << what;
      }
    }
  }
}

TEST(SimBrowser, ZoomKeysStepThroughTheZoomLevels) {
  SimDesktop d;
  PatternPage page;
  SimBrowser b(d, page, Options());
  std::vector<int> seen;
  for (int i = 0; i < 10; ++i) {
    Chord(d, KeyCode::Plus);
    seen.push_back(b.ZoomPercent());
  }
  EXPECT_EQ(seen, (std::vector<int>{110, 125, 150, 175, 200, 250, 300, 400, 500, 500}));
  Chord(d, KeyCode::Digit0);
  seen.clear();
  for (int i = 0; i < 9; ++i) {
    Chord(d, KeyCode::Minus);
    seen.push_back(b.ZoomPercent());
  }
  EXPECT_EQ(seen, (std::vector<int>{90, 80, 75, 67, 50, 33, 25, 25, 25}));

  // A level set between the steps: the keys go on to the next step.
  struct Case {
    int set;
    KeyCode key;
    int expected;
  };
  const Case cases[] = {
      {105, KeyCode::Plus, 110}, {105, KeyCode::Minus, 100}, {10, KeyCode::Plus, 33},
      {900, KeyCode::Minus, 400}, {37, KeyCode::Digit0, 100},
  };
  for (const Case& c : cases) {
    b.SetZoomPercent(c.set);
    Chord(d, c.key);
    EXPECT_EQ(b.ZoomPercent(), c.expected) << c.set;
  }
  b.SetZoomPercent(10);
  EXPECT_EQ(b.ZoomPercent(), 25);
  b.SetZoomPercent(900);
  EXPECT_EQ(b.ZoomPercent(), 500);
}

TEST(SimBrowser, ZoomKeysNeedControlAndTheBrowserInFront) {
  SimDesktop d;
  PatternPage page;
  SimBrowser b(d, page, Options());
  const WindowId other = d.AddWindow(WindowSpec::TopLevel("Notepad", "notes", Rect{700, 600, 900, 800}));
  Chord(d, KeyCode::Plus);
  EXPECT_EQ(b.ZoomPercent(), 100) << "the keys went to the window in front";

  d.SetForegroundWindow(b.Frame());
  d.SendKey(KeyCode::Plus, true);
  d.SendKey(KeyCode::Plus, false);
  EXPECT_EQ(b.ZoomPercent(), 100) << "Plus alone";
  d.SendKey(KeyCode::Control, true);
  d.SendKey(KeyCode::Control, false);
  d.SendKey(KeyCode::Minus, true);
  EXPECT_EQ(b.ZoomPercent(), 100) << "Control let go before Minus";

  // Control pressed while another window was in front never reached the browser.
  d.SetForegroundWindow(other);
  d.SendKey(KeyCode::Control, true);
  d.SetForegroundWindow(b.Frame());
  d.SendKey(KeyCode::Plus, true);
  EXPECT_EQ(b.ZoomPercent(), 100);
  d.SendKey(KeyCode::Control, false);

  Chord(d, KeyCode::Minus);
  EXPECT_EQ(b.ZoomPercent(), 90) << "and with both, it zooms";
}

TEST(SimBrowser, ClicksReachThePageAtPageCoordinates) {
  struct Case {
    const char* what;
    BrowserFamily family;
    int zoom;
    Point offset;
  };
  const Case cases[] = {
      {"Chromium at 100 %", BrowserFamily::Chrome, 100, {0, 0}},
      {"Mozilla scrolled", BrowserFamily::Mozilla, 100, {-15, -10}},
      {"Internet Explorer at 110 %", BrowserFamily::InternetExplorer, 110, {15, 12}},
      {"Edge at 250 %, scrolled left", BrowserFamily::Edge, 250, {-30, 5}},
  };
  const std::vector<Point> points{{20, 15}, {199, 149}, {57, 33}, {120, 10}};
  for (const Case& c : cases) {
    SimDesktop d;
    PatternPage page;
    BrowserOptions o = Options(c.offset, c.zoom, c.family);
    o.outer = Rect{100, 80, 900, 680};
    const SimBrowser b(d, page, o);
    for (const Point p : points) d.UserClick(b.PageToScreen(p));
    EXPECT_EQ(page.clicks, points) << c.what;
  }

  // Pressed and released at different places on the page: where it was released.
  SimDesktop d;
  PatternPage page;
  const SimBrowser b(d, page, Options({}, 50));
  d.UserMovePointer(b.PageToScreen(Point{10, 10}));
  d.UserButton(MouseButton::Left, true);
  d.UserMovePointer(b.PageToScreen(Point{60, 40}));
  d.UserButton(MouseButton::Left, false);
  ASSERT_EQ(page.clicks.size(), 1u);
  // At 50 % a screen pixel covers two page pixels; the click names one of them.
  EXPECT_LE(std::abs(page.clicks[0].x - 60), 1);
  EXPECT_LE(std::abs(page.clicks[0].y - 40), 1);
}

TEST(SimBrowser, ClicksBesideThePageAreIgnored) {
  SimDesktop d;
  PatternPage page;
  const SimBrowser b(d, page, Options(Point{30, 20}));
  const Rect area = b.PageAreaRect();
  const Point onPage = b.PageToScreen(Point{10, 10});
  const Point beside{area.left + 5, area.top + 5};
  const Point titleBar{area.left + 50, kOuter.top + 10};
  const auto drag = [&](Point from, Point to) {
    d.UserMovePointer(from);
    d.UserButton(MouseButton::Left, true);
    d.UserMovePointer(to);
    d.UserButton(MouseButton::Left, false);
  };
  struct Case {
    const char* what;
    std::function<void()> act;
  };
  const Case cases[] = {
      {"page area left of the page", [&] { d.UserClick(Point{area.left + 29, area.top + 25}); }},
      {"page area above the page", [&] { d.UserClick(Point{area.left + 40, area.top + 19}); }},
      {"just past the page's right edge", [&] { d.UserClick(b.PageToScreen(Point{200, 10})); }},
      {"just below the page", [&] { d.UserClick(b.PageToScreen(Point{10, 150})); }},
      {"title bar", [&] { d.UserClick(titleBar); }},
      {"toolbar", [&] { d.UserClick(Point{area.left + 50, area.top - 5}); }},
      {"frame", [&] { d.UserClick(Point{area.left - 1, area.top + 25}); }},
      {"secondary button on the page", [&] { d.UserClick(onPage, MouseButton::Right); }},
      {"pressed on the page, released beside it", [&] { drag(onPage, beside); }},
      {"pressed beside the page, released on it", [&] { drag(beside, onPage); }},
      {"pressed on the title bar, released on the page", [&] { drag(titleBar, onPage); }},
  };
  for (const Case& c : cases) {
    c.act();
    EXPECT_TRUE(page.clicks.empty()) << c.what;
    page.clicks.clear();
  }

  // With swapped buttons the primary button is the physical right one.
  d.SetButtonsSwapped(true);
  d.UserClick(onPage, MouseButton::Left);
  EXPECT_TRUE(page.clicks.empty());
  d.UserClick(onPage, MouseButton::Right);
  EXPECT_EQ(page.clicks, (std::vector<Point>{Point{10, 10}}));
}

TEST(SimBrowser, ResizingChangesThePageArea) {
  SimDesktop d;
  PatternPage page;
  BrowserOptions o = Options();
  o.outer = Rect{100, 80, 300, 250};  // the page does not fit
  SimBrowser b(d, page, o);
  const Insets in = SimDesktop::BrowserPageInsets();
  // Each size is noticed another way: Refresh, a clock tick, a click.
  struct Step {
    int width, height;
    std::function<void()> notice;
  };
  const Step steps[] = {
      {400, 300, [&] { b.Refresh(); }},
      {150, 120, [&] { d.GetClock().Advance(1); }},
      {450, 320, [&] { d.UserClick(b.PageToScreen(Point{5, 5})); }},
  };
  for (const Step& s : steps) {
    ASSERT_TRUE(d.ResizeWindow(b.Frame(), s.width, s.height));
    s.notice();
    const Rect area = b.PageAreaRect();
    EXPECT_EQ(area.Width(), s.width - in.left - in.right);
    EXPECT_EQ(area.Height(), s.height - in.top - in.bottom);
    EXPECT_EQ(Mismatches(d, b, page, Point{0, 0}), 0) << s.width << " x " << s.height;
  }
  d.UserClick(b.PageToScreen(Point{199, 149}));
  EXPECT_EQ(page.clicks.back(), (Point{199, 149})) << "the grown area takes clicks";
}

TEST(SimBrowser, RedrawsWhenThePageChangesAndOnlyThen) {
  SimDesktop d;
  PatternPage page;
  SimBrowser b(d, page, Options());
  EXPECT_EQ(page.renders, 1);

  // Time reaches the page in the steps it passed; captures, time and a
  // click that changes nothing draw nothing anew.
  d.GetClock().Sleep(30);
  d.GetClock().Advance(70);
  EXPECT_EQ(page.steps, (std::vector<std::uint64_t>{30, 70}));
  d.UserClick(b.PageToScreen(Point{5, 5}));
  for (int i = 0; i < 3; ++i) d.ComposeScreen();
  EXPECT_EQ(page.renders, 1);

  struct Step {
    const char* what;
    std::function<void()> change;
  };
  const Step steps[] = {
      {"changed from outside, then Refresh", [&] { ++page.shade, b.Refresh(); }},
      {"changed, then a clock tick", [&] { ++page.shade, d.GetClock().Advance(1); }},
      {"changed by a click", [&] {
         page.onClick = [&] { ++page.shade; };
         d.UserClick(b.PageToScreen(Point{5, 5}));
       }},
  };
  int renders = page.renders;
  for (const Step& s : steps) {
    s.change();
    EXPECT_EQ(page.renders, ++renders) << s.what;
    EXPECT_EQ(Mismatches(d, b, page, Point{0, 0}), 0) << s.what;
  }
}

TEST(SimBrowser, ClosingRemovesTheWindowsAndStopsTheClock) {
  using Browser = std::unique_ptr<SimBrowser>;
  struct Case {
    const char* what;
    std::function<void(SimDesktop&, Browser&, PatternPage&)> close;
  };
  const Case cases[] = {
      {"Close()", [](SimDesktop&, Browser& b, PatternPage&) { b->Close(); }},
      {"closed twice", [](SimDesktop&, Browser& b, PatternPage&) { b->Close(), b->Close(); }},
      {"destroyed", [](SimDesktop&, Browser& b, PatternPage&) { b.reset(); }},
      {"frame removed from outside", [](SimDesktop& d, Browser& b, PatternPage&) { d.RemoveWindow(b->Frame()); }},
      {"page area removed from outside",
       [](SimDesktop& d, Browser& b, PatternPage&) { d.RemoveWindow(b->PageArea()); }},
      {"closed by the page on a click",
       [](SimDesktop& d, Browser& b, PatternPage& page) {
         page.onClick = [&] { b->Close(); };
         d.UserClick(b->PageToScreen(Point{5, 5}));
       }},
  };
  for (const Case& c : cases) {
    SimDesktop d;
    PatternPage page;
    Browser b = std::make_unique<SimBrowser>(d, page, Options());
    const Rect area = b->PageAreaRect();
    c.close(d, b, page);
    d.GetClock().Advance(10);  // a browser whose windows went away notices it here at the latest
    EXPECT_TRUE(d.TopLevelWindows().empty()) << c.what;
    EXPECT_TRUE(page.steps.empty()) << c.what;
    page.clicks.clear();
    d.UserClick(Point{area.left + 5, area.top + 5});
    EXPECT_TRUE(page.clicks.empty()) << c.what;
    if (!b) continue;
    EXPECT_EQ(b->Frame(), kNoWindow) << c.what;
    EXPECT_EQ(b->PageArea(), kNoWindow) << c.what;
    EXPECT_EQ(b->PageAreaRect(), Rect{}) << c.what;
    // What is left of the browser answers without effect.
    b->SetZoomPercent(110);
    b->SetPageOffset(Point{3, 3});
    b->Refresh();
    EXPECT_EQ(page.renders, 1) << c.what;
    b.reset();
    d.GetClock().Advance(10);
  }

  // Windows removed from outside: the browser reports itself closed at once.
  SimDesktop d;
  PatternPage page;
  const SimBrowser b(d, page, Options());
  d.RemoveWindow(b.Frame());
  EXPECT_EQ(b.Frame(), kNoWindow);
  EXPECT_EQ(b.PageArea(), kNoWindow);
}

}  // namespace
}  // namespace trufflo::sim
