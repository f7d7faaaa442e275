#pragma once
// A simulated web browser on the simulated desktop: a framed top-level
// window with a title bar and (optionally) a tab and address strip, and a
// page-area child window that shows one page. Four families with the window
// classes real browsers have; a zoom level that the usual keys step and
// reset; a display scale (device pixel ratio) at which page pixels repeat
// as real browsers repeat them; resizing that changes the page area; a
// page placed or scrolled anywhere inside the page area. Clicks on the
// page reach the page at page coordinates, and virtual time reaches it
// through the desktop's clock.
//
// The browser knows nothing of what it shows: a PageSource draws the page
// and answers its clicks (the stand-in game supplies one).
#include <cstdint>
#include <memory>
#include <string>

#include "platform/bitmap.h"
#include "platform/colour.h"
#include "platform/geometry.h"
#include "platform/sim/pixel_repeat.h"
#include "platform/sim/sim_desktop.h"

namespace trufflo::sim {

/// The browser families the program tells apart by window class.
enum class BrowserFamily {
  /// Top-level "Chrome_WidgetWin_1" with a "Chrome_RenderWidgetHostHWND" page area.
  Chrome,
  /// Top-level "MozillaWindowClass" with a "MozillaWindowClass" page area.
  Mozilla,
  /// Top-level "IEFrame"; the page area "Internet Explorer_Server" sits inside
  /// a "Shell DocObject View".
  InternetExplorer,
  /// Top-level "ApplicationFrameWindow" whose descendant
  /// "Windows.UI.Core.CoreWindow", titled "Microsoft Edge", is the page area.
  Edge,
};

/// How the window manager and the browser decorate the page: frame
/// thickness at each edge, title bar, and the browser's own strip.
struct BrowserLook {
  /// Frame thickness; `top` is the part above the title bar.
  Insets border{SimDesktop::kFrameWidth, SimDesktop::kFrameWidth, SimDesktop::kFrameWidth,
                SimDesktop::kFrameWidth};
  int titleBar = SimDesktop::kTitleBarHeight;
  /// Tab and address strip between title bar and page area; 0 for an
  /// app-mode window without one.
  int toolbar = SimDesktop::kBrowserToolbarHeight;

  /// The outer rectangle, top-left at `topLeft`, of a window of this look
  /// whose page area is width x height.
  Rect OuterFor(Point topLeft, int width, int height) const {
    return Rect{topLeft.x, topLeft.y, topLeft.x + border.left + width + border.right,
                topLeft.y + border.top + titleBar + toolbar + height + border.bottom};
  }
  /// This look on a display of scale `s`: the browser's strip grows with
  /// the scale (rounded), the window manager's frame and title bar do not.
  BrowserLook ScaledBy(ScaleRatio s) const {
    BrowserLook l = *this;
    l.toolbar = ScaleRounded(toolbar, s);
    return l;
  }
};

/// What a browser shows: a page of a fixed size at 100 % zoom, which
/// changes now and then, answers clicks and lives in virtual time.
class PageSource {
 public:
  virtual ~PageSource() = default;
  /// The page's size in page pixels (100 % zoom).
  virtual int PageWidth() const = 0;
  virtual int PageHeight() const = 0;
  /// Changes whenever the page would draw something else.
  virtual std::uint64_t Version() const = 0;
  /// The page at 100 % zoom, PageWidth() x PageHeight(), 24 bits per pixel.
  virtual BitmapPtr Render() const = 0;
  /// A click of the primary button at a page point (inside the page).
  virtual void Click(Point page) = 0;
  /// Virtual time passed: `ms` milliseconds since the last call.
  virtual void AdvanceTime(std::uint64_t ms) = 0;
};

/// Everything a new browser window is made of.
struct BrowserOptions {
  BrowserFamily family = BrowserFamily::Chrome;
  /// The document title; the window title adds the family's suffix.
  std::string pageTitle = "Grunzel - Vossa";
  /// Outer rectangle in screen coordinates (right = left + width).
  Rect outer{100, 80, 100 + 1000, 80 + 760};
  BrowserLook look;
  /// Where the page's top-left lies in the page area, in page-area pixels
  /// (the zoom scales the page about this corner); negative values scroll
  /// the page up or left.
  Point pageOffset{0, 0};
  /// What the page area shows around the page.
  Colour pageAreaColour = MakeColour(0xFF, 0xFF, 0xFF);
  /// Zoom in percent (25 to 500); the page renders scaled at anything but
  /// 100, each screen pixel the average of the page pixels it covers.
  int zoomPercent = 100;
  /// The display's scale (device pixel ratio), which Control+0 keeps. At
  /// 100 % zoom each page pixel shows as a run of screen pixels as
  /// `displayRepeat` says (pageOffset stays in screen pixels, the runs start
  /// at the page's top-left); at other zooms the page renders at zoom x
  /// scale, averaged as above. The browser's strip (look.toolbar) is drawn
  /// that much taller; frame and title bar are not.
  ScaleRatio displayScale{1, 1};
  /// Which page pixel a screen pixel shows on a scaled display: Centred as
  /// Chromium draws, FromLeft as Firefox does.
  PixelRepeat displayRepeat = PixelRepeat::Centred;
  /// The page draws its canvas at the device pixel ratio itself, smoothed,
  /// as many games do: on a scaled display nothing repeats, and the page is
  /// 1:1 only at the zoom whose product with the scale is 1.
  bool canvasAtDeviceRatio = false;
  /// The program the windows belong to.
  std::string program = "browser";
  /// Becomes the foreground window when created.
  bool activate = true;
  /// How late the page area shows a change of the page, in milliseconds of
  /// virtual time: a busy browser repaints a while after the click that
  /// changed the page. 0 draws at once.
  std::uint32_t redrawDelayMs = 0;

