#pragma once
// Stand-ins for the game screen, the display panel, the skinned window and
// the desktop, recording what the controller asks of them.
#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/control/ports.h"
#include "platform/clock.h"

namespace trufflo::testing {

/// A board string with 'X' at the given positions.
inline BoardString BoardWith(std::initializer_list<int> shown) {
  BoardString b = DefaultBoard();
  for (int k : shown) b[static_cast<std::size_t>(k)] = kControlShown;
  return b;
}

class FakeGameScreen : public GameScreenPort {
 public:
  explicit FakeGameScreen(Clock* clock = nullptr) : clock_(clock) {}

  // The desktop: is there a game window, and does it show the game area.
  bool windowExists = true;
  bool areaVisible = true;
  bool foreground = true;
  /// The window manager does not act on requests to bring the game to the front.
  bool refusesFront = false;
  bool zoomPending = false;
  // What the last LocateGame found.
  bool hasWindow = false;
  bool valid = false;

  BoardString board = DefaultBoard();
  int tokenCount = 0;
  int lastWin = 0;
  int award = 0;
  bool leftThird = false;
  bool tooSmall = false;

  int locateCalls = 0;
  int readCalls = 0;
  int tokenReads = 0;
  int bringCalls = 0;
  int playDepth = 0;
  int maxPlayDepth = 0;
  struct Played {
    std::uint32_t tick;
    ActionList actions;
  };
  std::vector<Played> played;
  /// Runs inside PlayActions, as the waits between actions would.
  std::function<void(const ActionList&)> onPlay;

  /// Locate steps still to find nothing (the step of a zoom reset).
  int blindLocates = 0;
  bool LocateGame() override {
    ++locateCalls;
    if (blindLocates > 0) {
      --blindLocates;
      hasWindow = windowExists;
      valid = false;
      return false;
    }
    hasWindow = windowExists;
    valid = windowExists && areaVisible;
    return valid;
  }
  bool HasGameWindow() override { return hasWindow; }
  bool IsGameValid() override { return valid; }
  bool IsGameForeground() override { return valid && foreground; }
  void BringGameToFront() override {
    ++bringCalls;
    if (!refusesFront) foreground = true;
  }
  bool IsZoomResetPending() override { return zoomPending; }
  /// Runs at each reading, before it (a browser painting meanwhile).
  std::function<void()> onRead;
  BoardString ReadBoard() override {
    ++readCalls;
    if (onRead) onRead();
    return LocateGame() ? board : DefaultBoard();
  }
  bool PlayActions(const ActionList& actions) override {
    ++playDepth;
    if (playDepth > maxPlayDepth) maxPlayDepth = playDepth;
    played.push_back({clock_ ? clock_->TickCount() : 0, actions});
    if (onPlay) onPlay(actions);
    --playDepth;
    return true;
  }
  int ReadTokenCount() override {
    ++tokenReads;
    return tokenCount;
  }
  int ReadLastWin() override { return lastWin; }
  int ReadAward() override { return award; }
  /// Runs before each new capture of the figures (a browser repainting).
  std::function<void()> onRecapture;
  int recaptures = 0;
  bool RecaptureGame() override {
    ++recaptures;
    if (onRecapture) onRecapture();
    return valid;
  }
  bool LeftThirdFlag() override { return leftThird; }
  bool IsBrowserTooSmall() override { return tooSmall; }
  bool IsGameUnseenAtAnyZoom() override { return false; }
  std::string ScreenUnreadable() override { return {}; }
  std::string UnseenBrowserNote() override { return unseenNote; }
  std::string unseenNote;
  /// A new picture at every tick of the clock (the same for readings at one
  /// moment), unless a fixed one is set; none where nothing was located.
  std::uint64_t fixedPicture = 0;
  std::uint64_t PictureFingerprint() override {
    if (!valid) return 0;
    if (fixedPicture != 0) return fixedPicture;
    return clock_ != nullptr ? (std::uint64_t{clock_->TickCount()} << 1) | 1 : static_cast<std::uint64_t>(readCalls);
  }
  /// A list with actions counts as pressed.
  std::uint64_t PressCount() override {
    std::uint64_t n = 0;
    for (const Played& p : played) n += p.actions.empty() ? 0 : 1;
    return n;
  }
  bool pointerTaken = false;
  bool TakePointerTaken() override { return std::exchange(pointerTaken, false); }

