#include "platform/sim/sim_browser.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace trufflo::sim {

namespace {

constexpr std::array<int, 17> kZoomSteps = {25, 33, 50, 67, 75, 80, 90, 100, 110,
                                            125, 150, 175, 200, 250, 300, 400, 500};

/// A window between the frame and the page, or the page area itself.
struct Layer {
  const char* className;
  const char* title;
};

/// The windows a browser family is made of.
struct FamilyShape {
  const char* frameClass;
  /// What the window title adds to the page title.
  const char* titleSuffix;
  /// The nested children inside the frame, outermost first; the last one is
  /// the page area. Each fills its parent.
  std::array<Layer, 2> layers;
  int depth;
};

FamilyShape ShapeOf(BrowserFamily family) {
  switch (family) {
    case BrowserFamily::Chrome:
      return {"Chrome_WidgetWin_1", " - Chromium", {{{"Chrome_RenderWidgetHostHWND", "Chrome Legacy Window"}}}, 1};
    case BrowserFamily::Mozilla:
      return {"MozillaWindowClass", " \xE2\x80\x94 Mozilla Firefox", {{{"MozillaWindowClass", ""}}}, 1};
    case BrowserFamily::InternetExplorer:
      return {"IEFrame",
              " - Internet Explorer",
              {{{"Shell DocObject View", ""}, {"Internet Explorer_Server", ""}}},
              2};
    case BrowserFamily::Edge:
      return {"ApplicationFrameWindow",
              " - Microsoft Edge",
              {{{"Windows.UI.Core.CoreWindow", "Microsoft Edge"}}},
              1};
  }
  return ShapeOf(BrowserFamily::Chrome);
}

/// Floor of a / b for b > 0, also for negative a.
constexpr std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// A zoomed pixel k (counted from the page's top-left, in page-area pixels)
// shows the page pixel under its centre; page pixel p shows at the zoomed
// pixel holding the centre of its image. At 100 % both are the identity,
// and above 100 % the one undoes the other.

/// The page coordinate zoomed pixel `k` shows.
int PageCoordinate(std::int64_t k, int zoom) { return static_cast<int>(FloorDiv((2 * k + 1) * 100, 2 * zoom)); }

/// The zoomed pixel where page coordinate `p` shows.
int ZoomedCoordinate(std::int64_t p, int zoom) { return static_cast<int>(FloorDiv((2 * p + 1) * zoom, 200)); }

/// How many zoomed pixels show a page length: those whose centre lies on the page.
std::int64_t ZoomedLength(int length, int zoom) {
  const std::int64_t span = 2 * std::int64_t{zoom} * length - 100;  // k < span / 200
  return span <= 0 ? 0 : (span + 199) / 200;
}

/// The page pixels one zoomed pixel covers along an axis, with the length
/// of each overlap as its weight (a box filter).
struct Taps {
  int first = 0;
  int count = 0;
  std::array<int, 6> weight{};  // zoom >= 25 covers at most 5 page pixels
  int total = 0;
};

Taps AxisTaps(std::int64_t k, int zoom, int length) {
  // Units of 1 / zoom page pixels: zoomed pixel k spans [100k, 100k + 100),
  // page pixel i spans [i * zoom, (i + 1) * zoom).
  const std::int64_t lo = 100 * k, hi = lo + 100;
  Taps t;
  t.first = static_cast<int>(lo / zoom);
  const int last = std::min<std::int64_t>(length - 1, (hi - 1) / zoom);
  for (int i = t.first; i <= last && t.count < static_cast<int>(t.weight.size()); ++i) {
    const std::int64_t overlap = std::min(hi, std::int64_t{i + 1} * zoom) - std::max(lo, std::int64_t{i} * zoom);
    t.weight[static_cast<std::size_t>(t.count++)] = static_cast<int>(overlap);
    t.total += static_cast<int>(overlap);
  }
  return t;
}

/// Fills a 24-bit picture with one colour.
void Fill(Bitmap& b, Colour c) {
  const std::uint8_t px[3] = {static_cast<std::uint8_t>(BlueOf(c)), static_cast<std::uint8_t>(GreenOf(c)),
                              static_cast<std::uint8_t>(RedOf(c))};
  std::uint8_t* first = b.TopRow(0);
  for (int x = 0; x < b.Width(); ++x) std::memcpy(first + 3 * x, px, 3);
  for (int y = 1; y < b.Height(); ++y) std::memcpy(b.TopRow(y), first, static_cast<std::size_t>(b.Width()) * 3);
}

/// Draws `page` (24 bits) zoomed into `out` with its top-left at `offset`;
/// the rest of `out` gets `background`.
void DrawZoomed(const Bitmap& page, int zoom, Point offset, Colour background, Bitmap& out) {
  Fill(out, background);
  const std::int64_t x0 = std::max<std::int64_t>(0, offset.x);
  const std::int64_t x1 = std::min<std::int64_t>(out.Width(), offset.x + ZoomedLength(page.Width(), zoom));
  const std::int64_t y0 = std::max<std::int64_t>(0, offset.y);
  const std::int64_t y1 = std::min<std::int64_t>(out.Height(), offset.y + ZoomedLength(page.Height(), zoom));
  if (x0 >= x1 || y0 >= y1) return;
  std::vector<Taps> columns;
  columns.reserve(static_cast<std::size_t>(x1 - x0));
  for (std::int64_t x = x0; x < x1; ++x) columns.push_back(AxisTaps(x - offset.x, zoom, page.Width()));
  for (std::int64_t y = y0; y < y1; ++y) {
    const Taps row = AxisTaps(y - offset.y, zoom, page.Height());
    std::uint8_t* to = out.TopRow(static_cast<int>(y)) + 3 * x0;
    for (const Taps& col : columns) {
      int sum[3] = {0, 0, 0};
      for (int j = 0; j < row.count; ++j) {
        const std::uint8_t* from = page.TopRow(row.first + j) + 3 * col.first;
        for (int i = 0; i < col.count; ++i) {
          const int w = row.weight[static_cast<std::size_t>(j)] * col.weight[static_cast<std::size_t>(i)];
          for (int c = 0; c < 3; ++c) sum[c] += w * from[3 * i + c];
        }
      }
      const int total = row.total * col.total;
      for (int c = 0; c < 3; ++c) *to++ = static_cast<std::uint8_t>((sum[c] + total / 2) / total);
    }
  }
}

}  // namespace

