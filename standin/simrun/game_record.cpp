#include "standin/simrun/game_record.h"

namespace trufflo::simrun {

GameRecord::GameRecord(const grunzel::Game& game, sim::SimBrowser& browser, sim::SimDesktop& desktop,
                       const Settings& settings)
    : game_(game), browser_(browser), desktop_(desktop), record_(settings) {}

void GameRecord::OnBoardRead() {
  const grunzel::GameState g = game_.State();
  bool leftThird = false;
  if (g.screen == grunzel::Screen::GameOver) {
    const Point o = browser_.PageToWindow(Point{g.origin.x, g.origin.y});
    leftThird = o.x < desktop_.ScreenRect(browser_.Frame()).Width() / 3;
  }
  record_.Observe(g, desktop_.ForegroundWindow() == browser_.Frame(), leftThird);
}

}  // namespace trufflo::simrun
