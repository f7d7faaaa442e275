#pragma once
// PalloDisplay: the display panel, the picture area in the DISPLAY frame of
// the main window. It shows the picture of the first game control on screen,
// or the shrunken picture of the game region that holds the chosen move,
// and red gem markers over the places to click, blinking with the always-hint
// option.
//
// The play controller feeds it (SetBoard, ShowActions, through the program's
// panel port); a frontend paints it.
// Where the window system paints through an off-screen device context and
// copies it to the window at the end (CBufferDC), Paint composes the whole
// panel into a new picture of the panel's size, which the frontend copies to
// the screen in one piece. Every paint covers the whole panel, so a frontend
// never erases its background first.
//
// Everything runs on the user-interface thread.
#include <array>
#include <functional>

#include "platform/bitmap.h"
#include "platform/geometry.h"
#include "recog/model.h"

namespace trufflo {

struct Settings;

/// The skin picture, the panel's background, and the marker picture (a red
/// gem of 23 x 23 pixels on white).
inline constexpr int kPanelBackgroundPicture = 156;
inline constexpr int kMarkerPicture = 158;
/// Where in the skin the panel lies: the skin's pixel under the panel's top-left.
inline constexpr Point kSkinSourceOffset{8, 11};
/// The panel's pixel size once the main window is rescaled above 96 dpi
/// (control 1009 is 141 x 109 dialog units otherwise).
inline constexpr int kScaledPanelWidth = 220;
inline constexpr int kScaledPanelHeight = 180;
/// Where the hint picture's top-left corner is drawn, and its largest size.
inline constexpr Point kHintPictureOrigin{1, 6};
inline constexpr int kHintPictureMaxWidth = 210;
inline constexpr int kHintPictureMaxHeight = 160;
/// A marker's top-left corner lies this many pixels left of and above its point.
inline constexpr int kMarkerOffset = 12;
/// Board-string positions whose control picture can be shown (0 to 9).
inline constexpr int kShownControlPositions = 10;
inline constexpr int kHintPointCount = 5;

using HintPoints = std::array<Point, kHintPointCount>;
using PositionTable = std::array<Point, kBoardLength>;

/// The panel's place for each board-string position's control picture and
/// marker: (60, 80), except (60, 60) for 0 and 9 and (60, 61) for 6.
PositionTable PanelPositions();

class PalloDisplay final {
 public:
  /// Loads the background and marker pictures, clears the hint points and
  /// drops the board reader's hint picture. `chosenMove` reads the engine's
  /// move; `settings` is read for AlwaysHint at every paint.
  PalloDisplay(const Settings& settings, std::function<Move()> chosenMove);
  ~PalloDisplay();
  PalloDisplay(const PalloDisplay&) = delete;
  PalloDisplay& operator=(const PalloDisplay&) = delete;

  /// Stores the board string and invalidates the whole panel.
  void SetBoard(const BoardString& board);
  /// Turns the list's first code into hint points (a control's place, or the
  /// move's points in the shrunken hint picture), restarts the marker count
  /// and invalidates the whole panel.
  void ShowActions(const ActionList& actions);

  /// Told whenever the whole panel is to be repainted; a frontend sets it.
  void SetInvalidateHandler(std::function<void()> handler) { invalidate_ = std::move(handler); }

  /// One paint: composes the panel of width x height pixels into a new
  /// 24-bit picture, and advances the blink phase and clears shown markers
  /// as the rules say. The picture is null for a size below 1, the state
  /// advances all the same.
  BitmapPtr Paint(int width, int height);

  const BoardString& Board() const { return board_; }
  /// The current hint points in panel coordinates; (-1, -1) is no marker.
  const HintPoints& Points() const { return hintPoints_; }
  const PositionTable& Positions() const { return positions_; }
  /// Markers are hidden on this paint (with AlwaysHint).
  bool BlinkPhase() const { return blinkPhase_; }
  /// Paints since the last ShowActions.
  int PaintCount() const { return paintCount_; }

 private:
  void Invalidate();
  void Compose(Bitmap* buffer);

  const Settings& settings_;
  std::function<Move()> chosenMove_;
  std::function<void()> invalidate_;

  BoardString board_;
  BitmapPtr background_;
  HintPoints hintPoints_;
  BitmapPtr marker_;
  PositionTable positions_;

  // One panel exists in the program, so these are its process-wide display state.
  bool blinkPhase_ = false;
  int paintCount_ = 0;
  HintPoints previousHintPoints_;
};

}  // namespace trufflo