 private:
  Clock* clock_;
};

class FakeDisplay : public DisplayPanelPort {
 public:
  std::vector<BoardString> boards;
  std::vector<ActionList> shown;
  void SetBoard(const BoardString& board) override { boards.push_back(board); }
  void ShowActions(const ActionList& actions) override { shown.push_back(actions); }
};

class FakeMainWindow : public MainWindowPort {
 public:
  FakeMainWindow() {
    for (int id : {kAutoPlayButton, kShowHintButton, kPlayHintButton, kCollapseButton}) enabled[id] = true;
    buttons[kShowHintButton] = Rect{2, 233, 113, 267};
    buttons[kPlayHintButton] = Rect{2, 269, 113, 303};
    buttons[kAutoPlayButton] = Rect{114, 233, 225, 267};
    buttons[kCollapseButton] = Rect{114, 269, 225, 303};
    texts[kCollapseButton] = "Collapse";
  }

  std::array<std::string, 5> status;
  std::array<int, 5> statusWrites{};
  std::vector<bool> autoPlayStates;
  std::vector<bool> expandedStates;
  bool expanded = true;
  int collapseOffset = 0;
  bool panelVisible = true;
  Rect window{300, 200, 533, 590};
  std::map<int, Rect> buttons;
  std::map<int, bool> enabled;
  std::map<int, std::string> texts;

  bool SetStatusText(int field, const std::string& text, bool repaint) override {
    if (field < 0 || field > 4 || !repaint) return false;
    status[static_cast<std::size_t>(field)] = text;
    ++statusWrites[static_cast<std::size_t>(field)];
    return true;
  }
  // As the skin does it: Show Hint only while expanded and not running.
  void ShowAutoPlayState(bool running) override {
    autoPlayStates.push_back(running);
    enabled[kShowHintButton] = !running && expanded;
    enabled[kPlayHintButton] = !running;
  }
  void ShowExpandedState(bool e) override { expandedStates.push_back(e); }
  bool IsExpanded() override { return expanded; }
  void SetExpanded(bool e) override { expanded = e; }
  void SetCollapseOffset(int rows) override { collapseOffset = rows; }
  Rect WindowRect() override { return window; }
  void SetWindowRect(const Rect& r) override { window = r; }
  Rect ButtonRect(int id) override { return buttons.at(id); }
  void MoveButton(int id, const Rect& r) override { buttons.at(id) = r; }
  void EnableButton(int id, bool e) override { enabled.at(id) = e; }
  void SetButtonText(int id, const std::string& text) override { texts[id] = text; }
  void ShowDisplayPanel(bool visible) override { panelVisible = visible; }
};

class FakeDesktop : public DesktopPort {
 public:
  bool buttonDown = false;
  Point cursor{800, 600};
  Rect autoPlayButton{414, 433, 525, 467};  // screen coordinates
  bool bugReportOpen = false;
  int cursorSets = 0;

  bool IsPrimaryButtonDown() override { return buttonDown; }
  Point CursorPos() override { return cursor; }
  void SetCursorPos(Point p) override {
    cursor = p;
    ++cursorSets;
  }
  bool IsAutoPlayButtonAt(Point p) override {
    return p.x >= autoPlayButton.left && p.x < autoPlayButton.right && p.y >= autoPlayButton.top &&
           p.y < autoPlayButton.bottom;
  }
  bool IsBugReportWindowOpen() override { return bugReportOpen; }
};

}  // namespace trufflo::testing
