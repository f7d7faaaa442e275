#pragma once
// A whole Trufflo session on the simulated desktop, in virtual time: the
// stand-in game in a simulated browser, the program's own window beside it,
// and the program without its toolkit (AppCore) driving both. The
// command-line runner, the play tests and the benchmarks build on it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/core/app_core.h"
#include "app/history/history_store.h"
#include "app/control/headless_window.h"
#include "standin/game/game.h"
#include "platform/sim/sim_browser.h"
#include "platform/sim/sim_platform.h"
#include "platform/sim/virtual_timer_host.h"
#include "ui/settings/settings.h"

namespace grunzel {
class GamePage;
}

namespace trufflo::simrun {

struct SessionOptions {
  /// Decides the game and every random draw of the program.
  std::uint64_t seed = 1;
  /// The user's settings; the defaults of a new settings file unless changed.
  Settings settings;
  sim::BrowserOptions browser = DefaultBrowser();
  int screenWidth = 1600;
  int screenHeight = 1000;
  /// Runs the engine's search on a thread of its own, as the program does;
  /// off, the search runs inside the call and a run repeats exactly.
  bool engineThread = false;
  /// Keeps the record of every list played (Plays()); off, only the last
  /// one is kept, so that a long run holds no growing record of itself.
  bool keepPlays = true;
  /// Keeps the play history in this database, as the program does beside
  /// its settings file; empty: none.
  std::string historyPath;

  /// A Chrome window sized to the game's page, at the screen's left, on a
  /// display of scale `scale` (the window grows to hold the scaled page).
  static sim::BrowserOptions DefaultBrowser(sim::ScaleRatio scale = {},
                                            sim::PixelRepeat repeat = sim::PixelRepeat::Centred);
};

/// One action list the program played and what the game logged for it.
struct PlayRecord {
  std::uint64_t timeMs = 0;       ///< virtual time when it started
  ActionList actions;
  Move move;                      ///< the engine's move, for code 15
  grunzel::GameState before;      ///< what the game showed just before
  std::size_t firstClick = 0;     ///< the game's click log from here ...
  std::size_t endClick = 0;       ///< ... to here came from this list
  bool located = false;           ///< the program knew where the game was
  Point pointerBefore;            ///< the pointer when the list started
  Point pointerAfter;             ///< and when it was done
};

class SimSession {
 public:
  explicit SimSession(const SessionOptions& options);
  ~SimSession();
  SimSession(const SimSession&) = delete;
  SimSession& operator=(const SimSession&) = delete;

  /// The program starts: its window opens beside the browser and its
  /// heartbeat begins.
  void Start();
  /// Presses the program's AutoPlay button.
  void PressAutoPlay() { core_->OnAutoPlay(); }

  /// Runs the program's message loop for `ms` of virtual time.
  void RunFor(std::uint64_t ms);
  /// Runs in steps of `stepMs` until `done` answers true or `limitMs` have
  /// passed; whether `done` answered true.
  bool RunUntil(const std::function<bool()>& done, std::uint64_t limitMs, std::uint64_t stepMs = 100);

  /// A PNG picture of the whole simulated screen; false with the reason in
  /// *error (when given) if it cannot be written.
  bool SaveScreenPng(const std::string& path, std::string* error = nullptr);

  sim::SimPlatform& Platform() { return platform_; }
  sim::SimDesktop& Desktop() { return platform_.Desktop(); }
  grunzel::Game& Game();
  sim::SimBrowser& Browser() { return *browser_; }
  AppCore& Core() { return *core_; }
  HeadlessWindow& Window() { return window_; }
  /// The history store when one was asked for and could be opened.
  HistoryStore* History() { return history_.get(); }
  /// What opening the history had to tell (a damaged file set aside).
  const std::string& HistoryNotice() const { return historyNotice_; }
  Settings& GetSettings() { return settings_; }
  WindowId OwnWindow() const { return ownWindow_; }
  std::uint64_t Now() { return platform_.Desktop().GetClock().Elapsed(); }

  /// Every action list played so far (the last one only without keepPlays).
  const std::vector<PlayRecord>& Plays() const { return plays_; }
  /// Called after each played list with its record (for logs).
  void SetPlayListener(std::function<void(const PlayRecord&)> listener) { playListener_ = std::move(listener); }
  /// Called after every board reading and every number reading of the program.
  void SetReadListeners(std::function<void(const BoardString&)> board,
                        std::function<void(const char* what, int value)> number) {
    boardListener_ = std::move(board);
    numberListener_ = std::move(number);
  }

 private:
  sim::SimPlatform platform_;
  Settings settings_;
  std::unique_ptr<grunzel::GamePage> page_;
  std::unique_ptr<sim::SimBrowser> browser_;
  WindowId ownWindow_ = kNoWindow;
  HeadlessWindow window_;
  GameModel model_;
  std::unique_ptr<HistoryStore> history_;
  std::string historyNotice_;
  sim::VirtualTimerHost* timers_ = nullptr;  // owned by the core
  std::unique_ptr<AppCore> core_;
  bool keepPlays_ = true;
  std::vector<PlayRecord> plays_;
  std::function<void(const PlayRecord&)> playListener_;
  std::function<void(const BoardString&)> boardListener_;
  std::function<void(const char*, int)> numberListener_;
};

}  // namespace trufflo::simrun
