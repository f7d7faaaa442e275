#include "sim/game_record.h"

#include "sim/game_truth.h"

namespace trufflo::simrun {

GameRecord::GameRecord(const grunzel::Game& game, sim::SimBrowser& browser, sim::SimDesktop& desktop,
                       const Settings& settings)
    : game_(game), settings_(settings), truth_(game, browser, desktop), stats_(truth_, window_) {}

void GameRecord::OnBoardRead() { stats_.UpdateStatistics(truth::ExpectedBoard(game_.State(), settings_)); }

bool GameRecord::TruthPort::IsGameForeground() { return desktop_.ForegroundWindow() == browser_.Frame(); }

bool GameRecord::TruthPort::LeftThirdFlag() {
  const grunzel::GameState g = game_.State();
  if (g.screen != grunzel::Screen::GameOver) return false;
  const Point o = browser_.PageToWindow(Point{g.origin.x, g.origin.y});
  return o.x < desktop_.ScreenRect(browser_.Frame()).Width() / 3;
}

}  // namespace trufflo::simrun
