#include "app/control/headless_window.h"

namespace trufflo {

namespace {
const std::string kNoText;
}

HeadlessWindow::HeadlessWindow() : rect_{0, 0, 227, 328} {
  for (const ButtonPlace& b : kButtonPlaces) buttons_[b.id].rect = b.rect;
  buttons_[kShowHintButton].text = "Show Hint";
  buttons_[kPlayHintButton].text = "Play Hint";
  buttons_[kAutoPlayButton].text = "AutoPlay";
  buttons_[kCollapseButton].text = "Collapse";
}

bool HeadlessWindow::SetStatusText(int field, const std::string& text, bool) {
  if (field < 0 || field >= static_cast<int>(status_.size())) return false;
  status_[static_cast<std::size_t>(field)] = text;
  return true;
}

const std::string& HeadlessWindow::StatusText(int field) const {
  if (field < 0 || field >= static_cast<int>(status_.size())) return kNoText;
  return status_[static_cast<std::size_t>(field)];
}

void HeadlessWindow::ShowAutoPlayState(bool running) {
  autoPlayLook_ = running;
  buttons_[kAutoPlayButton].text = running ? "STOP" : "AutoPlay";
  buttons_[kShowHintButton].enabled = !running && expanded_;
  buttons_[kPlayHintButton].enabled = !running;
}

Rect HeadlessWindow::ButtonRect(int buttonId) {
  const auto it = buttons_.find(buttonId);
  return it == buttons_.end() ? Rect{} : it->second.rect;
}

void HeadlessWindow::MoveButton(int buttonId, const Rect& clientRect) { buttons_[buttonId].rect = clientRect; }

void HeadlessWindow::EnableButton(int buttonId, bool enabled) { buttons_[buttonId].enabled = enabled; }

void HeadlessWindow::SetButtonText(int buttonId, const std::string& text) { buttons_[buttonId].text = text; }

bool HeadlessWindow::ButtonEnabled(int buttonId) const {
  const auto it = buttons_.find(buttonId);
  return it != buttons_.end() && it->second.enabled;
}

std::string HeadlessWindow::ButtonText(int buttonId) const {
  const auto it = buttons_.find(buttonId);
  return it == buttons_.end() ? std::string() : it->second.text;
}

}  // namespace trufflo
