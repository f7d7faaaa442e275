#include "standin/simrun/sim_session.h"

#include <cstdlib>

#include "app/core/commands.h"
#include "tools/png/png_writer.h"
#include "game/screen/game_screen.h"
#include "game/pixels/matching.h"
#include "game/pixels/templates.h"
#include "standin/bridge/sim_page.h"

namespace trufflo::simrun {

namespace {

/// The program's window: the skin's size, at the screen's right edge.
constexpr int kOwnWidth = 227;
constexpr int kOwnHeight = 328;
constexpr int kSkinPicture = 156;

}  // namespace

sim::BrowserOptions SessionOptions::DefaultBrowser(sim::ScaleRatio scale, sim::PixelRepeat repeat) {
  sim::BrowserOptions b;
  b.displayScale = scale;
  b.displayRepeat = repeat;
  b.outer = b.OuterForPage(Point{20, 20}, kGamePageWidth, kGamePageHeight);
  return b;
}

SimSession::SimSession(const SessionOptions& options)
    : platform_(options.screenWidth, options.screenHeight), settings_(options.settings), keepPlays_(options.keepPlays) {
  // One program per process: nothing may be left of an earlier session.
  ForgetGameScreenState();
  std::srand(static_cast<unsigned>(options.seed));

  page_ = std::make_unique<grunzel::GamePage>(options.seed);
  browser_ = std::make_unique<sim::SimBrowser>(platform_.Desktop(), *page_, options.browser);

  sim::WindowSpec own = sim::WindowSpec::TopLevel(
      "#32770", kMainTitle,
      Rect{options.screenWidth - kOwnWidth - 10, 40, options.screenWidth - 10, 40 + kOwnHeight});
  own.framed = false;
  own.topmost = settings_.AlwaysOnTop;
  own.activate = false;
  own.program = "trufflo";
  ownWindow_ = platform_.Desktop().AddWindow(own);
  // The window shows its skin (the frontend adds texts and buttons).
  if (const BitmapPtr skin = LoadTemplate(kSkinPicture)) platform_.Desktop().SetContent(ownWindow_, *skin);

  AppCore::Options o{platform_, settings_, window_, nullptr, kNoWindow, {}, {}, {}, nullptr};
  o.timers = [this](TimerSink& sink) {
    auto host = std::make_unique<sim::VirtualTimerHost>(platform_.Desktop().GetClock(), sink);
    timers_ = host.get();
    return host;
  };
  o.ownWindow = ownWindow_;
  o.isAutoPlayButtonAt = [this](Point p) {
    const Rect w = platform_.Desktop().ScreenRect(ownWindow_);
    const Rect b = window_.ButtonRect(kAutoPlayButton);
    return p.x >= w.left + b.left && p.x < w.left + b.right && p.y >= w.top + b.top && p.y < w.top + b.bottom;
  };
  if (!options.engineThread) {
    o.engineLauncher = [](std::function<void()> work) {
      work();
      return true;
    };
  }
  o.model = &model_;
  if (!options.historyPath.empty()) {
    HistoryStore::Opened h = HistoryStore::Open(options.historyPath);
    history_ = std::move(h.store);
    historyNotice_ = std::move(h.notice);
    o.history = history_.get();
  }
  core_ = std::make_unique<AppCore>(o);

  AppCore::Observer observer;
  observer.beforePlay = [this](const ActionList& actions) {
    PlayRecord r;
    r.timeMs = Now();
    r.actions = actions;
    r.move = core_->GetEngine().ChosenMove();
    r.before = page_->GetGame().State();
    r.firstClick = page_->GetGame().Clicks().size();
    r.pointerBefore = platform_.Desktop().CursorPos();
    r.located = core_->Screen().IsGameValid();
    if (!keepPlays_) plays_.clear();
    plays_.push_back(std::move(r));
  };
  observer.afterPlay = [this](const ActionList&) {
    plays_.back().endClick = page_->GetGame().Clicks().size();
    plays_.back().pointerAfter = platform_.Desktop().CursorPos();
    if (playListener_) playListener_(plays_.back());
  };
  observer.boardRead = [this](const BoardString& board) {
    if (boardListener_) boardListener_(board);
  };
  observer.numberRead = [this](const char* what, int value) {
    if (numberListener_) numberListener_(what, value);
  };
  core_->SetObserver(observer);
}

SimSession::~SimSession() {
  core_.reset();
  history_.reset();
  browser_.reset();
  ForgetGameScreenState();
}

grunzel::Game& SimSession::Game() { return page_->GetGame(); }

void SimSession::Start() { core_->Start(); }

void SimSession::RunFor(std::uint64_t ms) { timers_->RunFor(ms); }

bool SimSession::RunUntil(const std::function<bool()>& done, std::uint64_t limitMs, std::uint64_t stepMs) {
  const std::uint64_t end = Now() + limitMs;
  while (!done()) {
    if (Now() >= end) return false;
    timers_->RunFor(std::min(stepMs, end - Now()));
  }
  return true;
}

bool SimSession::SaveScreenPng(const std::string& path, std::string* error) {
  const BitmapPtr shot = platform_.Desktop().ComposeScreen();
  if (!shot) {
    if (error) *error = "the simulated desktop gave no picture";
    return false;
  }
  return WritePng(path, *shot, error);
}

}  // namespace trufflo::simrun
