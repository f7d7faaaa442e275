#pragma once
// The controller's view of the rest of the program: the game screen, the
// display panel, the skinned main window and the desktop. The real objects
// implement these; tests put fakes in their place.
#include <cstdint>
#include <string>

#include "platform/geometry.h"
#include "recog/model.h"

namespace trufflo {

/// Command identifiers of the main window's four buttons and its panel.
inline constexpr int kAutoPlayButton = 1003;
inline constexpr int kShowHintButton = 1004;
inline constexpr int kPlayHintButton = 1005;
inline constexpr int kCollapseButton = 1006;
inline constexpr int kDisplayPanelControl = 1009;

/// Where the four buttons sit on the expanded window (client pixels, 111 x 34 each).
struct ButtonPlace {
  int id;
  Rect rect;
};
inline constexpr ButtonPlace kButtonPlaces[] = {{kShowHintButton, Rect{2, 233, 113, 267}},
                                                {kPlayHintButton, Rect{2, 269, 113, 303}},
                                                {kAutoPlayButton, Rect{114, 233, 225, 267}},
                                                {kCollapseButton, Rect{114, 269, 225, 303}}};

/// Status fields drawn on the skin: the status line, the elapsed AutoPlay
/// time and the three counters.
inline constexpr int kStatusLineField = 0;
inline constexpr int kElapsedField = 1;
inline constexpr int kSpinsField = 2;
inline constexpr int kBestField = 3;
inline constexpr int kTokensField = 4;

/// The game's browser window: finding it, reading it and playing into it.
class GameScreenPort {
 public:
  virtual ~GameScreenPort() = default;
  /// Searches for the game window and the game area now; true when both are found.
  virtual bool LocateGame() = 0;
  /// True while a game window is held.
  virtual bool HasGameWindow() = 0;
  /// True while the game window and the game area's origin are known.
  virtual bool IsGameValid() = 0;
  /// IsGameValid() and the game window is the foreground window.
  virtual bool IsGameForeground() = 0;
  /// Asks the window manager to make the game window the foreground window.
  virtual void BringGameToFront() = 0;
  /// A zoom reset of a newly found browser window is still to come.
  virtual bool IsZoomResetPending() = 0;
  /// Captures the game and returns a fresh 16-character board string.
  virtual BoardString ReadBoard() = 0;
  /// Plays the list with synthesised mouse input; dispatches window messages
  /// between actions. Reports true.
  virtual bool PlayActions(const ActionList& actions) = 0;
  /// The game's token counter; 0 when it cannot be read.
  virtual int ReadTokenCount() = 0;
  /// The result of the last spin; 0 when it cannot be read.
  virtual int ReadLastWin() = 0;
  /// The amount of an award screen; 0 when it cannot be read.
  virtual int ReadAward() = 0;
  /// Captures the located game once more: the numbers read next come from
  /// the new capture. False when the game is not located.
  virtual bool RecaptureGame() = 0;
  /// The play-again panel was found in the left third of the window.
  virtual bool LeftThirdFlag() = 0;
  /// The game's browser window is too small for the game and is not enlarged.
  virtual bool IsBrowserTooSmall() = 0;
  /// The game was not seen in the browser at 100 % nor at the zooms below.
  virtual bool IsGameUnseenAtAnyZoom() = 0;
  /// Why the screen could not be read at the last locate step; empty while it can.
  virtual std::string ScreenUnreadable() = 0;
  /// While no game window is found: why the browser may not be seen at all; empty where it would be.
  virtual std::string UnseenBrowserNote() = 0;
  /// What the last ReadBoard saw of the game: equal pictures, equal values;
  /// 0 when it located nothing.
  virtual std::uint64_t PictureFingerprint() = 0;
  /// Presses made into the game so far, a running count.
  virtual std::uint64_t PressCount() = 0;
  /// Whether PlayActions left a press out because the user had taken the
  /// pointer, since the last call; clears it.
  virtual bool TakePointerTaken() = 0;
};

/// The picture area of the main window that shows the board and the hint.
class DisplayPanelPort {
 public:
  virtual ~DisplayPanelPort() = default;
  /// Stores the board string and repaints.
  virtual void SetBoard(const BoardString& board) = 0;
  /// Draws the hint for the list (the chosen move for code 15) and repaints.
  virtual void ShowActions(const ActionList& actions) = 0;
};

/// The skinned main window: its status texts, button looks and layout.
class MainWindowPort {
 public:
  virtual ~MainWindowPort() = default;
  /// Sets status field 0 to 4; false for any other field.
  virtual bool SetStatusText(int field, const std::string& text, bool repaint) = 0;
  /// AutoPlay button as STOP (running) or AutoPlay; Show Hint and Play Hint
  /// disabled while running, Show Hint enabled only while expanded.
  virtual void ShowAutoPlayState(bool running) = 0;
  /// Collapse button as Collapse (expanded) or Expand.
  virtual void ShowExpandedState(bool expanded) = 0;

  /// The expanded flag: the full window, display panel included, is shown.
  virtual bool IsExpanded() = 0;
  virtual void SetExpanded(bool expanded) = 0;
  /// Pixel rows cut from the top of the skin while collapsed.
  virtual void SetCollapseOffset(int rows) = 0;
  /// The window's outer rectangle in screen coordinates.
  virtual Rect WindowRect() = 0;
  /// Moves and sizes the window to a screen rectangle.
  virtual void SetWindowRect(const Rect& screenRect) = 0;
  /// A button's rectangle in client coordinates.
  virtual Rect ButtonRect(int buttonId) = 0;
  /// Moves a button to a client rectangle and repaints it.
  virtual void MoveButton(int buttonId, const Rect& clientRect) = 0;
  virtual void EnableButton(int buttonId, bool enabled) = 0;
  virtual void SetButtonText(int buttonId, const std::string& text) = 0;
  virtual void ShowDisplayPanel(bool visible) = 0;
};

/// The desktop around the program: the user's pointer and the support
/// library's bug-report window.
class DesktopPort {
 public:
  virtual ~DesktopPort() = default;
  /// The physical primary mouse button (right when swapped) is down now.
  virtual bool IsPrimaryButtonDown() = 0;
  /// The pointer's position in screen coordinates.
  virtual Point CursorPos() = 0;
  /// Puts the pointer at a screen point without an input event.
  virtual void SetCursorPos(Point screen) = 0;
  /// The window under the screen point is the main window's AutoPlay button.
  virtual bool IsAutoPlayButtonAt(Point screen) = 0;
  /// The "Send Bug Report" window of the support library is open.
  virtual bool IsBugReportWindowOpen() = 0;
};

}  // namespace trufflo
