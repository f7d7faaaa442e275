// A browser whose page area cannot hold the game page, seen by the finder:
// the window system refuses to enlarge it, keeps it smaller than asked, or
// its screen is too small. The finder then tells so and locates nothing,
// however much of the game shows; it asks for the enlargement only once.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/log.h"
#include "tests/screen/desk.h"

namespace trufflo {
namespace {

using testdesk::GameDesk;
using testdesk::OpenBrowser;

/// The simulated window system with a window manager of its own mind about
/// sizes: it refuses every resize, or keeps windows within a largest size.
class StubbornWindows final : public WindowSystem {
 public:
  explicit StubbornWindows(WindowSystem& inner) : inner_(inner) {}

  bool refuse = false;
  int maxWidth = 1 << 20;
  int maxHeight = 1 << 20;
  int resizes = 0;

  std::vector<WindowId> TopLevelWindows() override { return inner_.TopLevelWindows(); }
  bool IsWindow(WindowId w) override { return inner_.IsWindow(w); }
  std::string ClassName(WindowId w) override { return inner_.ClassName(w); }
  std::string Title(WindowId w) override { return inner_.Title(w); }
  bool IsVisible(WindowId w) override { return inner_.IsVisible(w); }
  bool IsMinimised(WindowId w) override { return inner_.IsMinimised(w); }
  bool OuterRect(WindowId w, Rect& out) override { return inner_.OuterRect(w, out); }
  bool ClientRect(WindowId w, Rect& out) override { return inner_.ClientRect(w, out); }
  std::vector<WindowId> Descendants(WindowId w) override { return inner_.Descendants(w); }
  WindowId WindowAtPoint(Point screen) override { return inner_.WindowAtPoint(screen); }
  WindowId Parent(WindowId w) override { return inner_.Parent(w); }
  WindowId DesktopWindow() override { return inner_.DesktopWindow(); }
  WindowId ForegroundWindow() override { return inner_.ForegroundWindow(); }
  bool SetForegroundWindow(WindowId w) override { return inner_.SetForegroundWindow(w); }
  bool ResizeWindow(WindowId w, int width, int height) override {
    ++resizes;
    if (refuse) return false;
    return inner_.ResizeWindow(w, std::min(width, maxWidth), std::min(height, maxHeight));
  }
  bool MoveWindow(WindowId w, Point topLeft) override { return inner_.MoveWindow(w, topLeft); }
  bool SetTopmost(WindowId w, bool topmost) override { return inner_.SetTopmost(w, topmost); }
  const WindowClassLists& ClassLists() override { return inner_.ClassLists(); }

 private:
  WindowSystem& inner_;
};

/// The simulated platform seen through StubbornWindows.
class StubbornPlatform final : public Platform {
 public:
  explicit StubbornPlatform(Platform& inner) : inner_(inner), windows(inner.GetWindows()) {}
  std::string Name() const override { return inner_.Name(); }
  WindowSystem& GetWindows() override { return windows; }
  ScreenCapture& GetScreen() override { return inner_.GetScreen(); }
  InputSynth& GetInput() override { return inner_.GetInput(); }
  Clock& GetClock() override { return inner_.GetClock(); }
  Shell& GetShell() override { return inner_.GetShell(); }
  GlobalHotkey& GetHotkey() override { return inner_.GetHotkey(); }

 private:
  Platform& inner_;

 public:
  StubbornWindows windows;
};

/// The lines the finder wrote to the log while it lives.
struct FinderLog {
  FinderLog() {
    Log().SetEnabled(true);
    Log().SetSink([this](std::string_view module, std::string_view text) {
      if (module == "finder") lines.emplace_back(text);
    });
  }
  ~FinderLog() {
    Log().SetSink({});
    Log().SetEnabled(false);
  }
  bool Has(const std::string& part) const {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
  }
  std::vector<std::string> lines;
};

TEST(BrowserRoom, TooSmallWhereTheBrowserCannotGrow) {
  struct Case {
    const char* what;
    int screenWidth;
    int screenHeight;
    bool refuse;
    int maxWidth;
    int resizes;       // enlargements asked for
    const char* why;   // in the log
  };
  const Case cases[] = {
      {"the resize is refused", 1600, 1000, true, 1 << 20, 1, "refused to resize"},
      {"the window stays smaller than asked", 1600, 1000, false, 800, 1, "stayed so after the resize"},
      {"the screen cannot hold the game page and the frame", 900, 640, false, 1 << 20, 0, "the screen (900 x 640)"},
  };
  grunzel::Scene scene = grunzel::RandomScene(grunzel::Screen::Slot, 3);
  scene.spinning = false;
  const auto page = testdesk::PagePicture(scene);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameDesk desk(c.screenWidth, c.screenHeight);
    StubbornPlatform platform(desk.platform);
    platform.windows.refuse = c.refuse;
    platform.windows.maxWidth = c.maxWidth;
    GameScreen screen(platform, desk.settings, desk.model);
    FinderLog log;
    // Most of the game shows: enough to find it, not enough to play it.
    const auto b = OpenBrowser(desk, Rect{10, 10, 770, 570}, *page);

    for (int step = 0; step < 12; ++step) {
      EXPECT_FALSE(screen.LocateGame()) << "step " << step;
      desk.desktop.GetClock().Advance(250);
    }
    EXPECT_TRUE(screen.IsBrowserTooSmall());
    EXPECT_TRUE(screen.HasGameWindow());
    EXPECT_FALSE(screen.IsGameValid());
    EXPECT_EQ(platform.windows.resizes, c.resizes) << "asked once at most";
    EXPECT_TRUE(log.Has(c.why)) << (log.lines.empty() ? "" : log.lines.back());

    // The user gives the browser room: the game is found.
    desk.desktop.ResizeWindow(b.frame, 880, 700);
    if (c.screenHeight >= 1000) {
      bool found = false;
      for (int step = 0; step < 8 && !found; ++step) found = screen.LocateGame();
      EXPECT_TRUE(found);
      EXPECT_FALSE(screen.IsBrowserTooSmall());
    }
  }
}

}  // namespace
}  // namespace trufflo
