#include "platform/sim/sim_browser.h"

#include <array>
#include <vector>

#include "platform/sim/page_zoom.h"

namespace trufflo::sim {

namespace {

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
        zoom(ClampZoom(options.zoomPercent)),
        scale(options.displayScale),
        repeat(options.displayRepeat),
        deviceCanvas(options.canvasAtDeviceRatio),
        offset(options.pageOffset),
        redrawDelayMs(options.redrawDelayMs) {}

  /// Whether both the frame and the page area are still on the desktop.
  bool Open() const { return frame != kNoWindow && desktop.IsWindow(frame) && desktop.IsWindow(pageArea); }

  /// Builds the family's windows and starts listening to input and time.
  void OpenWindows(const BrowserOptions& options);
  void Close();
  /// Closes a browser whose windows went away; redraws a changed page.
  void Check();
  void OnInput(const InputEvent& e);
  void OnClock(std::uint64_t elapsed);
  /// The page point under a page-area point; false outside the page.
  bool PagePoint(Point local, Point& out) const;
  /// Where page point `p` shows in the page area (see PageToScreen).
  Point LocalPoint(Point p) const;
  /// The zoom and display scale the page shows at now.
  PageView View() const { return PageView{zoom, scale, repeat, deviceCanvas}; }

  SimDesktop& desktop;
  PageSource& page;
  BrowserFamily family;
  Colour pageAreaColour;
  int zoom;
  ScaleRatio scale;
  PixelRepeat repeat;
  bool deviceCanvas;
  Point offset;
  std::uint32_t redrawDelayMs;
  /// When a change not yet shown was first seen (virtual ms), with a delay.
  bool changePending = false;
  std::uint64_t changeSeenAt = 0;
  bool everDrawn = false;
  bool frozen = false;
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
  const BrowserLook look = options.look.ScaledBy(scale);
  desc.decoration = Decoration{look.border, look.titleBar, look.toolbar};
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
  if (now == drawn || frozen) {
    changePending = false;
    return;
  }
  if (redrawDelayMs > 0 && everDrawn) {
    // The page area shows the page as it is when the late repaint comes.
    const std::uint64_t t = desktop.GetClock().Elapsed();
    if (!changePending) {
      changePending = true;
      changeSeenAt = t;
    }
    if (t < changeSeenAt + redrawDelayMs) return;
  }
  changePending = false;
  everDrawn = true;
  drawn = now;
  auto picture = Bitmap::Create(area.Width(), area.Height(), 24);
  if (!picture) {  // an empty page area
    desktop.ClearContent(pageArea);
    return;
  }
  // A page that fails to draw (or breaks its 24-bit promise) shows as an empty page area.
  const BitmapPtr rendered = page.Render();
  if (rendered && rendered->BitsPerPixel() == 24)
    View().Draw(*rendered, offset, pageAreaColour, *picture);
  else
    FillPicture(*picture, pageAreaColour);
  desktop.SetContent(pageArea, *picture);
}

bool SimBrowser::Impl::PagePoint(Point local, Point& out) const {
  return View().PagePoint(local, offset, page.PageWidth(), page.PageHeight(), out);
}

Point SimBrowser::Impl::LocalPoint(Point p) const { return View().LocalPoint(p, offset); }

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
      if (e.key == KeyCode::Plus) zoom = StepZoom(zoom, true);
      if (e.key == KeyCode::Minus) zoom = StepZoom(zoom, false);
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
        if (click && !frozen) page.Click(p);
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
  if (Open() && !frozen) page.AdvanceTime(delta);
  Check();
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
  const Point local = impl_->LocalPoint(page);
  return Point{area.left + local.x, area.top + local.y};
}

Point SimBrowser::PageToWindow(Point page) const {
  const Rect frame = impl_->Open() ? impl_->desktop.ScreenRect(impl_->frame) : Rect{};
  const Point screen = PageToScreen(page);
  return Point{screen.x - frame.left, screen.y - frame.top};
}

bool SimBrowser::WindowToPage(Point window, Point& page) const {
  if (!impl_->Open()) return false;
  const Rect frame = impl_->desktop.ScreenRect(impl_->frame);
  const Rect area = PageAreaRect();
  const Point screen{frame.left + window.x, frame.top + window.y};
  if (screen.x < area.left || screen.y < area.top || screen.x >= area.right || screen.y >= area.bottom) return false;
  return impl_->PagePoint(Point{screen.x - area.left, screen.y - area.top}, page);
}

int SimBrowser::ZoomPercent() const { return impl_->zoom; }

ScaleRatio SimBrowser::DisplayScale() const { return impl_->scale; }

PixelRepeat SimBrowser::DisplayRepeat() const { return impl_->repeat; }

void SimBrowser::SetZoomPercent(int percent) {
  impl_->zoom = ClampZoom(percent);
  impl_->Check();
}

void SimBrowser::SetFrozen(bool frozen) {
  impl_->frozen = frozen;
  impl_->Check();
}

bool SimBrowser::IsFrozen() const { return impl_->frozen; }

void SimBrowser::SetPageOffset(Point offset) {
  impl_->offset = offset;
  impl_->Check();
}

Point SimBrowser::PageOffset() const { return impl_->offset; }

void SimBrowser::Refresh() { impl_->Check(); }

void SimBrowser::Close() { impl_->Close(); }

}  // namespace trufflo::sim
