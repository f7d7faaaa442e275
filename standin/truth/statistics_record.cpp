#include "standin/truth/statistics_record.h"

#include "standin/truth/game_truth.h"

namespace trufflo::truth {

StatisticsRecord::StatisticsRecord(const Settings& settings) : settings_(settings), stats_(truth_, window_) {}

void StatisticsRecord::Observe(const grunzel::GameState& state, bool foreground, bool leftThird) {
  truth_.state = state;
  truth_.foreground = foreground;
  truth_.leftThird = leftThird;
  stats_.UpdateStatistics(ExpectedBoard(state, settings_));
}

}  // namespace trufflo::truth
