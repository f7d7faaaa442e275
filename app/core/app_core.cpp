#include "app/core/app_core.h"

#include <utility>

#include "game/screen/window_finder.h"
#include "platform/log.h"

namespace trufflo {

/// The controller's view of the game screen.
class AppCore::ScreenPort final : public GameScreenPort {
 public:
  explicit ScreenPort(GameScreen& screen) : screen_(screen) {}
  void SetObserver(Observer observer) { observer_ = std::move(observer); }
  bool LocateGame() override { return screen_.LocateGame(); }
  bool HasGameWindow() override { return screen_.HasGameWindow(); }
  bool IsGameValid() override { return screen_.IsGameValid(); }
  bool IsGameForeground() override { return screen_.IsGameForeground(); }
  void BringGameToFront() override { screen_.BringGameToFront(); }
  bool IsZoomResetPending() override { return screen_.IsZoomResetPending(); }
  BoardString ReadBoard() override {
    BoardString board = screen_.ReadBoard();
    if (observer_.boardRead) observer_.boardRead(board);
    return board;
  }
  bool PlayActions(const ActionList& actions) override {
    if (observer_.beforePlay) observer_.beforePlay(actions);
    const bool ready = screen_.PlayActions(actions);
    if (observer_.afterPlay) observer_.afterPlay(actions);
    return ready;
  }
  int ReadTokenCount() override { return Told("tokens", screen_.ReadTokenCount()); }
  int ReadLastWin() override { return Told("last win", screen_.ReadLastWin()); }
  int ReadAward() override { return Told("award", screen_.ReadAward()); }
  bool RecaptureGame() override { return screen_.RecaptureGame(); }
  bool LeftThirdFlag() override { return screen_.LeftThirdFlag(); }
  bool IsBrowserTooSmall() override { return screen_.IsBrowserTooSmall(); }
  bool IsGameUnseenAtAnyZoom() override { return screen_.IsGameUnseenAtAnyZoom(); }
  std::string ScreenUnreadable() override { return screen_.ScreenUnreadable(); }
  std::string UnseenBrowserNote() override { return screen_.UnseenBrowserNote(); }
  std::uint64_t PictureFingerprint() override { return screen_.PictureFingerprint(); }
  std::uint64_t PressCount() override { return screen_.PressCount(); }
  bool TakePointerTaken() override { return screen_.TakePointerTaken(); }

 private:
  int Told(const char* what, int value) {
    if (observer_.numberRead) observer_.numberRead(what, value);
    return value;
  }

  GameScreen& screen_;
  Observer observer_;
};

/// The controller's view of the desktop: the user's pointer and button, and
/// the support library's bug-report window.
class AppCore::DesktopAdapter final : public DesktopPort {
 public:
  DesktopAdapter(Platform& platform, std::function<bool(Point)> isAutoPlayButtonAt)
      : platform_(platform), isAutoPlayButtonAt_(std::move(isAutoPlayButtonAt)) {}
  bool IsPrimaryButtonDown() override { return trufflo::IsPrimaryButtonDown(platform_.GetInput()); }
  Point CursorPos() override { return platform_.GetInput().CursorPos(); }
  void SetCursorPos(Point screen) override { platform_.GetInput().SetCursorPos(screen); }
  bool IsAutoPlayButtonAt(Point screen) override { return isAutoPlayButtonAt_ && isAutoPlayButtonAt_(screen); }
  bool IsBugReportWindowOpen() override {
    WindowSystem& windows = platform_.GetWindows();
    const std::string& reportClass = windows.ClassLists().bugReportClass;
    if (reportClass.empty()) return false;
    for (const WindowId w : windows.TopLevelWindows())
      if (windows.ClassName(w) == reportClass && windows.Title(w) == kBugReportTitle) return true;
    return false;
  }

 private:
  Platform& platform_;
  std::function<bool(Point)> isAutoPlayButtonAt_;
};

/// The controller's view of the display panel.
class AppCore::PanelPort final : public DisplayPanelPort {
 public:
  explicit PanelPort(PalloDisplay& panel) : panel_(panel) {}
  void SetBoard(const BoardString& board) override { panel_.SetBoard(board); }
  void ShowActions(const ActionList& actions) override { panel_.ShowActions(actions); }

