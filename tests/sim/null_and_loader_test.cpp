// The recording shell, the null backend and the backend loader.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/loader/loader.h"
#include "platform/null/null_platform.h"
#include "platform/sim/sim_platform.h"

namespace trufflo {
namespace {

TEST(SimShellTest, RecordsUrlsAndSounds) {
  sim::SimPlatform p;
  sim::SimShell& shell = p.GetShell();
  EXPECT_TRUE(shell.OpenUrl("https://vossa.example/games/grunzel?tab=1"));
  shell.SetOpenUrlWorks(false);
  EXPECT_FALSE(shell.OpenUrl("https://example.org/"));
  ASSERT_EQ(shell.OpenedUrls().size(), 2u);
  EXPECT_EQ(shell.OpenedUrls()[0], "https://vossa.example/games/grunzel?tab=1");

  const auto wav = (std::filesystem::temp_directory_path() / "trufflo_sim_sound.wav").string();
  { std::ofstream(wav) << "RIFF"; }
  EXPECT_TRUE(shell.PlaySoundFile(wav));
  std::remove(wav.c_str());
  EXPECT_FALSE(shell.PlaySoundFile(wav)) << "a missing file is not played";
  EXPECT_FALSE(shell.PlaySoundFile(std::filesystem::temp_directory_path().string())) << "a folder is no sound";
  EXPECT_FALSE(shell.PlaySoundFile(""));
  ASSERT_EQ(shell.Sounds().size(), 4u);
  EXPECT_TRUE(shell.Sounds()[0].played);
  EXPECT_EQ(shell.Sounds()[1].path, wav);
  EXPECT_FALSE(shell.Sounds()[1].played);
  shell.Clear();
  EXPECT_TRUE(shell.Sounds().empty());
  EXPECT_TRUE(shell.OpenedUrls().empty());
}

TEST(NullPlatformTest, NoWindowsBlackScreenInputNowhereRealClock) {
  NullPlatform p;
  EXPECT_EQ(p.Name(), "null");
  WindowSystem& ws = p.GetWindows();
  EXPECT_TRUE(ws.TopLevelWindows().empty());
  EXPECT_EQ(ws.ForegroundWindow(), kNoWindow);
  EXPECT_EQ(ws.WindowAtPoint(Point{10, 10}), kNoWindow);
  EXPECT_FALSE(ws.SetForegroundWindow(1));
  EXPECT_FALSE(ws.ResizeWindow(1, 10, 10));
  EXPECT_FALSE(ws.MoveWindow(1, Point{10, 10}));
  Rect r;
  EXPECT_FALSE(ws.OuterRect(1, r));

  auto shot = p.GetScreen().CaptureScreen(Rect{5, 5, 14, 24});
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->Width(), 10);
  EXPECT_EQ(shot->Height(), 20);
  EXPECT_EQ(shot->BitsPerPixel(), 24);
  EXPECT_TRUE(std::all_of(shot->Bits().begin(), shot->Bits().end(), [](auto b) { return b == 0; }));
  EXPECT_EQ(p.GetScreen().CaptureScreen(Rect{5, 5, 4, 5}), nullptr);

  InputSynth& in = p.GetInput();
  in.MoveAbsolute(30000, 30000);
  in.SendButton(MouseButton::Left, true);
  EXPECT_FALSE(in.IsPhysicalButtonDown(MouseButton::Left));
  EXPECT_GT(in.PrimaryScreenSize().width, 1) << "callers divide by width - 1";
  EXPECT_GT(in.PrimaryScreenSize().height, 1);

  EXPECT_FALSE(p.GetShell().OpenUrl("https://example.org/"));
  EXPECT_FALSE(p.GetShell().PlaySoundFile("/dev/null"));

  std::string why;
  EXPECT_FALSE(p.GetHotkey().Register(kDefaultStopKey, why));
  EXPECT_NE(why.find("Pause is not registered"), std::string::npos) << why;
  EXPECT_FALSE(p.GetHotkey().TakePress());

  Clock& c = p.GetClock();
  const std::uint32_t t0 = c.TickCount();
  c.Sleep(20);
  const std::uint32_t waited = c.TickCount() - t0;
  EXPECT_GE(waited, 20u);
  const CalendarTime now = SplitDateTime(c.Now());
  EXPECT_GE(now.year, 2024);
  EXPECT_GE(now.month, 1);
  EXPECT_LE(now.month, 12);
}

TEST(LoaderTest, StartsItsBackendsAndSaysWhyNotForOthers) {
  struct Case {
    const char* name;
    bool starts;
  };
  // Names match exactly; an unknown one gets no stand-in backend.
  const Case cases[] = {{"sim", true}, {"null", true}, {"", false}, {"no-such-backend", false}, {"SIM", false}};
  for (const Case& c : cases) {
    std::string error = "stale";
    auto p = LoadPlatform(c.name, error);
    if (c.starts) {
      ASSERT_TRUE(p) << c.name;
      EXPECT_EQ(p->Name(), c.name);
      EXPECT_EQ(error, "") << c.name;
    } else {
      EXPECT_FALSE(p) << c.name;
      EXPECT_NE(error.find(std::string("no \"") + c.name + "\" backend"), std::string::npos) << error;
      EXPECT_NE(error.find("sim"), std::string::npos) << "names what the build has: " << error;
    }
  }
  const auto names = PlatformNames();
  EXPECT_NE(std::find(names.begin(), names.end(), "sim"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "null"), names.end());
}

}  // namespace
}  // namespace trufflo
