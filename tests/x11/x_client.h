#pragma once
// Another program on the test's display: plain Xlib windows with the names
// and pictures a test gives them, as a browser would make them, on a
// connection of their own (the backend's connection is not theirs).
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/bitmap.h"
#include "platform/colour.h"
#include "platform/geometry.h"

namespace trufflo::xtest {

/// A top-level (or child) window to make.
struct WindowSpec {
  std::string instance = "navigator";
  std::string cls = "Test-browser";
  /// _NET_WM_NAME (UTF-8); not set when empty.
  std::string netTitle;
  /// WM_NAME as ICCCM STRING (Latin-1 bytes); not set when absent.
  std::optional<std::string> latin1Title;
  /// Where (the client area, in the parent) and how large.
  Rect rect{100, 100, 700, 600};
  /// The colour the window shows.
  Colour fill = MakeColour(0x20, 0x40, 0x60);
  /// A parent other than the root.
  Window parent = 0;
  bool overrideRedirect = false;
  int borderWidth = 0;
  bool map = true;
  /// Events the test wants to read on this window.
  long eventMask = 0;
};

/// Waits until `done` holds, up to `timeoutMs`; whether it did.
inline bool WaitFor(const std::function<bool()>& done, int timeoutMs = 5000) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

class XClient {
 public:
  explicit XClient(const std::string& display);
  ~XClient();
  XClient(const XClient&) = delete;
  XClient& operator=(const XClient&) = delete;

  bool Ok() const { return d != nullptr; }
  Window Root() const { return DefaultRootWindow(d); }
  Atom AtomOf(const char* name) { return XInternAtom(d, name, False); }

  /// Makes (and maps, unless told not to) a window, placed where asked even
  /// under a window manager; waits until it is viewable.
  Window Make(const WindowSpec& desc);
  /// Gives `w` a picture as its background, which the server repaints by itself.
  void ShowPicture(Window w, const Bitmap& picture);
  /// Shows rectangles of colours in `w` (any screen depth), later ones over
  /// earlier ones; what no rectangle covers is undefined.
  void ShowRects(Window w, int width, int height, const std::vector<std::pair<Rect, Colour>>& rects);
  /// Waits until `w` is viewable (or not).
  bool WaitViewable(Window w, bool viewable = true);
  /// A format-32 property's items (empty when missing).
  std::vector<unsigned long> Items(Window w, const char* property);
  /// The next event of `type` on `w`, waiting up to `timeoutMs`.
  std::optional<XEvent> NextEvent(Window w, int type, int timeoutMs = 3000);
  /// The window manager's frame around a client: its ancestor below the root.
  Window FrameOf(Window w);
  /// `w`'s outer corner and size in root coordinates.
  Rect Geometry(Window w);

  Display* d = nullptr;

 private:
  std::vector<Pixmap> pixmaps_;
};

}  // namespace trufflo::xtest