struct SimBrowser::Impl {
  /// What the page area shows now; drawn anew when any of it changes.
  struct Drawn {
    std::uint64_t version = 0;
    int zoom = 0;
    Point offset;
    int width = -1;
    int height = -1;
    friend bool operator==(const Drawn&, const Drawn&) = default;
  };

  Impl(SimDesktop& d, PageSource& p, const BrowserOptions& options)
      : desktop(d),
        page(p),
        family(options.family),
        pageAreaColour(options.pageAreaColour),
        zoom(std::clamp(options.zoomPercent, kZoomSteps.front(), kZoomSteps.back())),
        offset(options.pageOffset) {}

  /// Whether both the frame and the page area are still on the desktop.
  bool Open() const { return frame != kNoWindow && desktop.IsWindow(frame) && desktop.IsWindow(pageArea); }

  /// Builds the family's windows and starts listening to input and time.
  void OpenWindows(const BrowserOptions& options);
  void Close();
  /// Closes a browser whose windows went away; redraws a changed page.
  void Check();
  void OnInput(const InputEvent& e);
  void OnClock(std::uint64_t elapsed);
  void StepZoom(bool up);
  /// The page point under a page-area point; false outside the page.
  bool PagePoint(Point local, Point& out) const;

  SimDesktop& desktop;
  PageSource& page;
  BrowserFamily family;
  Colour pageAreaColour;
  int zoom;
  Point offset;
  WindowId frame = kNoWindow;
  WindowId pageArea = kNoWindow;
  int clockListener = 0;
  std::uint64_t lastElapsed = 0;
  bool controlDown = false;
  bool pressedOnPage = false;  // the primary button went down on the page
  Drawn drawn;
};

