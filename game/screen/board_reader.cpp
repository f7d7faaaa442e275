// GameScreen's board reader: one look at the located game turned into the
// board string, the cell list, the halo point and the pick lists, with the
// control rectangles narrowed to what was found and the pictures the display
// panel shows.
#include <algorithm>
#include <vector>

#include "game/screen/game_screen.h"
#include "game/pixels/matching.h"
#include "game/pixels/templates.h"
#include "game/screen/window_finder.h"
#include "platform/platform.h"
#include "recog/engine.h"
#include "ui/settings/settings.h"

namespace trufflo {

namespace {

/// Every control check searches its templates at this tolerance.
constexpr int kControlTolerance = 25;

/// A control check: the templates searched in the control's rectangle, in order.
struct ControlTemplates {
  int position;
  std::vector<int> ids;
};

const std::vector<ControlTemplates>& ControlChecks() {
  static const std::vector<ControlTemplates> checks = {
      {0, {172, 175, 206}},      {1, {995}},      {2, {192, 193, 202, 203}}, {4, {188, 189, 199}},
      {5, {186, 187, 198}},      {6, {176, 177, 195, 196}}, {7, {178, 201}}, {8, {173, 174}},
      {11, {179, 200}},          {12, {180}},     {13, {181}},
  };
  return checks;
}

/// The play-again panel's frame pictures, searched at their own tolerance.
constexpr int kPanelIds[] = {998, 997, 996};
constexpr int kPanelTolerance = 35;

/// The three symbol colours with their tolerances, values 1 to 3 in order.
struct SymbolColour {
  Colour colour;
  int tolerance;
};
constexpr SymbolColour kSymbolColours[] = {
    {MakeColour(178, 166, 250), 35}, {MakeColour(217, 153, 190), 25}, {MakeColour(254, 207, 112), 25}};
/// A cell shows a symbol colour when its sample holds this many pixels of it.
constexpr int kSymbolPixels = 5;

/// The pick screens' items and where they lie (relative to the origin).
constexpr int kGiftIds[] = {185, 204};
constexpr int kGiftTolerance = 45;
constexpr Rect kGiftArea{16, -84, 417, 57};
constexpr int kTruffleIds[] = {183};
constexpr int kTruffleTolerance = 65;
constexpr Rect kTruffleArea{45, -47, 352, 207};
/// The slot window and the halos, shown as the hint of a halo move.
constexpr Rect kHaloMoveArea{-349, -421, 124, -266};

/// Everything the readers look at, around the origin: the slot window and
/// halos, the controls, the pick areas and the number displays.
constexpr Rect kReadArea{-349, -421, 417, 217};

Rect Around(Point o, const Rect& r) { return Rect{o.x + r.left, o.y + r.top, o.x + r.right, o.y + r.bottom}; }

/// FNV-1a over the frame snapshot's pixels in the inclusive rectangle
/// (clipped to it), seeded with what else tells two readings apart.
std::uint64_t Fingerprint(const Bitmap* frame, const Rect& r, std::uint64_t seed) {
  constexpr std::uint64_t kPrime = 1099511628211ull;
  std::uint64_t h = 14695981039346656037ull;
  const auto mix = [&](std::uint64_t v) {
    for (int i = 0; i < 8; ++i, v >>= 8) h = (h ^ (v & 0xFF)) * kPrime;
  };
  mix(seed);
  if (frame == nullptr) return h;
  const int bytesPerPixel = frame->BitsPerPixel() / 8;
  const int left = std::max(r.left, 0);
  const int right = std::min(r.right, frame->Width() - 1);
  const int top = std::max(r.top, 0);
  const int bottom = std::min(r.bottom, frame->Height() - 1);
  if (bytesPerPixel < 1 || left > right) return h;
  for (int y = top; y <= bottom; ++y) {
    const std::uint8_t* row = frame->TopRow(y) + static_cast<std::size_t>(left) * bytesPerPixel;
    const std::uint8_t* end = frame->TopRow(y) + static_cast<std::size_t>(right + 1) * bytesPerPixel;
    for (; row != end; ++row) h = (h ^ *row) * kPrime;
  }
  return h;
}

}  // namespace

bool GameScreen::FindInRect(std::span<const int> ids, int tolerance, const Rect& rect, Point& centre) {
  ScopedMatchTolerance scoped(tolerance);
  for (const int id : ids) {
    if (FindTemplateInRegion(platform_, gameWindow_, id, centre, rect.left, rect.top, rect.right, rect.bottom))
      return true;
  }
  return false;
}

char GameScreen::CheckControl(int position) {
  const auto& checks = ControlChecks();
  const auto it = std::find_if(checks.begin(), checks.end(),
                               [&](const ControlTemplates& c) { return c.position == position; });
  if (it == checks.end()) return kControlHidden;
  Point c;
  if (!FindInRect(it->ids, kControlTolerance, controlRects_[static_cast<std::size_t>(position)], c))
    return kControlHidden;
  switch (position) {
    case 1: controlRects_[1] = Rect{c.x - 20, c.y - 13, c.x + 101, c.y + 12}; break;
    case 8: controlRects_[8] = Rect{c.x - 5, c.y - 9, c.x + 78, c.y + 11}; break;
    case 11:
    case 12:
    case 13: model_.haloPoint = Point{c.x + 10, c.y - 10}; break;
    default: break;
  }
  return kControlShown;
}

char GameScreen::CheckPlayAgain() {
  const Point o = origin_;
  controlRects_[9] = Rect{o.x - 82, o.y - 66, o.x + 216, o.y + 86};
  Point c;
  if (!FindInRect(kPanelIds, kPanelTolerance, controlRects_[9], c) || !PanelConfirmed(c)) return kControlHidden;
  controlRects_[9] = Rect{c.x + 30, c.y - 12, c.x + 152, c.y + 15};
  return kControlShown;
}

void GameScreen::ReadCells() {
  CellList& cells = model_.cells;
  cells.clear();
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      const int left = origin_.x - 318 + 86 * column;
      const int top = origin_.y - 398 + 51 * row;
      const int right = left + 12;
      const int bottom = top + 12;
      const Point centre = RectCentre(left, top, right, bottom);
      int value = 0;
      for (int k = 0; k < 3 && value == 0; ++k) {
        const SymbolColour& s = kSymbolColours[k];
        if (CountColourInRegion(platform_, gameWindow_, s.colour, left, top, right, bottom, s.tolerance) >=
            kSymbolPixels)
          value = k + 1;
      }
      cells.emplace_back(value, centre.x, centre.y);
    }
  }
}

