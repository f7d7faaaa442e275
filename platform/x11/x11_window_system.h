#pragma once
// The window system of an X11 desktop, read through EWMH and ICCCM.
//
// Which X window a WindowId names: for a top-level window, the client
// window, the one that holds WM_STATE and the program's names (WM_CLASS,
// WM_NAME), never the window manager's frame around it. The frame shows in
// its outer rectangle (_NET_FRAME_EXTENTS). Below a client window, its own
// child windows. The root window is the desktop window.
//
// Class names: X11 gives a window two names in WM_CLASS, the instance
// ("Navigator", "127.0.0.1__page.html", "chromium (/home/…)") and the class
// ("firefox-esr", "Chromium"). ClassName answers the class alone (the
// instance where a window has no class). The class names the program, as
// a window class does on other window systems, and the core compares it
// exactly (the bug-report window) or by substring (the finder's lists).
// The instance varies per window: browsers put a page's address or the
// profile's folder there, which would let a user's folder or a page's name
// match an excluded class, and can be longer than the finder reads.
//
// Threads: see X11Connection.
#include <string>
#include <vector>

#include "platform/window_system.h"
#include "platform/x11/x11_connection.h"

namespace trufflo::x11 {

class X11WindowSystem final : public WindowSystem {
 public:
  explicit X11WindowSystem(X11Connection& connection) : c_(connection) {}

  /// The window manager's client windows, topmost first, from
  /// _NET_CLIENT_LIST_STACKING; without an EWMH window manager, the root's
  /// children (each, or its descendant that holds WM_STATE), topmost first.
  std::vector<WindowId> TopLevelWindows() override;
  bool IsWindow(WindowId w) override;
  /// The class part of WM_CLASS (see above).
  std::string ClassName(WindowId w) override;
  /// _NET_WM_NAME (UTF-8), else WM_NAME converted to UTF-8.
  std::string Title(WindowId w) override;
  /// In a Wayland session (WAYLAND_DISPLAY or XDG_SESSION_TYPE say so) the
  /// X display is Xwayland's, which shows only the programs that run on X.
  std::string UnseenWindowsNote() override;
  /// Whether the window is viewable: mapped, and its ancestors too. A
  /// minimised window, or one on another virtual desktop, is not.
  bool IsVisible(WindowId w) override;
  /// _NET_WM_STATE_HIDDEN, or WM_STATE iconic.
  bool IsMinimised(WindowId w) override;
  /// The window with its border, and the frame the window manager drew
  /// around it (_NET_FRAME_EXTENTS; the frame window itself where a
  /// reparenting manager does not tell the extents).
  bool OuterRect(WindowId w, Rect& out) override;
  /// The window inside its border.
  bool ClientRect(WindowId w, Rect& out) override;
  /// Depth first; each window's children topmost first.
  std::vector<WindowId> Descendants(WindowId w) override;
  /// The deepest viewable window at the point. A point on a window
  /// manager's frame or title bar answers the client window in that frame;
  /// the root where no window is; kNoWindow off the screen.
  WindowId WindowAtPoint(Point screen) override;
  /// The root for a client window (whatever frame holds it), the X parent
  /// for other windows, kNoWindow for the root.
  WindowId Parent(WindowId w) override;
  WindowId DesktopWindow() override;
  /// _NET_ACTIVE_WINDOW; without an EWMH window manager, the client window
  /// that holds the input focus.
  WindowId ForegroundWindow() override;
  /// Asks the window manager to activate the window (_NET_ACTIVE_WINDOW as
  /// a pager asks); without one, raises it and gives it the input focus.
  /// The manager's answer comes later: true means the request went out.
  bool SetForegroundWindow(WindowId w) override;
  /// New outer size, frame included; the top-left corner stays.
  bool ResizeWindow(WindowId w, int width, int height) override;
  bool MoveWindow(WindowId w, Point topLeft) override;
  /// _NET_WM_STATE_ABOVE added or removed; false without a window manager
  /// that keeps windows above others.
  bool SetTopmost(WindowId w, bool topmost) override;
  const WindowClassLists& ClassLists() override;

 private:
  /// `w` inside its border in root coordinates, and the border's width;
  /// false when `w` is no window.
  bool Placement(XId w, Rect& inside, int& border);
  /// Whether `w` holds WM_STATE: a client window of the window manager.
  bool HasWmState(XId w);
  /// The first window at or below `w` that holds WM_STATE (0 for none).
  XId ClientBelow(XId w);
  /// X parent of `w`; 0 when `w` is gone or the root.
  XId XParent(XId w);
  /// _NET_FRAME_EXTENTS left, right, top, bottom; false when not set.
  bool FrameExtents(XId w, int extents[4]);

  X11Connection& c_;
};

}  // namespace trufflo::x11
