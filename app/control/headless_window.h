#pragma once
// The main window's state without a window: status texts, button looks and
// places, the expanded flag and the window rectangle. The command-line
// runner and tests use it where no toolkit draws a window.
#include <array>
#include <map>
#include <string>

#include "app/control/ports.h"

namespace trufflo {

class HeadlessWindow final : public MainWindowPort {
 public:
  /// The window of the skin's size with its four buttons in their places.
  HeadlessWindow();

  bool SetStatusText(int field, const std::string& text, bool repaint) override;
  void ShowAutoPlayState(bool running) override;
  void ShowExpandedState(bool expanded) override { expandedLook_ = expanded; }
  bool IsExpanded() override { return expanded_; }
  void SetExpanded(bool expanded) override { expanded_ = expanded; }
  void SetCollapseOffset(int rows) override { collapseOffset_ = rows; }
  Rect WindowRect() override { return rect_; }
  void SetWindowRect(const Rect& screenRect) override { rect_ = screenRect; }
  Rect ButtonRect(int buttonId) override;
  void MoveButton(int buttonId, const Rect& clientRect) override;
  void EnableButton(int buttonId, bool enabled) override;
  void SetButtonText(int buttonId, const std::string& text) override;
  void ShowDisplayPanel(bool visible) override { panelVisible_ = visible; }

  /// Status field 0 to 4 (empty for others).
  const std::string& StatusText(int field) const;
  bool AutoPlayShown() const { return autoPlayLook_; }
  bool ButtonEnabled(int buttonId) const;
  std::string ButtonText(int buttonId) const;
  bool PanelVisible() const { return panelVisible_; }
  int CollapseOffset() const { return collapseOffset_; }

 private:
  struct Button {
    Rect rect;
    bool enabled = true;
    std::string text;
  };
  std::array<std::string, 5> status_;
  std::map<int, Button> buttons_;
  Rect rect_;
  bool autoPlayLook_ = false;
  bool expanded_ = true;
  bool expandedLook_ = true;
  bool panelVisible_ = true;
  int collapseOffset_ = 0;
};

}  // namespace trufflo