bool GameScreen::HasHaloMove() const { return FindHaloMove(model_.cells, model_.haloPoint).found; }

void GameScreen::ReadPickList(std::span<const int> templateIds, int tolerance, const Rect& rect, PointList& list) {
  list.clear();
  ScopedMatchTolerance scoped(tolerance);
  const BitmapPtr work = Capture(platform_, gameWindow_, rect.left, rect.top, rect.right, rect.bottom);
  if (!work) return;
  // Each item found is framed in green so that it matches no more. An item
  // that matches through its frame (one close enough to green) would be
  // found again and again: a point already taken ends the search, and no
  // area holds more items than fit in it side by side.
  std::vector<BitmapPtr> templates;
  std::size_t capacity = 0;
  for (const int id : templateIds) {
    templates.push_back(LoadTemplate(id));
    const PictureSize t = BitmapSize(templates.back().get());
    if (t.width < 1 || t.height < 1) continue;
    capacity = std::max(capacity, static_cast<std::size_t>(work->Width() / t.width) *
                                      static_cast<std::size_t>(work->Height() / t.height));
  }
  while (list.size() < capacity) {
    Point p;
    bool found = false;
    for (const BitmapPtr& templ : templates) {
      if (FindTemplate(work.get(), templ.get(), p)) {
        found = true;
        break;
      }
    }
    if (!found) break;
    const Point item{rect.left + p.x, rect.top + p.y};
    if (std::find(list.begin(), list.end(), item) != list.end()) break;
    list.push_back(item);
    DrawFrameOnBitmap(work.get(), p.x - 1, p.y - 1, p.x + 1, p.y + 1);
  }
}

