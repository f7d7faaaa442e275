#pragma once
// The window system: top-level windows, their names and places, and the
// foreground window.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/geometry.h"
#include "platform/window_classes.h"

namespace trufflo {

/// Names a window of the window system. A plain number, never a pointer: a
/// window that has gone away simply answers nothing.
using WindowId = std::uint64_t;
inline constexpr WindowId kNoWindow = 0;

class WindowSystem {
 public:
  virtual ~WindowSystem() = default;

  /// Every top-level window, topmost first (the stacking order).
  virtual std::vector<WindowId> TopLevelWindows() = 0;
  /// Whether `w` still names a window.
  virtual bool IsWindow(WindowId w) = 0;
  /// The window's class name; empty for no window.
  virtual std::string ClassName(WindowId w) = 0;
  /// The window's title; empty for no window.
  virtual std::string Title(WindowId w) = 0;
  /// Whether the window is shown (not hidden).
  virtual bool IsVisible(WindowId w) = 0;
  /// Whether the window is minimised.
  virtual bool IsMinimised(WindowId w) = 0;
  /// The outer rectangle, frame and title bar included, in screen
  /// coordinates (right = left + width). False when `w` is no window.
  virtual bool OuterRect(WindowId w, Rect& out) = 0;
  /// The client area (inside frame and title bar) in screen coordinates
  /// (right = left + width); the outer rectangle for a window without a
  /// frame. False when `w` is no window.
  virtual bool ClientRect(WindowId w, Rect& out) = 0;
  /// All descendants of `w`, depth first in enumeration order.
  virtual std::vector<WindowId> Descendants(WindowId w) = 0;
  /// The deepest visible window at a screen point; kNoWindow outside all.
  virtual WindowId WindowAtPoint(Point screen) = 0;
  /// The parent of a child window; for a top-level window the desktop
  /// window or kNoWindow, as the window system has it.
  virtual WindowId Parent(WindowId w) = 0;
  /// The desktop (root) window.
  virtual WindowId DesktopWindow() = 0;
  /// The window that receives keyboard input; kNoWindow when none.
  virtual WindowId ForegroundWindow() = 0;
  /// Makes `w` the foreground window and raises it. False when refused; a
  /// minimised window stays minimised.
  virtual bool SetForegroundWindow(WindowId w) = 0;
  /// Gives `w` a new outer size, keeping its position and its place in the
  /// stacking order.
  virtual bool ResizeWindow(WindowId w, int width, int height) = 0;
  /// Puts `w`'s outer top-left corner at a screen point, keeping its size
  /// and its place in the stacking order, without activating it.
  virtual bool MoveWindow(WindowId w, Point topLeft) = 0;
  /// Places `w` above all normal windows (or takes that away), without
  /// moving, resizing or activating it.
  virtual bool SetTopmost(WindowId w, bool topmost) = 0;
  /// The class names the game window finder works with on this window system.
  virtual const WindowClassLists& ClassLists() = 0;
  /// Why some programs' windows are not seen here, and what to do about it,
  /// in words fit to show the user; empty where every window is.
  virtual std::string UnseenWindowsNote() { return {}; }
};

}  // namespace trufflo
