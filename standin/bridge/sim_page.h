#pragma once
// The stand-in game as a page of the simulated browser: the browser shows
// the game's picture, passes clicks on to it and lets its time pass.
#include <cstdint>
#include <utility>

#include "standin/game/game.h"
#include "platform/sim/sim_browser.h"

namespace grunzel {

class GamePage final : public trufflo::sim::PageSource {
 public:
  /// A new game on the welcome screen, decided by `seed`.
  explicit GamePage(std::uint64_t seed) : game_(seed) {}
  /// A game already under way (say, from a scene).
  explicit GamePage(Game game) : game_(std::move(game)) {}

  /// The game behind the page, for its state and click log.
  Game& GetGame() { return game_; }
  const Game& GetGame() const { return game_; }

  // The page: the game's picture, its clicks and its time.
  int PageWidth() const override { return kPageWidth; }
  int PageHeight() const override { return kPageHeight; }
  std::uint64_t Version() const override { return game_.Version(); }
  trufflo::BitmapPtr Render() const override;
  void Click(trufflo::Point page) override { game_.Click(page.x, page.y); }
  void AdvanceTime(std::uint64_t ms) override { game_.Advance(ms); }

 private:
  Game game_;
};

}  // namespace grunzel