void GameScreen::CaptureHintPicture(const Rect& rect) {
  ReaderState& reader = BoardReaderState();
  reader.hintPicture = Capture(platform_, gameWindow_, rect.left, rect.top, rect.right, rect.bottom);
  reader.hintRect = rect;
}

void GameScreen::CaptureControlPictures(const BoardString& board) {
  ReaderState& reader = BoardReaderState();
  for (int k = 0; k < kControlCount && k < static_cast<int>(board.size()); ++k) {
    auto& slot = reader.controlPictures[static_cast<std::size_t>(k)];
    if (board[static_cast<std::size_t>(k)] != kControlShown || slot) continue;
    const Rect& r = controlRects_[static_cast<std::size_t>(k)];
    slot = Capture(platform_, gameWindow_, r.left, r.top, r.right, r.bottom);
  }
}

BoardString GameScreen::ReadBoard() {
  if (!LocateGame()) {
    pictureFingerprint_ = 0;
    return DefaultBoard();
  }
  ReaderState& reader = BoardReaderState();
  if (IsPrimaryButtonDown(platform_.GetInput())) return reader.lastBoard;
  const std::uint64_t where = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(origin_.x)) << 32) ^
                              static_cast<std::uint32_t>(origin_.y) ^ (static_cast<std::uint64_t>(ScreenKind()) << 60);
  pictureFingerprint_ = Fingerprint(FrameSnapshot(), Around(origin_, kReadArea), where);

  BoardString board = DefaultBoard();
  reader.hintPicture.reset();
  reader.hintRect = Rect{};
  const int kind = ScreenKind();
  const Point o = origin_;
  const auto set = [&](int position, char value) { board[static_cast<std::size_t>(position)] = value; };

  if (kind == 4) {
    // The later halo found moves the halo point last.
    for (const int position : {2, 7, 11, 12, 13}) set(position, CheckControl(position));
    const auto shown = [&](int position) { return board[static_cast<std::size_t>(position)] == kControlShown; };
    const bool haloCondition =
        settings_.useall ? (shown(11) || shown(12) || shown(13)) : (shown(11) && shown(12) && shown(13));
    bool haloMove = false;
    if (haloCondition) {
      ReadCells();
      if (HasHaloMove()) {
        CaptureHintPicture(Around(o, kHaloMoveArea));
        haloMove = true;
      }
    } else {
      model_.cells.clear();
    }
    if (!haloMove) {
      set(6, CheckControl(6));
      const int linesShown = ReadNumberIn(Rect{o.x - 192, o.y - 22, o.x - 168, o.y - 7});
      const int betShown = ReadNumberIn(Rect{o.x - 134, o.y - 21, o.x - 107, o.y - 8});
      if (settings_.lines != 0 && linesShown != settings_.lines) set(5, CheckControl(5));
      if (settings_.betper != 0 && betShown != settings_.betper) set(4, CheckControl(4));
    }
  } else {
    model_.cells.clear();
  }

  if (kind == 1) set(1, CheckControl(1));
  if (kind == 2) {
    ReadPickList(kGiftIds, kGiftTolerance, Around(o, kGiftArea), model_.pickB);
    CaptureHintPicture(Around(o, kGiftArea));
  } else {
    model_.pickB.clear();
  }
  if (kind == 3) {
    ReadPickList(kTruffleIds, kTruffleTolerance, Around(o, kTruffleArea), model_.pickA);
    CaptureHintPicture(Around(o, kTruffleArea));
  } else {
    model_.pickA.clear();
  }
  if (kind == 5) set(9, CheckPlayAgain());
  if (kind == 7) set(8, CheckControl(8));
  if (kind == 6) set(0, CheckControl(0));

  CaptureControlPictures(board);
  reader.lastBoard = board;
  return board;
}

}  // namespace trufflo
