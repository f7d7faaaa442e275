#include "frontend/qt/demo/sim_demo.h"

#include <string>

#include "frontend/qt/demo/sim_screen_view.h"
#include "frontend/qt/demo/sim_world.h"
#include "standin/bridge/sim_page.h"
#include "ui/settings/settings.h"

namespace trufflo::qt {

SimDemo::SimDemo(std::uint64_t seed)
    : world_(std::make_unique<SimWorld>(seed, AppSettings())),
      view_(std::make_unique<SimScreenView>(world_->Platform().Desktop())) {
  view_->show();
}

SimDemo::~SimDemo() = default;

Platform& SimDemo::GetPlatform() { return world_->Platform(); }

void SimDemo::Wire(CBaseTemplateDlg::Environment& env) {
  env.bugReportShown = [world = world_.get()](bool open) { world->ShowBugReportWindow(open); };
}

void SimDemo::Observe(CBaseTemplateDlg& window) {
  AppCore::Observer observer;
  observer.boardRead = [world = world_.get()](const BoardString&) { world->Record().OnBoardRead(); };
  window.Core().SetObserver(observer);
}

void SimDemo::AddReportLines(ProgramReport& report) const {
  const grunzel::Game& game = world_->Page().GetGame();
  int spinsPressed = 0;
  for (const grunzel::ClickRecord& c : game.Clicks())
    if (c.acted && c.target == grunzel::Target::Control && c.index == 6) ++spinsPressed;
  report.Add("game_clicks", std::to_string(game.Clicks().size()));
  report.Add("game_spins_pressed", std::to_string(spinsPressed));
  report.Add("record_spins", std::to_string(world_->Record().Spins()));
  report.Add("record_best", std::to_string(world_->Record().Best()));
  report.Add("record_tokens", std::to_string(world_->Record().Tokens()));
}

}  // namespace trufflo::qt
