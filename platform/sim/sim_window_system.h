#pragma once
// The window system of the simulated desktop.
#include "platform/sim/sim_desktop.h"
#include "platform/window_system.h"

namespace trufflo::sim {

class SimWindowSystem final : public WindowSystem {
 public:
  explicit SimWindowSystem(SimDesktop& desktop) : desktop_(desktop) {}

  std::vector<WindowId> TopLevelWindows() override { return desktop_.TopLevelWindows(); }
  bool IsWindow(WindowId w) override { return desktop_.IsWindow(w); }
  std::string ClassName(WindowId w) override { return desktop_.ClassName(w); }
  std::string Title(WindowId w) override { return desktop_.Title(w); }
  bool IsVisible(WindowId w) override { return desktop_.IsVisible(w); }
  bool IsMinimised(WindowId w) override { return desktop_.IsMinimised(w); }
  bool OuterRect(WindowId w, Rect& out) override { return desktop_.OuterRect(w, out); }
  bool ClientRect(WindowId w, Rect& out) override {
    if (!desktop_.IsWindow(w)) return false;
    out = desktop_.ClientRect(w);
    return true;
  }
  std::vector<WindowId> Descendants(WindowId w) override { return desktop_.Descendants(w); }
  WindowId WindowAtPoint(Point screen) override { return desktop_.WindowAtPoint(screen); }
  WindowId Parent(WindowId w) override { return desktop_.Parent(w); }
  WindowId DesktopWindow() override { return desktop_.DesktopWindow(); }
  WindowId ForegroundWindow() override { return desktop_.ForegroundWindow(); }
  bool SetForegroundWindow(WindowId w) override { return desktop_.SetForegroundWindow(w); }
  bool ResizeWindow(WindowId w, int width, int height) override { return desktop_.ResizeWindow(w, width, height); }
  bool MoveWindow(WindowId w, Point topLeft) override {
    // Top-level windows only: a child's place is its parent's business.
    return desktop_.Parent(w) == desktop_.DesktopWindow() && desktop_.MoveWindow(w, topLeft);
  }
  bool SetTopmost(WindowId w, bool topmost) override { return desktop_.SetTopmost(w, topmost); }
  /// The simulated desktop models Windows browsers and tool windows.
  const WindowClassLists& ClassLists() override { return Win32WindowClassLists(); }

 private:
  SimDesktop& desktop_;
};

}  // namespace trufflo::sim
