#include "ui/panel/pallo_display.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/screen/game_screen.h"
#include "game/pixels/templates.h"
#include "ui/settings/settings.h"
#include "ui/panel/trans_bmp.h"

namespace trufflo {
namespace {

/// Marker points stay shown on paints up to this count, with AlwaysHint.
constexpr int kLastBlinkingPaint = 5;

/// All five points without a marker.
HintPoints NoHintPoints() {
  HintPoints points;
  points.fill(kNoPoint);
  return points;
}

/// The hint picture's size in the panel: its rectangle's size (inclusive
/// edges), at most 210 x 160.
struct HintScale {
  int width = 0;   // W, the rectangle's width
  int height = 0;  // H
  int shownWidth = 0;
  int shownHeight = 0;
};

HintScale ScaleOf(const Rect& r) {
  HintScale s;
  s.width = r.right - r.left + 1;
  s.height = r.bottom - r.top + 1;
  s.shownWidth = std::min(s.width, kHintPictureMaxWidth);
  s.shownHeight = std::min(s.height, kHintPictureMaxHeight);
  return s;
}

/// v truncated toward zero, held inside the int range.
int TruncateToInt(double v) {
  constexpr double kLow = std::numeric_limits<int>::min();
  constexpr double kHigh = std::numeric_limits<int>::max();
  return static_cast<int>(std::trunc(std::clamp(v, kLow, kHigh)));
}

}  // namespace

PositionTable PanelPositions() {
  PositionTable table;
  table.fill(Point{60, 80});
  table[0] = Point{60, 60};
  table[6] = Point{60, 61};
  table[9] = Point{60, 60};
  return table;
}

PalloDisplay::PalloDisplay(const Settings& settings, std::function<Move()> chosenMove)
    : settings_(settings),
      chosenMove_(std::move(chosenMove)),
      background_(LoadTemplate(kPanelBackgroundPicture)),
      hintPoints_(NoHintPoints()),
      marker_(LoadTemplate(kMarkerPicture)),
      positions_(PanelPositions()),
      previousHintPoints_(NoHintPoints()) {
  BoardReaderState().hintPicture.reset();
}

PalloDisplay::~PalloDisplay() = default;

void PalloDisplay::Invalidate() {
  if (invalidate_) invalidate_();
}

void PalloDisplay::SetBoard(const BoardString& board) {
  board_ = board;
  Invalidate();
}

void PalloDisplay::ShowActions(const ActionList& actions) {
  paintCount_ = 0;
  hintPoints_ = NoHintPoints();
  if (!actions.empty()) {
    const int code = actions.front();
    if (code == kPlayMove) {
      // Maps a game-window point into the shrunken hint picture drawn at (1, 6).
      const Rect& r = BoardReaderState().hintRect;
      const HintScale s = ScaleOf(r);
      // A malformed rectangle has no scale; its move gets no marker.
      if (s.width >= 1 && s.height >= 1) {
        const double sx = static_cast<double>(s.shownWidth) / s.width;
        const double sy = static_cast<double>(s.shownHeight) / s.height;
        const Move move = chosenMove_ ? chosenMove_() : Move{};
        const Point movePoints[2] = {move.first, move.second};
        for (int k = 0; k < 2; ++k) {
          const Point p = movePoints[k];
          if (p == kNoPoint) continue;
          hintPoints_[static_cast<std::size_t>(k)] =
              Point{TruncateToInt((static_cast<double>(p.x) - r.left) * sx + kHintPictureOrigin.x),
                    TruncateToInt((static_cast<double>(p.y) - r.top) * sy + kHintPictureOrigin.y)};
        }
      }
    } else if (code >= 0 && code < kBoardLength) {
      hintPoints_[0] = positions_[static_cast<std::size_t>(code)];
    }
  }
  // A standing hint keeps blinking in step; a changed one starts visible.
  if (hintPoints_ != previousHintPoints_) blinkPhase_ = false;
  previousHintPoints_ = hintPoints_;
  Invalidate();
}

BitmapPtr PalloDisplay::Paint(int width, int height) {
  // The off-screen picture that CBufferDC would copy to the window at the end.
  BitmapPtr buffer = Bitmap::Create(width, height, 24);
  Compose(buffer.get());
  return buffer;
}

void PalloDisplay::Compose(Bitmap* buffer) {
  // The background: the skin under the panel. What lies beyond the skin's
  // edge stays black, as the fresh off-screen picture is.
  if (buffer != nullptr && background_) {
    for (int y = 0; y < buffer->Height(); ++y)
      for (int x = 0; x < buffer->Width(); ++x) {
        const int sx = x + kSkinSourceOffset.x;
        const int sy = y + kSkinSourceOffset.y;
        if (sx < background_->Width() && sy < background_->Height())
          buffer->SetPixel(x, y, background_->GetPixel(sx, sy));
      }
  }
  if (board_.empty()) return;

  // The first control on screen among 0 to 9 takes the panel; an empty slot
  // there leaves the background.
  const ReaderState& reader = BoardReaderState();
  bool controlShown = false;
  for (int i = 0; i < kShownControlPositions && i < static_cast<int>(board_.size()); ++i) {
    if (board_[static_cast<std::size_t>(i)] != kControlShown) continue;
    const auto slot = static_cast<std::size_t>(i);
    if (buffer != nullptr)
      CTransBmp(reader.controlPictures[slot].get()).Draw(*buffer, positions_[slot].x, positions_[slot].y);
    controlShown = true;
    break;
  }
  if (!controlShown && buffer != nullptr) {
    const HintScale s = ScaleOf(reader.hintRect);
    CTransBmp(reader.hintPicture.get())
        .DrawStretched(*buffer, kHintPictureOrigin.x, kHintPictureOrigin.y, s.shownWidth, s.shownHeight);
  }

  const CTransBmp marker(marker_.get());
  for (Point& p : hintPoints_) {
    if (p.x < 0 || p.y < 0) continue;
    if ((!blinkPhase_ || !settings_.AlwaysHint) && buffer != nullptr)
      marker.Draw(*buffer, p.x - kMarkerOffset, p.y - kMarkerOffset);
    if (paintCount_ > kLastBlinkingPaint || !settings_.AlwaysHint) p = kNoPoint;
  }
  ++paintCount_;
  blinkPhase_ = !blinkPhase_;
}

}  // namespace trufflo
