#include "frontend/qt/demo/sim_world.h"

#include "app/core/app_core.h"
#include "game/screen/game_screen.h"
#include "standin/bridge/sim_page.h"

namespace trufflo::qt {

SimWorld::SimWorld(std::uint64_t seed, const Settings& settings) : page_(std::make_unique<grunzel::GamePage>(seed)) {
  sim::BrowserOptions o;
  o.outer = o.look.OuterFor(Point{20, 20}, kGamePageWidth, kGamePageHeight);
  browser_ = std::make_unique<sim::SimBrowser>(platform_.Desktop(), *page_, o);
  record_ = std::make_unique<simrun::GameRecord>(page_->GetGame(), *browser_, platform_.Desktop(), settings);
  real_.start();
  ticker_.setInterval(15);
  QObject::connect(&ticker_, &QTimer::timeout, this, [this] { Follow(); });
  ticker_.start();
}

SimWorld::~SimWorld() = default;

void SimWorld::ShowBugReportWindow(bool open) {
  sim::SimDesktop& desktop = platform_.Desktop();
  if (open && bugReport_ == kNoWindow) {
    // Beside the browser, where it covers no part of the game.
    auto desc = sim::WindowSpec::TopLevel(platform_.GetWindows().ClassLists().bugReportClass, kBugReportTitle,
                                          Rect{1000, 600, 1420, 860});
    desc.program = "trufflo";
    bugReport_ = desktop.AddWindow(desc);
  } else if (!open && bugReport_ != kNoWindow) {
    desktop.RemoveWindow(bugReport_);
    bugReport_ = kNoWindow;
  }
}

void SimWorld::Follow() {
  const qint64 now = real_.elapsed();
  auto& clock = platform_.Desktop().GetClock();
  // Sleeps inside a click already moved virtual time on; it never goes back.
  const std::uint64_t target = static_cast<std::uint64_t>(now);
  if (target > clock.Elapsed()) clock.Advance(target - clock.Elapsed());
}

}  // namespace trufflo::qt
