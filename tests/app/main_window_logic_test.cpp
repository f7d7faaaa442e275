// What every frontend's main window shares through the core: the --autoplay
// rule (alone and in a whole session on the simulated desktop), the menu
// table and the dispatch of its commands and the buttons, and the rescale.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "app/core/autoplay_rule.h"
#include "app/core/commands.h"
#include "app/core/main_window_logic.h"
#include "platform/log.h"
#include "standin/simrun/sim_session.h"
#include "tests/app/fakes.h"
#include "tests/common/recording_shell.h"
#include "ui/settings/paths.h"

namespace trufflo {
namespace {

TEST(AutoPlayOnceLocated, PressesWhenLocatedUntilAutoPlayRuns) {
  struct Tick {
    bool located, autoPlaying, pressed;
    bool started = true;  // what the press did, where one was made
  };
  struct Case {
    const char* name;
    std::vector<Tick> ticks;
  };
  const Case cases[] = {
      {"not before the game is located, then once",
       {{false, false, false}, {false, false, false}, {true, false, true}, {true, true, false}}},
      {"the user stops it: not pressed again", {{true, false, true}, {true, false, false}, {false, false, false},
                                                {true, false, false}}},
      {"already running when located: left running", {{false, true, false}, {true, true, false}, {true, false, false}}},
      {"the game lost at the press: pressed again once located",
       {{true, false, true, false}, {false, false, false}, {true, false, true}, {true, false, false}}},
  };
  for (const Case& c : cases) {
    AutoPlayOnceLocated rule;
    EXPECT_FALSE(rule.Due(true, false)) << c.name << ": unarmed, never";
    rule.Arm();
    for (std::size_t i = 0; i < c.ticks.size(); ++i) {
      const Tick& t = c.ticks[i];
      const bool due = rule.Due(t.located, t.autoPlaying);
      EXPECT_EQ(due, t.pressed) << c.name << ", tick " << i;
      if (due) rule.Pressed(t.started);
    }
  }
}

/// A frontend that records what the shared sequences ask of it.
struct RecordingFrontend : FrontendPort {
  int dpi = 96;
  std::vector<bool> onTop;
  Rect panel, label;
  int optionsRuns = 0;
  bool optionsOk = false;
  std::vector<std::string> calls;
  void ApplyAlwaysOnTop(bool activate) override { onTop.push_back(activate); }
  int ScreenDpi() override { return dpi; }
  int SkinWidth() override { return 227; }
  int SkinHeight() override { return 328; }
  int ClientWidth() override { return 227; }
  int ClientHeight() override { return 328; }
  void PlaceHiddenLabel(const Rect& r) override { label = r; }
  void PlaceDisplayPanel(const Rect& r) override { panel = r; }
  bool IsButtonEnabled(int) override { return true; }
  bool RunOptionsDialog() override {
    ++optionsRuns;
    return optionsOk;
  }
  void ShowAbout() override { calls.push_back("about"); }
  void ShowHistory() override { calls.push_back("history"); }
  void ShowNotice(const std::string& text) override { notices.push_back(text); }
  std::vector<std::string> notices;
  void Restore() override { calls.push_back("restore"); }
  void Close() override { calls.push_back("close"); }
};

/// The program playing the stand-in in a simulated browser, started as --autoplay starts it.
struct AutoPlaySession : ::testing::Test {
  simrun::SimSession session{simrun::SessionOptions{}};
  AppCore& core = session.Core();
  bool AutoPlaying() { return core.Controller().IsAutoPlay(); }
};

TEST_F(AutoPlaySession, PressedOnceTheGameIsLocatedAndNotAgainAfterTheUserStopsIt) {
  RecordingFrontend frontend;
  StartUp(core, frontend, StartUpOptions{"/nonexistent/Zembrik.ini", "/nonexistent", true});
  EXPECT_EQ(frontend.onTop, std::vector<bool>{true}) << "always on top, activated, at start";
  EXPECT_EQ(frontend.label, (Rect{152, 311, 223, 325}));
  EXPECT_EQ(core.Window().ButtonRect(kAutoPlayButton), (Rect{114, 233, 225, 267}));
  EXPECT_EQ(session.Window().StatusText(2), "Spins: 0") << "the first texts";
  bool early = false;
  ASSERT_TRUE(session.RunUntil(
      [&] {
        if (AutoPlaying() && !core.Screen().IsGameValid()) early = true;
        return AutoPlaying();
      },
      60000, 50))
      << "the game was located: " << core.Screen().IsGameValid();
  EXPECT_FALSE(early) << "pressed before the game was located";
  EXPECT_FALSE(core.AutoPlayWhenLocatedPending());
  session.RunFor(3000);
  core.OnAutoPlay();  // the user stops it
  ASSERT_FALSE(AutoPlaying());
  session.RunFor(10000);
  EXPECT_FALSE(AutoPlaying()) << "pressed again after the user stopped it";
}

TEST_F(AutoPlaySession, PressedByTheUserBeforeTheHeartbeatLocatedTheGameItKeepsRunning) {
  core.AutoPlayWhenLocated();
  session.Start();
  // The user presses AutoPlay until the press finds the game itself.
  bool userPressed = false;
  ASSERT_TRUE(session.RunUntil(
      [&] {
        if (!AutoPlaying()) {
          core.OnAutoPlay();
          userPressed = AutoPlaying();
        }
        return AutoPlaying();
      },
      60000, 50));
  ASSERT_TRUE(userPressed) << "the rule pressed first";
  ASSERT_TRUE(core.AutoPlayWhenLocatedPending());
  session.RunFor(2000);
  EXPECT_TRUE(AutoPlaying()) << "a second press would have stopped it";
  EXPECT_FALSE(core.AutoPlayWhenLocatedPending());
}

TEST_F(AutoPlaySession, WithoutTheOptionNothingIsPressed) {
  session.Start();
  ASSERT_TRUE(session.RunUntil([&] { return core.Screen().IsGameValid(); }, 60000, 50));
  session.RunFor(3000);
  EXPECT_FALSE(AutoPlaying());
}

std::vector<MenuItem> AllMenuItems() {
  std::vector<MenuItem> items;
  for (const Menu& m : kMenuBar) items.insert(items.end(), m.items.begin(), m.items.end());
  items.insert(items.end(), kTrayPopup.items.begin(), kTrayPopup.items.end());
  return items;
}

TEST(MenuTable, IdsUniqueAndEveryItemHandled) {
  std::set<int> ids{kAutoPlayButton, kShowHintButton, kPlayHintButton, kCollapseButton, kDefaultButtonCommand,
                    kCloseCommand};
  RecordingShell shell;
  SupportLibrary support(shell, SupportPages{});
  for (const MenuItem& item : AllMenuItems()) {
    if (item.IsSeparator()) continue;
    SCOPED_TRACE(item.text);
    EXPECT_TRUE(ids.insert(item.id).second) << "the identifier " << item.id << " is taken";
    EXPECT_NE(std::string(item.text), "");
    const WindowAction action = ActionOf(item.id);
    EXPECT_NE(action, WindowAction::None);
    // A command that leaves the program is one the support library runs.
    if (action == WindowAction::Support) {
      const std::size_t before = shell.opened.size();
      EXPECT_TRUE(RunSupportCommand(support, item.id, kNoWindow));
      EXPECT_EQ(shell.opened.size(), before + 1) << "opened nothing";
    } else {
      EXPECT_FALSE(RunSupportCommand(support, item.id, kNoWindow));
    }
  }
  // The Rooms menu is the room pages' list, item for item.
  ASSERT_EQ(kMenuBar[1].items.size(), std::size(kRooms));
  for (std::size_t i = 0; i < std::size(kRooms); ++i) {
    EXPECT_EQ(kMenuBar[1].items[i].id, kRooms[i].id);
    EXPECT_EQ(std::string(kMenuBar[1].items[i].text), kRooms[i].item);
  }
}

TEST(MenuTable, DispatchOfButtonsKeysAndMenus) {
  const std::pair<int, WindowAction> table[] = {
      {kAutoPlayButton, WindowAction::AutoPlay},      {kShowHintButton, WindowAction::ShowHint},
      {kPlayHintButton, WindowAction::PlayHint},      {kCollapseButton, WindowAction::Collapse},
      {kDefaultButtonCommand, WindowAction::DefaultButton}, {kCloseCommand, WindowAction::Close},
      {kProgramOptions, WindowAction::ProgramOptions}, {kTrayOptions, WindowAction::ProgramOptions},
      {kAbout, WindowAction::About},                  {kTrayRestore, WindowAction::Restore},
      {kAppExit, WindowAction::Close},                {kBugReport, WindowAction::Support},
      {kRoom50, WindowAction::Support},               {kHiddenTestButton, WindowAction::None},
      {kHiddenLabel, WindowAction::None},             {kDisplayPanelControl, WindowAction::None},
      {0, WindowAction::None},
  };
  for (const auto& [id, action] : table) EXPECT_EQ(ActionOf(id), action) << id;
}

TEST_F(AutoPlaySession, OptionsAcceptedReloadTheSettingsFileAndCancelledChangeNothing) {
  const std::string ini = ::testing::TempDir() + "trufflo_logic_options.ini";
  std::remove(ini.c_str());
  RecordingFrontend frontend;
  StartUp(core, frontend, StartUpOptions{ini, "/nonexistent", false});
  ASSERT_TRUE(core.GetSettings().AlwaysOnTop) << "the defaults";
  {
    std::ofstream(ini, std::ios::binary) << "[GENERAL]\r\nAlwaysOnTop:=0\r\n";
  }
  RecordingShell shell;
  SupportLibrary support(shell, SupportPages{});
  EXPECT_TRUE(RunWindowCommand(kProgramOptions, core, support, frontend, ini));
  EXPECT_EQ(frontend.optionsRuns, 1);
  EXPECT_TRUE(core.GetSettings().AlwaysOnTop) << "cancelled: the file is not read";
  EXPECT_EQ(frontend.onTop, std::vector<bool>{true});
  frontend.optionsOk = true;
  EXPECT_TRUE(RunWindowCommand(kTrayOptions, core, support, frontend, ini));
  EXPECT_FALSE(core.GetSettings().AlwaysOnTop) << "OK: the file is read back";
  EXPECT_EQ(frontend.onTop, (std::vector<bool>{true, false})) << "applied without activating";
  std::remove(ini.c_str());

  for (const int id : {int{kAbout}, int{kHistory}, int{kTrayRestore}, int{kAppExit}, kCloseCommand})
    EXPECT_TRUE(RunWindowCommand(id, core, support, frontend, ini));
  EXPECT_EQ(frontend.calls, (std::vector<std::string>{"about", "history", "restore", "close", "close"}));
  EXPECT_FALSE(RunWindowCommand(kHiddenTestButton, core, support, frontend, ini));
  EXPECT_TRUE(RunWindowCommand(kCollapseButton, core, support, frontend, ini));
  EXPECT_FALSE(session.Window().IsExpanded()) << "the button's command reached the controller";
  EXPECT_TRUE(shell.opened.empty());
}

// The start-up sound is asked for once; a file that cannot be played is
// named once, in the log and in a notice, and a playable one is not.
TEST(StartUpSound, OneThatCannotBePlayedIsNamedOnce) {
  const std::string dir = ::testing::TempDir() + "trufflo_logic_sound";
  std::filesystem::create_directories(dir);
  const std::string ini = dir + "/Zembrik.ini";
  std::ofstream(dir + "/bell.wav", std::ios::binary) << "RIFF";
  std::vector<std::string> logged;
  Log().SetSink([&](std::string_view module, std::string_view text) {
    if (module == "sound") logged.push_back(std::string(module) + "|" + std::string(text));
  });
  Log().SetEnabled(true);
  struct Case {
    const char* file;
    bool played;
  };
  for (const Case& c : {Case{"bell.wav", true}, Case{"gone.wav", false}}) {
    SCOPED_TRACE(c.file);
    std::ofstream(ini, std::ios::binary) << "[SOUND]\r\nPlaySoundOnStart2:=1\r\nSoundFile:=" << c.file << "\r\n";
    logged.clear();
    simrun::SimSession session{simrun::SessionOptions{}};
    RecordingFrontend frontend;
    StartUp(session.Core(), frontend, StartUpOptions{ini, dir, false});
    session.RunFor(2000);
    const std::string path = MakeFullPath(dir, c.file);
    const auto& sounds = session.Platform().GetShell().Sounds();
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].path, path);
    EXPECT_EQ(sounds[0].played, c.played);
    if (c.played) {
      EXPECT_TRUE(frontend.notices.empty());
      EXPECT_TRUE(logged.empty());
    } else {
      EXPECT_EQ(frontend.notices, std::vector<std::string>{SoundNotPlayedNotice(path)});
      EXPECT_NE(frontend.notices[0].find(path), std::string::npos);
      EXPECT_EQ(logged, std::vector<std::string>{"sound|" + SoundNotPlayedNotice(path)});
    }
  }
  Log().SetEnabled(false);
  Log().SetSink({});
  std::filesystem::remove_all(dir);
}

TEST(Rescale, WindowGrowsFromTheSkinAboveNinetySixDpi) {
  struct Case {
    int dpi, width, height;  // the outer size after the rescale; 0: unchanged
  };
  for (const Case& c : {Case{96, 0, 0}, Case{72, 0, 0}, Case{97, 233, 387}, Case{120, 233, 387}, Case{121, 233, 396},
                        Case{144, 233, 396}, Case{192, 233, 455}}) {
    testing::FakeMainWindow window;
    const Rect before = window.window;
    RecordingFrontend frontend;
    frontend.dpi = c.dpi;
    Rescale(window, frontend);
    if (c.width == 0) {
      EXPECT_EQ(window.window, before) << c.dpi;
      EXPECT_EQ(frontend.panel, Rect{}) << c.dpi;
    } else {
      EXPECT_EQ(window.window, (Rect{before.left, before.top, before.left + c.width, before.top + c.height})) << c.dpi;
      EXPECT_EQ(frontend.panel, (Rect{8, 11, 228, 191})) << c.dpi;
    }
  }
}

}  // namespace
}  // namespace trufflo
