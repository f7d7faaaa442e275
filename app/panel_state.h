#pragma once
// The display panel's state as the controller feeds it: the last board
// string and the last action list with the move it stood for. A frontend
// draws from it and is told when to repaint.
#include <cstdint>
#include <functional>

#include "app/ports.h"

namespace trufflo {

class PanelState final : public DisplayPanelPort {
 public:
  /// `chosenMove` reads the engine's move when a list plays it.
  explicit PanelState(std::function<Move()> chosenMove = {}) : chosenMove_(std::move(chosenMove)) {}

  void SetBoard(const BoardString& board) override;
  void ShowActions(const ActionList& actions) override;

  /// Called after every change, so a frontend can repaint.
  void SetRepaintHandler(std::function<void()> handler) { repaint_ = std::move(handler); }

  const BoardString& Board() const { return board_; }
  const ActionList& Actions() const { return actions_; }
  /// The move shown with the last list that played one; no points otherwise.
  const Move& ShownMove() const { return move_; }
  /// How many times the panel changed.
  std::uint64_t Changes() const { return changes_; }

 private:
  void Changed();

  std::function<Move()> chosenMove_;
  std::function<void()> repaint_;
  BoardString board_;
  ActionList actions_;
  Move move_;
  std::uint64_t changes_ = 0;
};

}  // namespace trufflo