  /// The outer rectangle, top-left at `topLeft`, of a window whose page area
  /// just holds a page of pageWidth x pageHeight page pixels at 100 % zoom
  /// with the page at its top-left, on this display.
  Rect OuterForPage(Point topLeft, int pageWidth, int pageHeight) const {
    return look.ScaledBy(displayScale)
        .OuterFor(topLeft, ScaledLength(pageWidth, displayScale, displayRepeat),
                  ScaledLength(pageHeight, displayScale, displayRepeat));
  }
};

class SimBrowser {
 public:
  /// Opens a browser window on `desktop` showing `page`. Both must outlive
  /// the browser (or Close() it first).
  SimBrowser(SimDesktop& desktop, PageSource& page, const BrowserOptions& options);
  /// Closes the windows if they are still there.
  ~SimBrowser();
  SimBrowser(const SimBrowser&) = delete;
  SimBrowser& operator=(const SimBrowser&) = delete;

  /// The top-level window; kNoWindow once closed.
  WindowId Frame() const;
  /// The page-area window; kNoWindow once closed.
  WindowId PageArea() const;
  BrowserFamily Family() const;

  /// The page area in screen coordinates (right = left + width); all zero
  /// once closed.
  Rect PageAreaRect() const;
  /// Where a page point shows on the screen at the current zoom and scroll:
  /// the screen pixel whose centre lies on that page pixel (at zooms below
  /// 100 a neighbour where the page pixel has none; on a scaled display at
  /// 100 % zoom the middle pixel of the page pixel's run). A click there
  /// reaches the page at that point.
  Point PageToScreen(Point page) const;
  /// Where a page point lies in the frame window's coordinates (the
  /// program's window coordinates of the game window).
  Point PageToWindow(Point page) const;
  /// The page pixel that the frame window's pixel `window` shows (where a
  /// click there reaches the page); false where the page area shows no page.
  bool WindowToPage(Point window, Point& page) const;

  int ZoomPercent() const;
  ScaleRatio DisplayScale() const;
  PixelRepeat DisplayRepeat() const;
  /// Sets the zoom as the browser's settings do: any value, clamped to the
  /// zoom steps' range (25 to 500); the zoom keys step from there.
  void SetZoomPercent(int percent);
  /// A frozen page (its script stopped, its server gone) neither answers
  /// clicks nor moves on in time, and the page area keeps what it showed.
  void SetFrozen(bool frozen);
  bool IsFrozen() const;
  /// Moves the page's top-left inside the page area (page-area pixels).
  void SetPageOffset(Point offset);
  Point PageOffset() const;

  /// Draws the page anew if it, the zoom, the offset or the page area's
  /// size changed since it was last drawn. Runs by itself after clicks,
  /// keys and clock advances; call it after changing the page or resizing
  /// the window from outside. Notices windows removed from outside: the
  /// browser is closed then.
  void Refresh();
  /// Closes the browser: its windows go away.
  void Close();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace trufflo::sim
