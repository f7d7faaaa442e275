#pragma once
// Trufflo.exe run by the Windows tests against the stand-in browser: the
// program's process, its settings file, its --report file, and one AutoPlay
// compared with the game's record. Shared by the tests of the program as
// built and as installed from its packages.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/core/commands.h"
#include "app/control/ports.h"
#include "standin/game/game.h"
#include "standin/truth/statistics_record.h"
#include "ui/settings/settings.h"
#include "tests/win32/standin.h"

namespace trufflo::win32 {

/// The copy of Trufflo.exe beside the test program.
inline std::string TruffloBesideTheTest() { return standin::StandIn::OwnDirectory() + "Trufflo.exe"; }

/// Trufflo.exe started (by default the copy beside the test program, where
/// the test puts its settings file) in its own folder; ends it by closing
/// its main window.
class ProgramProcess {
 public:
  explicit ProgramProcess(const std::string& args, const std::string& exe = TruffloBesideTheTest()) {
    const std::string dir = exe.substr(0, exe.rfind('\\') + 1);
    std::string command = "\"" + exe + "\" " + args;
    STARTUPINFOA si{};
    si.cb = sizeof si;
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, dir.c_str(), &si, &pi_)) return;
    WaitForInputIdle(pi_.hProcess, 10000);
    for (int i = 0; i < 200 && (window_ == nullptr || !IsWindowVisible(window_)); ++i) {
      window_ = FindWindowA(nullptr, kMainTitle);
      Sleep(25);
    }
  }
  ~ProgramProcess() {
    if (pi_.hProcess == nullptr) return;
    if (WaitForSingleObject(pi_.hProcess, 0) != WAIT_OBJECT_0) TerminateProcess(pi_.hProcess, 1);
    CloseHandle(pi_.hThread);
    CloseHandle(pi_.hProcess);
  }
  ProgramProcess(const ProgramProcess&) = delete;
  ProgramProcess& operator=(const ProgramProcess&) = delete;

  HWND Window() const { return window_; }
  /// Closes the main window; true when the program then ended.
  bool Close() {
    if (window_ != nullptr) PostMessageA(window_, WM_CLOSE, 0, 0);
    return pi_.hProcess != nullptr && WaitForSingleObject(pi_.hProcess, 10000) == WAIT_OBJECT_0;
  }

 private:
  PROCESS_INFORMATION pi_{};
  HWND window_ = nullptr;
};

/// Writes a settings file (by default beside the test's Trufflo.exe) and
/// removes it at the end.
class SettingsBeside {
 public:
  explicit SettingsBeside(const std::string& text,
                          std::string path = standin::StandIn::OwnDirectory() + "Zembrik.ini")
      : path_(std::move(path)) {
    std::ofstream(path_, std::ios::binary) << text;
  }
  ~SettingsBeside() { DeleteFileA(path_.c_str()); }
  SettingsBeside(const SettingsBeside&) = delete;
  SettingsBeside& operator=(const SettingsBeside&) = delete;

 private:
  std::string path_;
};

/// The game's own record of a play: the game replayed from its seed with the
/// logged clicks at their game times, read by the statistics' rules at every
/// picture it settles on (a held halo left out, as the program never reads
/// it: it drops the halo in the action that picks it up).
struct Replayed {
  int spins = 0, best = 0, tokens = 0;
  std::int64_t finalTokens = 0;
};
inline Replayed ReplayRecord(std::uint64_t seed, const std::vector<standin::LoggedClick>& clicks) {
  // The test's settings file changes nothing that decides the board string.
  truth::StatisticsRecord record{Settings{}};
  grunzel::Game game(seed);
  std::uint64_t seen = game.Version();
  const auto observe = [&] {
    if (game.Version() == seen) return;
    seen = game.Version();
    const grunzel::GameState s = game.State();
    if (!s.haloHeld) record.Observe(s);
  };
  record.Observe(game.State());
  // Small steps, so that no picture between two clicks goes unseen.
  const auto advanceTo = [&](std::uint64_t ms) {
    while (game.Now() < ms) {
      game.Advance(std::min<std::uint64_t>(20, ms - game.Now()));
      observe();
    }
  };
  for (const standin::LoggedClick& c : clicks) {
    advanceTo(c.timeMs);
    game.Click(c.x, c.y);
    observe();
  }
  advanceTo(game.Now() + 30000);  // the last spin ends
  return Replayed{record.Spins(), record.Best(), record.Tokens(), game.State().tokens};
}

/// The report of Trufflo.exe --report: its "key=value" lines.
inline std::map<std::string, std::string> ReadReport(const std::string& path) {
  std::map<std::string, std::string> lines;
  std::ifstream in(path, std::ios::binary);
  for (std::string line; std::getline(in, line);) {
    const std::size_t eq = line.find('=');
    if (eq != std::string::npos) lines[line.substr(0, eq)] = line.substr(eq + 1);
  }
  return lines;
}

/// A counter of the status fields ("Spins: 12"); -1 when it is not one.
inline int Counter(const std::string& text, const char* format) {
  int value = -1;
  return std::sscanf(text.c_str(), format, &value) == 1 ? value : -1;
}

