// The stop key: pressed anywhere on the desktop it stops AutoPlay through the
// button's own stop, and it never starts anything. Also what the user is
// told when the settings name no key or another program holds it.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "app/control/ports.h"
#include "app/core/main_window_logic.h"
#include "platform/log.h"
#include "standin/simrun/sim_session.h"

namespace trufflo {
namespace {

/// A frontend that answers what the start-up asks and records nothing.
struct QuietFrontend : FrontendPort {
  void ApplyAlwaysOnTop(bool) override {}
  int ScreenDpi() override { return 96; }
  int SkinWidth() override { return 227; }
  int SkinHeight() override { return 328; }
  int ClientWidth() override { return 227; }
  int ClientHeight() override { return 328; }
  void PlaceHiddenLabel(const Rect&) override {}
  void PlaceDisplayPanel(const Rect&) override {}
  bool IsButtonEnabled(int) override { return true; }
  bool RunOptionsDialog() override { return true; }
  void ShowAbout() override {}
  void ShowHistory() override {}
  void Restore() override {}
  void Close() override {}
  void ShowNotice(const std::string& text) override { notices.push_back(text); }
  std::vector<std::string> notices;
};

/// The log's lines while the test runs.
struct CapturedLog {
  CapturedLog() {
    Log().SetSink([this](std::string_view module, std::string_view text) {
      lines.push_back(std::string(module) + ": " + std::string(text));
    });
    Log().SetEnabled(true);
  }
  ~CapturedLog() {
    Log().SetEnabled(false);
    Log().SetSink({});
  }
  int Count(const std::string& part) const {
    int n = 0;
    for (const std::string& line : lines) n += line.find(part) != std::string::npos ? 1 : 0;
    return n;
  }
  std::vector<std::string> lines;
};

struct StopKeySession : ::testing::Test {
  void StartWith(const std::string& iniText) {
    {
      std::ofstream(ini, std::ios::binary) << iniText;
    }
    StartUp(core, frontend, StartUpOptions{ini, "/nonexistent", false});
  }
  void TearDown() override { std::remove(ini.c_str()); }
  bool AutoPlaying() { return core.Controller().IsAutoPlay(); }
  /// Presses AutoPlay until it runs (the game may not be located yet).
  bool StartAutoPlay() {
    return session.RunUntil(
        [&] {
          if (!AutoPlaying()) core.OnAutoPlay();
          return AutoPlaying();
        },
        60000, 50);
  }

  CapturedLog log;
  std::string ini = ::testing::TempDir() + "trufflo_stop_key.ini";
  simrun::SimSession session{simrun::SessionOptions{}};
  AppCore& core = session.Core();
  sim::SimHotkey& hotkey = session.Platform().GetHotkey();
  QuietFrontend frontend;
};

TEST_F(StopKeySession, StopsARunningAutoPlayAndNeverStartsIt) {
  StartWith("[HOTKEY]\r\nStopKey:=Ctrl+F9\r\n");
  const Hotkey key{HotkeyKey::F9, kHotkeyCtrl};
  ASSERT_EQ(hotkey.Held(), key);
  ASSERT_TRUE(session.RunUntil([&] { return core.Screen().IsGameValid(); }, 60000, 50));

  hotkey.Press(key);
  session.RunFor(3000);
  EXPECT_FALSE(AutoPlaying()) << "the stop key started AutoPlay";
  EXPECT_EQ(log.Count("hotkey: AutoPlay stopped"), 0);

  ASSERT_TRUE(StartAutoPlay());
  session.RunFor(2000);
  EXPECT_TRUE(AutoPlaying()) << "a press made while stopped was kept and stopped the next AutoPlay";
  hotkey.Press(kDefaultStopKey);
  session.RunFor(2000);
  EXPECT_TRUE(AutoPlaying()) << "a key that is not the stop key stopped AutoPlay";

  hotkey.Press(key);
  session.RunFor(1000);
  EXPECT_FALSE(AutoPlaying());
  EXPECT_EQ(session.Window().ButtonText(kAutoPlayButton), "AutoPlay") << "not stopped through the button's path";
  EXPECT_TRUE(session.Window().ButtonEnabled(kPlayHintButton));
  EXPECT_EQ(log.Count("hotkey: AutoPlay stopped by Ctrl+F9"), 1);
  session.RunFor(3000);
  EXPECT_FALSE(AutoPlaying()) << "started again after the stop";
}

TEST_F(StopKeySession, AKeyNameThatIsNoKeyIsToldOnceAndPauseTakesItsPlace) {
  StartWith("[HOTKEY]\r\nStopKey:=Hyper+Q\r\n");
  EXPECT_EQ(hotkey.Held(), kDefaultStopKey);
  EXPECT_EQ(log.Count("\"Hyper+Q\" is no key name"), 1);
  EXPECT_NE(session.Window().StatusText(kStatusLineField).find("Hyper+Q"), std::string::npos)
      << "the user is told: " << session.Window().StatusText(kStatusLineField);
  ASSERT_EQ(frontend.notices.size(), 1u) << "shown beyond the status line, which the game's state soon takes";
  EXPECT_NE(frontend.notices[0].find("Hyper+Q"), std::string::npos);
  OnOptionsAccepted(core, frontend, ini);
  EXPECT_EQ(log.Count("\"Hyper+Q\" is no key name"), 1) << "told again on every reload";
  EXPECT_EQ(frontend.notices.size(), 1u) << "shown again on every reload";
  EXPECT_EQ(hotkey.Held(), kDefaultStopKey);

  ASSERT_TRUE(StartAutoPlay());
  hotkey.Press(kDefaultStopKey);
  session.RunFor(1000);
  EXPECT_FALSE(AutoPlaying());
}

TEST_F(StopKeySession, AKeyAnotherProgramHoldsIsToldAndAnotherCanBeSetLater) {
  hotkey.TakeByOtherProgram(kDefaultStopKey);
  StartWith("");
  EXPECT_FALSE(core.StopKey());
  EXPECT_FALSE(hotkey.Held());
  EXPECT_EQ(log.Count("hotkey: no stop key: the key Pause is taken by another program"), 1);
  EXPECT_NE(session.Window().StatusText(kStatusLineField).find("taken"), std::string::npos);
  ASSERT_EQ(frontend.notices.size(), 1u);
  EXPECT_NE(frontend.notices[0].find("taken by another program"), std::string::npos);

  {
    std::ofstream(ini, std::ios::binary) << "[HOTKEY]\r\nStopKey:=ScrollLock\r\n";
  }
  OnOptionsAccepted(core, frontend, ini);
  ASSERT_EQ(hotkey.Held(), (Hotkey{HotkeyKey::ScrollLock, 0}));
  ASSERT_TRUE(StartAutoPlay());
  hotkey.Press({HotkeyKey::ScrollLock, 0});
  session.RunFor(1000);
  EXPECT_FALSE(AutoPlaying());
}

}  // namespace
}  // namespace trufflo
