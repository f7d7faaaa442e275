#pragma once
// The whole program without its window: the play controller, the engine, the
// game screen, the statistics and the display panel, wired together
// through the ports, on one platform. A frontend adds its window (a
// MainWindowPort), its timers and its event loop; the command-line runner
// and the tests add a headless window and virtual-time timers.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/control/play_controller.h"
#include "app/control/play_history.h"
#include "app/control/ports.h"
#include "app/control/statistics.h"
#include "app/core/autoplay_rule.h"
#include "game/screen/game_screen.h"
#include "platform/platform.h"
#include "platform/timers.h"
#include "recog/engine.h"
#include "ui/panel/pallo_display.h"
#include "ui/settings/settings.h"

namespace trufflo {

/// The title of the support library's bug-report window, which pauses the
/// heartbeat (its class is the window system's, `WindowClassLists::bugReportClass`).
inline constexpr const char* kBugReportTitle = "Send Bug Report";

class AppCore final : public TimerSink {
 public:
  /// Told what the program reads and plays, for logs and tests; any part may be empty.
  struct Observer {
    /// After every board reading, with the string read.
    std::function<void(const BoardString&)> boardRead;
    /// After every number reading ("tokens", "last win", "award"), with the number.
    std::function<void(const char* what, int value)> numberRead;
    /// Right before and right after an action list is played.
    std::function<void(const ActionList&)> beforePlay;
    std::function<void(const ActionList&)> afterPlay;
  };

  /// Makes the timer host the program's timers run on, ticking `sink`.
  using TimerHostFactory = std::function<std::unique_ptr<TimerHost>(TimerSink& sink)>;

  struct Options {
    Platform& platform;
    /// The user's settings (AppSettings() in the program).
    Settings& settings;
    /// The main window's looks and layout.
    MainWindowPort& window;
    TimerHostFactory timers;
    /// The program's own main window, never taken for the game.
    WindowId ownWindow = kNoWindow;
    /// Whether a screen point lies on the AutoPlay button (none without a window).
    std::function<bool(Point screen)> isAutoPlayButtonAt;
    /// The pseudo-random source of the engine's picks and the click points; std::rand when empty.
    Engine::RandomSource random;
    /// How the engine runs its search (a thread of its own when empty).
    Engine::WorkerLauncher engineLauncher;
    /// The shared game model (the program's one by default).
    GameModel* model = nullptr;
    /// Where every counted spin is kept (the frontend's store); none: the
    /// play is not kept beyond the run.
    PlayHistory* history = nullptr;
  };

  explicit AppCore(const Options& options);
  ~AppCore() override;
  AppCore(const AppCore&) = delete;
  AppCore& operator=(const AppCore&) = delete;

  /// What the main window's initialisation does beyond its own looks: the
  /// first counter texts, the history's new session, then the heartbeat and
  /// the clock's one-shot.
  void Start();

  /// The four buttons.
  void OnAutoPlay() { controller_->OnAutoPlay(); }
  void OnShowHint() { controller_->OnShowHint(); }
  void OnPlayHint() { controller_->OnPlayHint(); }
  void OnCollapse() { controller_->OnCollapse(); }
  /// Every timer tick of the main window; after it, the --autoplay rule.
  void OnTimer(int id) override;
  /// --autoplay: presses AutoPlay once, after the first tick that finds the
  /// game located (never before, never again).
  void AutoPlayWhenLocated() { autoPlayOnce_.Arm(); }
  bool AutoPlayWhenLocatedPending() const { return autoPlayOnce_.Armed(); }

  void SetObserver(Observer observer);

  /// Takes the key named `name` (the settings' StopKey) as the stop key: a
  /// press anywhere on the desktop stops AutoPlay while it runs, and does
  /// nothing otherwise. A name that is no key is reported (log, standard
  /// error, status line) and the default key taken instead; a key the
  /// desktop refuses (another program holds it) is reported the same way.
  /// The same name again changes and reports nothing. False when no key is
  /// held afterwards.
  bool SetStopKey(std::string_view name);
  /// What the user must be told beyond the status line (a stop key that
  /// will not work), since the last call; the frontend shows these.
  std::vector<std::string> TakeNotices();
  /// The stop key held now, if any.
  const std::optional<Hotkey>& StopKey() const { return stopKey_; }

  PlayController& Controller() { return *controller_; }
  Engine& GetEngine() { return *engine_; }
  GameScreen& Screen() { return *screen_; }
  Statistics& GetStatistics() { return *statistics_; }
  PalloDisplay& Panel() { return *panel_; }
  TimerHost& Timers() { return *timers_; }
  Settings& GetSettings() { return settings_; }
  Platform& GetPlatform() { return platform_; }
  MainWindowPort& Window() { return window_; }

 private:
  class ScreenPort;
  class PanelPort;
  class DesktopAdapter;

  Platform& platform_;
  Settings& settings_;
  MainWindowPort& window_;
  GameModel& model_;
  PlayHistory* history_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<GameScreen> screen_;
  std::unique_ptr<PalloDisplay> panel_;
  std::unique_ptr<ScreenPort> screenPort_;
  std::unique_ptr<PanelPort> panelPort_;
  std::unique_ptr<DesktopAdapter> desktop_;
  std::unique_ptr<Statistics> statistics_;
  std::unique_ptr<TimerHost> timers_;
  std::unique_ptr<PlayController> controller_;
  /// Stops AutoPlay when the stop key was pressed since the last tick.
  void PollStopKey();
  /// Tells the user about the stop key: log, standard error and status line.
  void ReportStopKey(const std::string& text);

  AutoPlayOnceLocated autoPlayOnce_;
  /// The settings' text SetStopKey last took, and the key it holds.
  std::optional<std::string> stopKeyName_;
  std::vector<std::string> notices_;
  std::optional<Hotkey> stopKey_;
  /// Ticks in progress: a play pumps the timers, and the rule waits for the
  /// outermost tick to end.
  int tickDepth_ = 0;
};

}  // namespace trufflo