/// Acted presses of SPIN and clicks beside every control in the game's log.
struct ClickCount {
  int spins = 0, missed = 0;
};
inline ClickCount CountClicks(const standin::Log& log) {
  ClickCount n;
  for (const standin::LoggedClick& c : log.clicks) {
    if (c.target == static_cast<int>(grunzel::Target::Control) && c.index == 6 && c.acted) ++n.spins;
    if (c.target == static_cast<int>(grunzel::Target::Nothing)) ++n.missed;
  }
  return n;
}

/// Reads the stand-in's log every half second until `done` or `limitMs`.
inline bool WaitForLog(standin::StandIn& browser, standin::Log& log, DWORD limitMs,
                const std::function<bool(const standin::Log&)>& done) {
  for (const DWORD start = GetTickCount(); GetTickCount() - start < limitMs;) {
    if (browser.ReadLog(log) && done(log)) return true;
    Sleep(500);
  }
  return false;
}

/// Trufflo.exe started beside a settings file of the test's, with `browser`
/// (running the game from `seed`) in front: once `ready` holds for the
/// stand-in's log it presses AutoPlay itself and plays `spins` spins; after
/// AutoPlay is stopped, no click missed every control and its statistics
/// match the game's record.
///
/// `exe` and `settingsPath`: another Trufflo.exe (an installed one) and
/// where its settings file is.
inline void AutoPlayAndCompare(standin::StandIn& browser, std::uint64_t seed, int spins,
                               const std::function<bool(const standin::Log&)>& ready,
                               const std::string& exe = TruffloBesideTheTest(),
                               const std::string& settingsPath = standin::StandIn::OwnDirectory() + "Zembrik.ini") {
  const SettingsBeside ini("[SPEED]\r\nPlaySpeed:=1\r\n[GENERAL]\r\nAlwaysOnTop:=0\r\n", settingsPath);
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  const std::string reportPath = std::string(temp) + "trufflo-report-" + std::to_string(GetCurrentProcessId()) + ".txt";
  DeleteFileA(reportPath.c_str());
  // --verbose: what the program saw and did, shown when the test fails.
  ProgramProcess program("--autoplay --verbose --report \"" + reportPath + "\"", exe);
  ASSERT_NE(program.Window(), nullptr);
  // The program's window came up active; the zoom is reset only with the
  // browser in front.
  SetForegroundWindow(browser.Frame());

  standin::Log log;
  ASSERT_TRUE(WaitForLog(browser, log, 30000, ready))
      << "zoom " << log.zoomPercent << " %, page area " << log.pageAreaWidth << " x " << log.pageAreaHeight;
  const bool played = WaitForLog(browser, log, 30000 + 4000 * static_cast<DWORD>(spins),
                                 [&](const standin::Log& l) { return CountClicks(l).spins >= spins; });
  ASSERT_TRUE(played) << CountClicks(log).spins << " of " << spins << " spins pressed, " << log.clicks.size()
                      << " clicks";
  EXPECT_EQ(ReadReport(reportPath)["autoplay"], "1");

  // AutoPlay stopped by its button; the last spin ends and the program reads
  // it before it closes and writes its report.
  const HWND autoPlay = GetDlgItem(program.Window(), kAutoPlayButton);
  PostMessageA(program.Window(), WM_COMMAND, MAKEWPARAM(kAutoPlayButton, BN_CLICKED), reinterpret_cast<LPARAM>(autoPlay));
  WaitForLog(browser, log, 10000, [](const standin::Log& l) {
    return l.spinEnds.size() >= static_cast<std::size_t>(CountClicks(l).spins);
  });
  Sleep(2000);
  ASSERT_TRUE(browser.ReadLog(log));
  EXPECT_TRUE(program.Close()) << "closing the main window ends the program";

  const ClickCount clicks = CountClicks(log);
  EXPECT_EQ(clicks.missed, 0) << "clicks beside every control, of " << log.clicks.size();
  std::map<std::string, std::string> report = ReadReport(reportPath);
  DeleteFileA(reportPath.c_str());
  EXPECT_EQ(report["autoplay"], "0");
  const Replayed record = ReplayRecord(seed, log.clicks);
  ASSERT_EQ(record.finalTokens, log.tokens) << "the replay ends where the game did";
  std::printf("Trufflo.exe at %d dpi: %s, %s, %s; the game's record %d spins, best %d, tokens %d; %d spins pressed\n",
              log.dpi, report["status2"].c_str(), report["status3"].c_str(), report["status4"].c_str(), record.spins,
              record.best, record.tokens, clicks.spins);
  EXPECT_GE(record.spins, spins - 1) << "the first end of a spin is only the baseline";
  EXPECT_EQ(Counter(report["status2"], "Spins: %d"), record.spins) << report["status2"];
  EXPECT_EQ(Counter(report["status3"], "Best: %d"), record.best) << report["status3"];
  EXPECT_EQ(Counter(report["status4"], "Tokens: %d"), record.tokens) << report["status4"];
}

}  // namespace trufflo::win32