void SimBrowser::Impl::OpenWindows(const BrowserOptions& options) {
  const FamilyShape shape = ShapeOf(family);
  WindowSpec desc = WindowSpec::TopLevel(shape.frameClass, options.pageTitle + shape.titleSuffix, options.outer);
  desc.program = options.program;
  desc.activate = options.activate;
  desc.background = MakeColour(0xFF, 0xFF, 0xFF);
  desc.decoration = Decoration{options.look.border, options.look.titleBar, options.look.toolbar};
  frame = desktop.AddWindow(desc);

  std::vector<WindowId> windows{frame};
  for (int i = 0; i < shape.depth; ++i) {
    const Layer& layer = shape.layers[static_cast<std::size_t>(i)];
    WindowSpec child = WindowSpec::Child(windows.back(), layer.className, Rect{});
    child.title = layer.title;
    child.background = pageAreaColour;
    child.fillParent = i == 0 ? desc.decoration.ClientInsets() : Insets{};
    windows.push_back(desktop.AddWindow(child));
  }
  pageArea = windows.back();
  // Mouse events go to the deepest window under the pointer and keys to the
  // frame: every window of the browser passes them on.
  for (WindowId w : windows) desktop.SetInputHandler(w, [this](const InputEvent& e) { OnInput(e); });
  lastElapsed = desktop.GetClock().Elapsed();
  clockListener = desktop.AddClockListener([this](std::uint64_t elapsed) { OnClock(elapsed); });
  Check();
}

void SimBrowser::Impl::Close() {
  if (clockListener != 0) desktop.RemoveClockListener(clockListener);
  clockListener = 0;
  // Removing the frame takes the page area with it; a page area removed on
  // its own leaves the frame to remove.
  if (frame != kNoWindow && desktop.IsWindow(frame)) desktop.RemoveWindow(frame);
  frame = pageArea = kNoWindow;
  pressedOnPage = controlDown = false;
}

void SimBrowser::Impl::Check() {
  if (frame == kNoWindow) return;
  if (!Open()) {
    Close();
    return;
  }
  const Rect area = desktop.ScreenRect(pageArea);
  const Drawn now{page.Version(), zoom, offset, area.Width(), area.Height()};
  if (now == drawn) return;
  drawn = now;
  auto picture = Bitmap::Create(area.Width(), area.Height(), 24);
  if (!picture) {  // an empty page area
    desktop.ClearContent(pageArea);
    return;
  }
  // A page that fails to draw (or breaks its 24-bit promise) shows as an empty page area.
  const BitmapPtr rendered = page.Render();
  if (rendered && rendered->BitsPerPixel() == 24)
    DrawZoomed(*rendered, zoom, offset, pageAreaColour, *picture);
  else
    Fill(*picture, pageAreaColour);
  desktop.SetContent(pageArea, *picture);
}

bool SimBrowser::Impl::PagePoint(Point local, Point& out) const {
  const std::int64_t kx = std::int64_t{local.x} - offset.x, ky = std::int64_t{local.y} - offset.y;
  if (kx < 0 || ky < 0) return false;
  out = Point{PageCoordinate(kx, zoom), PageCoordinate(ky, zoom)};
  return out.x < page.PageWidth() && out.y < page.PageHeight();
}

