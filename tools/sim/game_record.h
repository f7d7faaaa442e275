#pragma once
// The game's own record of the play, counted by the statistics' rules: a
// second Statistics that reads the game's numbers instead of its picture,
// at the moments the program reads the board. What the program's status
// fields must show when it read everything right.
#include "app/headless_window.h"
#include "app/statistics.h"
#include "grunzel/game.h"
#include "platform/sim/sim_browser.h"
#include "ui/settings.h"

namespace trufflo::simrun {

class GameRecord {
 public:
  /// The record of `game`, shown in `browser` on `desktop`, played with `settings`.
  GameRecord(const grunzel::Game& game, sim::SimBrowser& browser, sim::SimDesktop& desktop, const Settings& settings);

  /// Follows one of the program's board readings with what the game shows now.
  void OnBoardRead();

  int Spins() const { return stats_.Spins(); }
  int Best() const { return stats_.Best(); }
  int Tokens() const { return stats_.Tokens(); }

 private:
  /// The game's numbers, as a perfect reader would read them.
  class TruthPort final : public GameScreenPort {
   public:
    TruthPort(const grunzel::Game& game, sim::SimBrowser& browser, sim::SimDesktop& desktop)
        : game_(game), browser_(browser), desktop_(desktop) {}
    bool LocateGame() override { return true; }
    bool HasGameWindow() override { return true; }
    bool IsGameValid() override { return true; }
    bool IsGameForeground() override;
    void BringGameToFront() override {}
    bool IsZoomResetPending() override { return false; }
    BoardString ReadBoard() override { return DefaultBoard(); }
    bool PlayActions(const ActionList&) override { return true; }
    int ReadTokenCount() override { return static_cast<int>(game_.State().tokens); }
    int ReadLastWin() override { return static_cast<int>(game_.State().lastResult); }
    int ReadAward() override { return static_cast<int>(game_.State().award); }
    bool LeftThirdFlag() override;

   private:
    const grunzel::Game& game_;
    sim::SimBrowser& browser_;
    sim::SimDesktop& desktop_;
  };

  const grunzel::Game& game_;
  const Settings& settings_;
  TruthPort truth_;
  HeadlessWindow window_;
  Statistics stats_;
};

}  // namespace trufflo::simrun
