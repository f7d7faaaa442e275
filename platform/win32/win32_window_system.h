#pragma once
// The Windows window manager: top-level windows in z-order, their classes,
// titles and rectangles, the window at a point, the foreground window, and
// resizing and stacking of other programs' windows.
#include "platform/window_system.h"

namespace trufflo::win32 {

class Win32WindowSystem final : public WindowSystem {
 public:
  /// EnumWindows: every top-level window, topmost first.
  std::vector<WindowId> TopLevelWindows() override;
  /// IsWindow.
  bool IsWindow(WindowId w) override;
  /// GetClassNameA (class names are at most 256 characters).
  std::string ClassName(WindowId w) override;
  /// GetWindowTextA, in the 8-bit code page like all of the program's text.
  std::string Title(WindowId w) override;
  /// IsWindowVisible: the window and all its ancestors are shown.
  bool IsVisible(WindowId w) override;
  /// IsIconic.
  bool IsMinimised(WindowId w) override;
  /// GetWindowRect.
  bool OuterRect(WindowId w, Rect& out) override;
  bool ClientRect(WindowId w, Rect& out) override;
  /// EnumChildWindows, which walks children before their next sibling.
  std::vector<WindowId> Descendants(WindowId w) override;
  /// WindowFromPoint: the deepest shown window at the point.
  WindowId WindowAtPoint(Point screen) override;
  /// GetAncestor(GA_PARENT): the desktop window for a top-level window
  /// (GetParent would answer an owned window's owner instead).
  WindowId Parent(WindowId w) override;
  /// GetDesktopWindow.
  WindowId DesktopWindow() override;
  /// GetForegroundWindow.
  WindowId ForegroundWindow() override;
  /// SetForegroundWindow; the system may refuse it to a background process.
  bool SetForegroundWindow(WindowId w) override;
  /// SetWindowPos with the new size only: no move, no change of its or its
  /// owner's place in the z-order, no activation; asked once more where the
  /// system shrank what was asked by its dpi (Wine with another process's window).
  bool ResizeWindow(WindowId w, int width, int height) override;
  bool MoveWindow(WindowId w, Point topLeft) override;
  /// SetWindowPos with HWND_TOPMOST or HWND_NOTOPMOST, nothing else changed.
  bool SetTopmost(WindowId w, bool topmost) override;
  /// The Windows names as they are.
  const WindowClassLists& ClassLists() override { return Win32WindowClassLists(); }
};

}  // namespace trufflo::win32
