#include "app/panel_state.h"

#include <algorithm>

namespace trufflo {

void PanelState::Changed() {
  ++changes_;
  if (repaint_) repaint_();
}

void PanelState::SetBoard(const BoardString& board) {
  board_ = board;
  Changed();
}

void PanelState::ShowActions(const ActionList& actions) {
  actions_ = actions;
  const bool playsMove = std::find(actions.begin(), actions.end(), kPlayMove) != actions.end();
  move_ = playsMove && chosenMove_ ? chosenMove_() : Move{};
  Changed();
}

}  // namespace trufflo
