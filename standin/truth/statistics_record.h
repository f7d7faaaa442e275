#pragma once
// The game's own record of the play, counted by the statistics' rules: a
// Statistics that reads the game's numbers instead of its picture, fed with
// what the game shows at the moments it is read. What the program's status
// fields must show when it read everything right. Needs nothing of the
// simulated desktop: the stand-in server keeps one too.
#include <string>

#include "app/control/headless_window.h"
#include "app/control/statistics.h"
#include "standin/game/game.h"
#include "ui/settings/settings.h"

namespace trufflo::truth {

/// Whether the click pressed SPIN and the game took it (a spin pressed).
inline bool IsSpinPress(const grunzel::ClickRecord& click) {
  return click.acted && click.target == grunzel::Target::Control && click.index == 6;
}

class StatisticsRecord {
 public:
  /// `settings`: the program's settings (they decide parts of the board string).
  explicit StatisticsRecord(const Settings& settings);
  virtual ~StatisticsRecord() = default;
  StatisticsRecord(const StatisticsRecord&) = delete;
  StatisticsRecord& operator=(const StatisticsRecord&) = delete;

  /// One reading of the game showing `state`. `foreground`: the game window
  /// is the foreground window; `leftThird`: the play-again panel lies in the
  /// left third of the game window (the locate step's flag).
  void Observe(const grunzel::GameState& state, bool foreground = true, bool leftThird = false);

  /// Told of every spin the record counts, as the program's history is.
  void SetSpinListener(std::function<void(const CountedSpin&)> listener) { stats_.SetSpinListener(std::move(listener)); }

  int Spins() const { return stats_.Spins(); }
  int Best() const { return stats_.Best(); }
  int Tokens() const { return stats_.Tokens(); }
  /// Status field 2, 3 or 4 as the program writes it ("Spins: 3"); empty
  /// before the first end of a spin.
  const std::string& StatusText(int field) const { return window_.StatusText(field); }

 private:
  /// The reading's numbers, as a perfect reader would read them.
  class TruthPort final : public GameScreenPort {
   public:
    bool LocateGame() override { return true; }
    bool HasGameWindow() override { return true; }
    bool IsGameValid() override { return true; }
    bool IsGameForeground() override { return foreground; }
    void BringGameToFront() override {}
    bool IsZoomResetPending() override { return false; }
    BoardString ReadBoard() override { return DefaultBoard(); }
    bool PlayActions(const ActionList&) override { return true; }
    int ReadTokenCount() override { return static_cast<int>(state.tokens); }
    int ReadLastWin() override { return static_cast<int>(state.lastResult); }
    int ReadAward() override { return static_cast<int>(state.award); }
    bool RecaptureGame() override { return true; }
    bool LeftThirdFlag() override { return leftThird; }
    bool IsBrowserTooSmall() override { return false; }
    bool IsGameUnseenAtAnyZoom() override { return false; }
    std::string ScreenUnreadable() override { return {}; }
    std::string UnseenBrowserNote() override { return {}; }
    std::uint64_t PictureFingerprint() override { return 0; }
    std::uint64_t PressCount() override { return 0; }
    bool TakePointerTaken() override { return false; }

    grunzel::GameState state;
    bool foreground = true;
    bool leftThird = false;
  };

  const Settings settings_;
  TruthPort truth_;
  HeadlessWindow window_;
  Statistics stats_;
};

}  // namespace trufflo::truth
