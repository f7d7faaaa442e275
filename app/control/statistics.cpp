#include "app/control/statistics.h"

#include <cmath>
#include <cstdio>
#include <utility>

namespace trufflo {

namespace {
constexpr long long kSecondsPerDay = 86400;

bool IsEndOfSpin(const BoardString& board) {
  // The play-again button (9) or the spin button (6): the previous spin is over.
  return (board.size() > 9 && board[9] == kControlShown) || (board.size() > 6 && board[6] == kControlShown);
}

bool IsAward(const BoardString& board) { return board.size() > 14 && board[14] == kControlShown; }
}  // namespace

std::string FormatElapsed(DateTime span) {
  long long seconds = 0;
  if (std::isfinite(span) && span > 0) {
    // Rounded to the nearest second, so a span that doubles make a hair
    // short of one second still shows 00:00:01.
    const double s = std::round(span * static_cast<double>(kSecondsPerDay));
    seconds = s < 9.0e15 ? static_cast<long long>(s) % kSecondsPerDay : 0;
  }
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(seconds / 3600),
                static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
  return text;
}

Statistics::Statistics(GameScreenPort& screen, MainWindowPort& window) : screen_(screen), window_(window) {}

void Statistics::AddTokens(std::int64_t delta) {
  // 32-bit counter that wraps like the game's own instead of overflowing.
  tokens_ = static_cast<int>(static_cast<std::uint32_t>(static_cast<std::int64_t>(tokens_) + delta));
}

bool Statistics::UpdateStatistics(const BoardString& board) {
  if (IsEndOfSpin(board)) {
    if (!spinArmed_) return true;
    const int current = screen_.ReadTokenCount();
    int result = screen_.ReadLastWin();
    // The figures are read from a second capture too: one taken while the
    // browser paints may show the ended spin with the figures of the one
    // before.
    if (!screen_.RecaptureGame() || screen_.ReadTokenCount() != current || screen_.ReadLastWin() != result)
      return false;
    spinArmed_ = false;
    bool counted = false;
    if (lastTokenReading_ == 0) {
      lastTokenReading_ = current;  // the baseline; no spin counted
    } else if (!screen_.LeftThirdFlag()) {
      ++spins_;
      counted = true;
    }
    if (result < 0 || spins_ == 0) result = 0;
    if (result > best_) best_ = result;
    AddTokens(static_cast<std::int64_t>(current) - lastTokenReading_);
    lastTokenReading_ = current;
    ShowCounters();
    if (counted && spinListener_) spinListener_(CountedSpin{spins_, current, result, best_, tokens_, game_});
    // The play-again button: this spin ended its game, the next is another's.
    if (board.size() > 9 && board[9] == kControlShown) ++game_;
    return true;
  }
  if (IsAward(board)) {
    if (!awardArmed_) return true;
    awardArmed_ = false;
    int amount = screen_.ReadAward();
    if (amount < 0) amount = 0;
    AddTokens(amount);
    window_.SetStatusText(kTokensField, "Tokens: " + std::to_string(tokens_), true);
    return true;
  }
  if (screen_.IsGameForeground()) {
    spinArmed_ = true;
    awardArmed_ = true;
  }
  return true;
}

void Statistics::ShowCounters() {
  window_.SetStatusText(kSpinsField, "Spins: " + std::to_string(spins_), true);
  window_.SetStatusText(kBestField, "Best: " + std::to_string(best_), true);
  window_.SetStatusText(kTokensField, "Tokens: " + std::to_string(tokens_), true);
}

void Statistics::ShowElapsed(DateTime span) { window_.SetStatusText(kElapsedField, FormatElapsed(span), true); }

}  // namespace trufflo