void SimBrowser::Impl::OnInput(const InputEvent& e) {
  if (!Open()) {
    Check();
    return;
  }
  switch (e.kind) {
    case EventKind::KeyDown:
    case EventKind::KeyUp: {
      const bool down = e.kind == EventKind::KeyDown;
      if (e.key == KeyCode::Control) controlDown = down;
      if (!down || !controlDown) break;
      if (e.key == KeyCode::Plus) StepZoom(true);
      if (e.key == KeyCode::Minus) StepZoom(false);
      if (e.key == KeyCode::Digit0) zoom = 100;
      break;
    }
    case EventKind::ButtonDown:
    case EventKind::ButtonUp: {
      if (e.button != MouseButton::Left) break;
      // Only the page area (or a window inside it) shows the page.
      bool onPageArea = false;
      for (WindowId w = e.window; w != kNoWindow && !onPageArea; w = desktop.Parent(w)) onPageArea = w == pageArea;
      const Rect area = desktop.ScreenRect(pageArea);
      Point p;
      const bool onPage = onPageArea && PagePoint(Point{e.screen.x - area.left, e.screen.y - area.top}, p);
      if (e.kind == EventKind::ButtonDown) {
        pressedOnPage = onPage;
      } else {
        const bool click = pressedOnPage && onPage;
        pressedOnPage = false;
        if (click) page.Click(p);
      }
      break;
    }
    case EventKind::Move: return;
  }
  Check();
}

void SimBrowser::Impl::OnClock(std::uint64_t elapsed) {
  // A listener that sleeps runs the others with a later time first; an
  // earlier time arriving after that has nothing left to pass on.
  if (elapsed <= lastElapsed) return;
  const std::uint64_t delta = elapsed - lastElapsed;
  lastElapsed = elapsed;
  if (Open()) page.AdvanceTime(delta);
  Check();
}

void SimBrowser::Impl::StepZoom(bool up) {
  if (up) {
    const auto next = std::upper_bound(kZoomSteps.begin(), kZoomSteps.end(), zoom);
    if (next != kZoomSteps.end()) zoom = *next;
  } else {
    const auto next = std::lower_bound(kZoomSteps.begin(), kZoomSteps.end(), zoom);
    if (next != kZoomSteps.begin()) zoom = *(next - 1);
  }
}

SimBrowser::SimBrowser(SimDesktop& desktop, PageSource& page, const BrowserOptions& options)
    : impl_(std::make_unique<Impl>(desktop, page, options)) {
  impl_->OpenWindows(options);
}

SimBrowser::~SimBrowser() { impl_->Close(); }

WindowId SimBrowser::Frame() const { return impl_->Open() ? impl_->frame : kNoWindow; }

WindowId SimBrowser::PageArea() const { return impl_->Open() ? impl_->pageArea : kNoWindow; }

BrowserFamily SimBrowser::Family() const { return impl_->family; }

Rect SimBrowser::PageAreaRect() const { return impl_->Open() ? impl_->desktop.ScreenRect(impl_->pageArea) : Rect{}; }

Point SimBrowser::PageToScreen(Point page) const {
  const Rect area = PageAreaRect();
  return Point{area.left + impl_->offset.x + ZoomedCoordinate(page.x, impl_->zoom),
               area.top + impl_->offset.y + ZoomedCoordinate(page.y, impl_->zoom)};
}

Point SimBrowser::PageToWindow(Point page) const {
  const Rect frame = impl_->Open() ? impl_->desktop.ScreenRect(impl_->frame) : Rect{};
  const Point screen = PageToScreen(page);
  return Point{screen.x - frame.left, screen.y - frame.top};
}

int SimBrowser::ZoomPercent() const { return impl_->zoom; }

void SimBrowser::SetZoomPercent(int percent) {
  impl_->zoom = std::clamp(percent, kZoomSteps.front(), kZoomSteps.back());
  impl_->Check();
}

void SimBrowser::SetPageOffset(Point offset) {
  impl_->offset = offset;
  impl_->Check();
}

Point SimBrowser::PageOffset() const { return impl_->offset; }

void SimBrowser::Refresh() { impl_->Check(); }

void SimBrowser::Close() { impl_->Close(); }

}  // namespace trufflo::sim
