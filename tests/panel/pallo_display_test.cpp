// The display panel: what each paint composes from the board string, the
// reader's pictures and the hint points, and how markers blink and go.
#include "ui/panel/pallo_display.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "game/screen/game_screen.h"
#include "game/pixels/templates.h"
#include "tests/matching/pictures.h"
#include "tests/panel/compare.h"
#include "ui/settings/settings.h"

namespace trufflo {

/// Rectangles in failure messages.
void PrintTo(const Rect& r, std::ostream* os) {
  *os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

namespace {

using testing::FirstDifference;
using testpics::Solid;

constexpr int kW = kScaledPanelWidth;
constexpr int kH = kScaledPanelHeight;
constexpr Colour kWhite = MakeColour(255, 255, 255);
constexpr Colour kMarkerColour = MakeColour(230, 0, 40);
constexpr Colour kHintColour = MakeColour(0, 0, 250);
constexpr int kMarkerPixels = 23 * 23 - 1;  // its bottom-right corner is white

/// The test skin: every pixel its own colour (blue 100, which no picture has).
Colour SkinColour(int x, int y) { return MakeColour(x & 0xFF, y & 0xFF, 100); }

/// Control picture k: 30 x 20 of its own colour, white top-left pixel.
Colour ControlColour(int k) { return MakeColour(20 + 10 * k, 250, 0); }

/// What the panel shows with nothing on it: the skin from (8, 11), black
/// beyond the skin's right edge (the skin is 227 wide, the panel 220 from 8).
BitmapPtr Background(int w, int h) {
  BitmapPtr b = Bitmap::Create(w, h, 24);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (x + 8 < 227) b->SetPixel(x, y, SkinColour(x + 8, y + 11));
  return b;
}

/// Where a paint differs from the background: bounding box (inclusive),
/// number of pixels and their colours.
struct Changes {
  Rect box{-1, -1, -1, -1};
  int count = 0;
  std::set<Colour> colours;
};

Changes ChangesOf(const Bitmap& paint) {
  const BitmapPtr background = Background(paint.Width(), paint.Height());
  Changes c;
  for (int y = 0; y < paint.Height(); ++y)
    for (int x = 0; x < paint.Width(); ++x) {
      const Colour p = paint.GetPixel(x, y);
      if (p == background->GetPixel(x, y)) continue;
      c.box = c.count == 0 ? Rect{x, y, x, y}
                           : Rect{std::min(c.box.left, x), std::min(c.box.top, y), std::max(c.box.right, x),
                                  std::max(c.box.bottom, y)};
      ++c.count;
      c.colours.insert(p);
    }
  return c;
}

/// How many pixels of the paint have the marker's colour.
int MarkerPixels(const Bitmap& paint) {
  int n = 0;
  for (int y = 0; y < paint.Height(); ++y)
    for (int x = 0; x < paint.Width(); ++x) n += paint.GetPixel(x, y) == kMarkerColour ? 1 : 0;
  return n;
}

/// One picture drawn unscaled or a solid one shrunk: its box, pixel count and colour.
struct Drawn {
  Rect box;
  int count;
  Colour colour;
};

void ExpectOnly(const Bitmap& paint, const std::optional<Drawn>& drawn, const std::string& what) {
  const Changes c = ChangesOf(paint);
  if (!drawn) {
    EXPECT_EQ(c.count, 0) << what << ": only the background";
    return;
  }
  EXPECT_EQ(c.box, drawn->box) << what;
  EXPECT_EQ(c.count, drawn->count) << what;
  EXPECT_EQ(c.colours, std::set<Colour>{drawn->colour}) << what;
}

Drawn ControlAt(int k, Point p) { return Drawn{Rect{p.x, p.y, p.x + 29, p.y + 19}, 30 * 20 - 1, ControlColour(k)}; }
Drawn HintAt(int w, int h) { return Drawn{Rect{1, 6, w, 5 + h}, w * h, kHintColour}; }
Drawn MarkerAt(Point topLeft) {
  return Drawn{Rect{topLeft.x, topLeft.y, topLeft.x + 22, topLeft.y + 22}, kMarkerPixels, kMarkerColour};
}

BoardString BoardWith(std::initializer_list<int> shown) {
  BoardString b = DefaultBoard();
  for (const int k : shown) b[static_cast<std::size_t>(k)] = kControlShown;
  return b;
}

/// Test pictures in place of the skin and the marker, and a clean reader
/// state, for as long as it lives.
class TestPictures {
 public:
  TestPictures() {
    previous_ = SetTemplateSource([](int id) -> BitmapPtr {
      if (id == kPanelBackgroundPicture) {
        BitmapPtr skin = Bitmap::Create(227, 328, 24);
        for (int y = 0; y < 328; ++y)
          for (int x = 0; x < 227; ++x) skin->SetPixel(x, y, SkinColour(x, y));
        return skin;
      }
      if (id == kMarkerPicture) {
        BitmapPtr marker = Solid(23, 23, kMarkerColour);
        marker->SetPixel(22, 22, kWhite);
        return marker;
      }
      return nullptr;
    });
    BoardReaderState() = ReaderState{};
  }
  ~TestPictures() {
    SetTemplateSource(previous_);
    BoardReaderState() = ReaderState{};
  }
  TestPictures(const TestPictures&) = delete;
  TestPictures& operator=(const TestPictures&) = delete;

 private:
  TemplateSource previous_;
};

class PanelTest : public ::testing::Test {
 protected:
  /// Control pictures cut for every position 0 to 9 except those listed.
  static void CutControls(std::initializer_list<int> missing = {}) {
    for (int k = 0; k < 10; ++k) {
      if (std::find(missing.begin(), missing.end(), k) != missing.end()) continue;
      BitmapPtr pic = Solid(30, 20, ControlColour(k));
      pic->SetPixel(0, 0, kWhite);
      BoardReaderState().controlPictures[static_cast<std::size_t>(k)] = std::move(pic);
    }
  }
  /// A hint picture of w x h cut at (left, top) of the game window.
  static void CutHint(int w, int h, int left = 300, int top = 150) {
    BoardReaderState().hintPicture = Solid(w, h, kHintColour);
    BoardReaderState().hintRect = Rect{left, top, left + w - 1, top + h - 1};
  }

  TestPictures pictures_;  // first: the panel loads its pictures when made
  Settings settings_;
  Move move_;
  PalloDisplay panel_{settings_, [this] { return move_; }};
};

TEST_F(PanelTest, EmptyBoardShowsTheSkinUnderThePanelOnly) {
  CutControls();
  CutHint(40, 30);
  panel_.ShowActions({6});
  for (const auto& [w, h] : {std::pair{kW, kH}, std::pair{141, 109}}) {
    const BitmapPtr paint = panel_.Paint(w, h);
    ASSERT_TRUE(paint);
    EXPECT_EQ(FirstDifference(*paint, *Background(w, h)), "") << w << " x " << h;
  }
  // Nothing was shown, so the hint is not used up.
  EXPECT_EQ(panel_.PaintCount(), 0);
  EXPECT_EQ(panel_.Points()[0], (Point{60, 61}));
  EXPECT_FALSE(panel_.BlinkPhase());
}

TEST_F(PanelTest, TheBoardChoosesTheControlPictureOrTheHintPicture) {
  const struct {
    const char* name;
    BoardString board;
    bool hintCut;
    std::optional<Drawn> drawn;
  } cases[] = {
      {"X at 2 and 6: control 2 only", BoardWith({2, 6}), true, ControlAt(2, {60, 80})},
      {"X at 0", BoardWith({0, 11}), true, ControlAt(0, {60, 60})},
      {"X at 6", BoardWith({6}), true, ControlAt(6, {60, 61})},
      {"X at 9 and 10", BoardWith({9, 10}), true, ControlAt(9, {60, 60})},
      {"X only at 11 to 13: the hint picture", BoardWith({11, 12, 13}), true, HintAt(40, 30)},
      {"X at 10 and 15 are no controls", BoardWith({10, 15}), true, HintAt(40, 30)},
      {"short board", "..X", true, ControlAt(2, {60, 80})},
      {"X beyond the end of a short board", "....", true, HintAt(40, 30)},
      {"X where no picture was cut: background, no hint", BoardWith({4, 5}), true, std::nullopt},
      {"sixteen dots, hint discarded", DefaultBoard(), false, std::nullopt},
  };
  for (const auto& c : cases) {
    BoardReaderState() = ReaderState{};
    CutControls({4});
    if (c.hintCut) CutHint(40, 30);
    panel_.SetBoard(c.board);
    const BitmapPtr paint = panel_.Paint(kW, kH);
    ASSERT_TRUE(paint);
    ExpectOnly(*paint, c.drawn, c.name);
  }
}

TEST_F(PanelTest, HintPictureShrinksToAtMost210By160) {
  const struct {
    int w, h, shownW, shownH;
  } cases[] = {{474, 156, 210, 156}, {100, 300, 100, 160}, {210, 160, 210, 160}, {600, 400, 210, 160}, {1, 1, 1, 1}};
  panel_.SetBoard(DefaultBoard());
  for (const auto& c : cases) {
    CutHint(c.w, c.h);
    const BitmapPtr paint = panel_.Paint(kW, kH);
    ExpectOnly(*paint, HintAt(c.shownW, c.shownH), std::to_string(c.w) + " x " + std::to_string(c.h));
  }
}

TEST_F(PanelTest, ControlCodesPutOneMarkerOnTheirPlace) {
  const struct {
    int code;
    Point point;
  } cases[] = {{6, {60, 61}}, {0, {60, 60}}, {9, {60, 60}}, {3, {60, 80}}};
  panel_.SetBoard(DefaultBoard());
  for (const auto& c : cases) {
    panel_.ShowActions({});  // 0 and 9 share a place: a fresh hint each time
    panel_.ShowActions({c.code, 0, 6});  // codes after the first are ignored
    EXPECT_EQ(panel_.Points(), (HintPoints{c.point, kNoPoint, kNoPoint, kNoPoint, kNoPoint})) << c.code;
    const BitmapPtr paint = panel_.Paint(kW, kH);
    ExpectOnly(*paint, MarkerAt({c.point.x - 12, c.point.y - 12}), "code " + std::to_string(c.code));
  }
}

// The move's points, in the game window, map into the hint picture as it is
// shrunk and drawn at (1, 6); a 474 x 156 rectangle has sx = 210 / 474, sy = 1.
TEST_F(PanelTest, PlayMoveMapsTheMovePointsIntoTheShrunkenHint) {
  const Point left{300, 150};
  const struct {
    const char* name;
    Move move;
    Point first, second;
  } cases[] = {
      {"first point only: one marker", {{400, 228}, kNoPoint}, {45, 84}, kNoPoint},
      {"both points", {{400, 228}, {773, 305}}, {45, 84}, {210, 161}},
      {"truncated toward zero, not down", {{297, 150}, kNoPoint}, {0, 6}, kNoPoint},
      {"second point only", {kNoPoint, {300, 151}}, kNoPoint, {1, 7}},
      {"no move: no marker", {}, kNoPoint, kNoPoint},
  };
  panel_.SetBoard(DefaultBoard());
  for (const auto& c : cases) {
    CutHint(474, 156, left.x, left.y);
    move_ = c.move;
    panel_.ShowActions({kPlayMove});
    EXPECT_EQ(panel_.Points(), (HintPoints{c.first, c.second, kNoPoint, kNoPoint, kNoPoint})) << c.name;
  }
  // One marker over the shrunken hint picture.
  move_ = cases[0].move;
  panel_.ShowActions({kPlayMove});
  const BitmapPtr paint = panel_.Paint(kW, kH);
  EXPECT_EQ(MarkerPixels(*paint), kMarkerPixels);
  EXPECT_EQ(paint->GetPixel(33, 72), kMarkerColour);
  EXPECT_EQ(paint->GetPixel(32, 72), kHintColour);
}

TEST_F(PanelTest, EmptyListRemovesTheMarkersAtTheNextPaint) {
  panel_.SetBoard(DefaultBoard());
  panel_.ShowActions({6});
  EXPECT_EQ(MarkerPixels(*panel_.Paint(kW, kH)), kMarkerPixels);
  panel_.ShowActions({});
  ExpectOnly(*panel_.Paint(kW, kH), std::nullopt, "after an empty list");
}

// Which paints show the marker after ShowActions({6}): '1' shown, '0' not.
TEST_F(PanelTest, MarkersShowOnceWithoutAlwaysHintAndBlinkWithIt) {
  const struct {
    const char* name;
    bool alwaysHint;
    bool showBeforeEachPaint;  // the monitoring step's repeated ShowActions
    std::string shown;
  } cases[] = {
      {"AlwaysHint off: the first paint only", false, false, "1000000000"},
      {"AlwaysHint off, repeated: every paint", false, true, "1111111111"},
      {"AlwaysHint on: paints 1, 3, 5, 7, then gone", true, false, "1010101000"},
      {"AlwaysHint on, repeated: blinks in step", true, true, "1010101010101"},
  };
  for (const auto& c : cases) {
    settings_.AlwaysHint = c.alwaysHint;
    PalloDisplay panel(settings_, [] { return Move{}; });
    panel.SetBoard(DefaultBoard());
    panel.ShowActions({6});
    std::string shown;
    for (std::size_t i = 0; i < c.shown.size(); ++i) {
      if (c.showBeforeEachPaint && i > 0) panel.ShowActions({6});
      shown += MarkerPixels(*panel.Paint(kW, kH)) == kMarkerPixels ? '1' : '0';
    }
    EXPECT_EQ(shown, c.shown) << c.name;
  }
}

// A second ShowActions with the same points keeps the blink phase; other
// points start visible.
TEST_F(PanelTest, OnlyChangedPointsRestartTheBlink) {
  const struct {
    int firstCode, secondCode;
    bool shownNext;
  } cases[] = {{6, 6, false}, {6, 0, true}, {0, 9, false}};
  panel_.SetBoard(DefaultBoard());
  for (const auto& c : cases) {
    panel_.ShowActions({});
    panel_.ShowActions({c.firstCode});
    ASSERT_FALSE(panel_.BlinkPhase());
    panel_.Paint(kW, kH);
    panel_.ShowActions({c.secondCode});
    EXPECT_EQ(MarkerPixels(*panel_.Paint(kW, kH)) == kMarkerPixels, c.shownNext)
        << c.firstCode << " then " << c.secondCode;
  }
}

TEST_F(PanelTest, FeedingInvalidatesAndPaintingDoesNot) {
  int invalidated = 0;
  panel_.SetInvalidateHandler([&] { ++invalidated; });
  panel_.SetBoard(DefaultBoard());
  panel_.ShowActions({});
  panel_.ShowActions({6});
  EXPECT_EQ(invalidated, 3);
  panel_.Paint(kW, kH);
  EXPECT_EQ(invalidated, 3);
}

TEST_F(PanelTest, EmptySizePaintsNothingButCountsThePaint) {
  panel_.SetBoard(DefaultBoard());
  panel_.ShowActions({6});
  EXPECT_EQ(panel_.Paint(0, kH), nullptr);
  EXPECT_EQ(panel_.PaintCount(), 1);
  EXPECT_TRUE(panel_.BlinkPhase());
}

TEST_F(PanelTest, ConstructionDropsTheReaderHintPicture) {
  CutHint(40, 30);
  const PalloDisplay panel(settings_, {});
  EXPECT_EQ(BoardReaderState().hintPicture, nullptr);
}

// With the program's own pictures: the skin under the panel and the red gem.
TEST(PanelBuiltIn, DrawsTheSkinAndTheGem) {
  BoardReaderState() = ReaderState{};
  const BitmapPtr skin = LoadTemplate(kPanelBackgroundPicture);
  const BitmapPtr gem = LoadTemplate(kMarkerPicture);
  ASSERT_TRUE(skin && gem);
  Settings settings;
  PalloDisplay panel(settings, {});
  panel.SetBoard(DefaultBoard());
  panel.ShowActions({6});
  const BitmapPtr paint = panel.Paint(kW, kH);
  int gemPixels = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x + 8 < skin->Width(); ++x) {
      const bool inGem = x >= 48 && x < 71 && y >= 49 && y < 72 && gem->GetPixel(x - 48, y - 49) != kWhite;
      gemPixels += inGem ? 1 : 0;
      const Colour expected = inGem ? gem->GetPixel(x - 48, y - 49) : skin->GetPixel(x + 8, y + 11);
      ASSERT_EQ(paint->GetPixel(x, y), expected) << x << ", " << y;
    }
  EXPECT_GT(gemPixels, 200);
}

}  // namespace
}  // namespace trufflo