 private:
  PalloDisplay& panel_;
};

AppCore::AppCore(const Options& options)
    : platform_(options.platform),
      settings_(options.settings),
      window_(options.window),
      model_(options.model != nullptr ? *options.model : SharedGameModel()),
      history_(options.history),
      engine_(std::make_unique<Engine>(model_, options.random, options.engineLauncher)),
      screen_(std::make_unique<GameScreen>(platform_, settings_, model_)),
      panel_(std::make_unique<PalloDisplay>(settings_, [this] { return engine_->ChosenMove(); })),
      screenPort_(std::make_unique<ScreenPort>(*screen_)),
      panelPort_(std::make_unique<PanelPort>(*panel_)),
      desktop_(std::make_unique<DesktopAdapter>(platform_, options.isAutoPlayButtonAt)),
      statistics_(std::make_unique<Statistics>(*screenPort_, window_)) {
  if (history_ != nullptr) {
    statistics_->SetSpinListener([this](const CountedSpin& c) {
      history_->RecordSpin(SpinEntry{LocalMillis(platform_.GetClock().Now()), c.spin, c.tokenReading, c.win, c.best,
                                     c.tokens, c.game},
                           SessionSettingsOf(settings_));
    });
  }
  timers_ = options.timers(*this);
  controller_ = std::make_unique<PlayController>(PlayController::Parts{
      *engine_, settings_, *screenPort_, *panelPort_, window_, *desktop_, *timers_, platform_.GetClock(), *statistics_});
  screen_->SetOwnWindow(options.ownWindow);
  PlayContext play;
  play.autoPlay = [this] { return controller_->IsAutoPlay(); };
  play.oneMoveMode = [this] { return controller_->IsOneMoveMode(); };
  play.chosenMove = [this] { return engine_->ChosenMove(); };
  play.pump = timers_.get();
  play.random = options.random;
  screen_->SetPlayContext(std::move(play));
}

AppCore::~AppCore() {
  if (stopKey_) platform_.GetHotkey().Unregister();
  // Timers first: nothing may tick into parts that are going away.
  controller_.reset();
  timers_.reset();
}

void AppCore::OnTimer(int id) {
  PollStopKey();
  ++tickDepth_;
  controller_->OnTimer(id);
  --tickDepth_;
  if (tickDepth_ == 0 && autoPlayOnce_.Armed() &&
      autoPlayOnce_.Due(screen_->IsGameValid(), controller_->IsAutoPlay())) {
    controller_->OnAutoPlay();
    autoPlayOnce_.Pressed(controller_->IsAutoPlay());
  }
}

void AppCore::PollStopKey() {
  // Taken on every tick, running or not: a press while nothing plays is
  // spent, and cannot stop an AutoPlay started later.
  if (!stopKey_ || !platform_.GetHotkey().TakePress()) return;
  const std::string key = HotkeyName(*stopKey_);
  if (controller_->StopByUser(("the stop key " + key).c_str())) Log().Write("hotkey", "AutoPlay stopped by " + key);
}

bool AppCore::SetStopKey(std::string_view name) {
  if (stopKeyName_ && *stopKeyName_ == name) return stopKey_.has_value();
  stopKeyName_ = std::string(name);
  GlobalHotkey& hotkey = platform_.GetHotkey();
  if (stopKey_) hotkey.Unregister();
  stopKey_.reset();
  Hotkey wanted = kDefaultStopKey;
  if (const std::optional<Hotkey> parsed = ParseHotkey(name)) {
    wanted = *parsed;
  } else {
    ReportStopKey("the stop key \"" + std::string(name) +
                  "\" is no key name (Pause, ScrollLock, F1..F12, with Ctrl+, Alt+, Shift+): " +
                  HotkeyName(kDefaultStopKey) + " is used instead");
  }
  std::string why;
  if (!hotkey.Register(wanted, why)) {
    ReportStopKey("no stop key: " + why +
                  "; AutoPlay stops with its button only (set StopKey: under [HOTKEY] in Zembrik.ini to another key)");
    return false;
  }
  stopKey_ = wanted;
  Log().Write("hotkey", HotkeyName(wanted) + " stops AutoPlay");
  return true;
}

void AppCore::ReportStopKey(const std::string& text) {
  Log().Write("hotkey", text);
  // Not only a diagnostic: the user must learn that the key will not work.
  // The status line soon shows the game's state again, so the frontend
  // shows it as a notice too.
  window_.SetStatusText(kStatusLineField, text, true);
  notices_.push_back(text);
}

std::vector<std::string> AppCore::TakeNotices() { return std::exchange(notices_, {}); }

void AppCore::SetObserver(Observer observer) { screenPort_->SetObserver(std::move(observer)); }

void AppCore::Start() {
  statistics_->ShowCounters();
  if (history_ != nullptr) history_->BeginSession(LocalMillis(platform_.GetClock().Now()), SessionSettingsOf(settings_));
  controller_->Start();
}

}  // namespace trufflo
