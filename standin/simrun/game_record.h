#pragma once
// The game's own record of the play in the simulated browser, counted by the
// statistics' rules at the moments the program reads the board. What the
// program's status fields must show when it read everything right.
#include "standin/game/game.h"
#include "platform/sim/sim_browser.h"
#include "standin/truth/statistics_record.h"
#include "ui/settings/settings.h"

namespace trufflo::simrun {

class GameRecord {
 public:
  /// The record of `game`, shown in `browser` on `desktop`, played with `settings`.
  GameRecord(const grunzel::Game& game, sim::SimBrowser& browser, sim::SimDesktop& desktop, const Settings& settings);

  /// Follows one of the program's board readings with what the game shows now.
  void OnBoardRead();

  /// Told of every spin the record counts.
  void SetSpinListener(std::function<void(const CountedSpin&)> listener) { record_.SetSpinListener(std::move(listener)); }

  int Spins() const { return record_.Spins(); }
  int Best() const { return record_.Best(); }
  int Tokens() const { return record_.Tokens(); }

 private:
  const grunzel::Game& game_;
  sim::SimBrowser& browser_;
  sim::SimDesktop& desktop_;
  truth::StatisticsRecord record_;
};

}  // namespace trufflo::simrun
