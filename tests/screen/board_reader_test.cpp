// The board reader on the stand-in game's screens: the halo condition, the
// cells, the lines and bet buttons, the pick lists and the pictures it keeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/screen/desk.h"
#include "game/pixels/templates.h"
#include "game/screen/window_finder.h"
#include "standin/game/layout.h"
#include "recog/engine.h"

namespace trufflo {
namespace {

using grunzel::Scene;
using grunzel::Screen;
using testdesk::GameDesk;

constexpr Rect kOuter{50, 40, 1450, 940};

/// A quiet slot screen: no notes, reels still, no halo move among its cells.
Scene QuietSlot(int halos) {
  Scene s = grunzel::RandomScene(Screen::Slot, 11);
  s.spinning = s.haloNote = s.bigWinNote = false;
  s.freeSpinsLeft = 0;
  s.halos = halos;
  s.lines = 3;
  s.bet = 2;
  s.cells = {1, 2, 3, 0, 1, 3, 0, 2, 1, 2, 0, 1, 3, 2, 0};
  return s;
}

/// Cells whose middle row holds a halo move (1 1 2 with a 1 above the 2).
constexpr std::array<int, 15> kHaloMoveCells = {0, 3, 1, 2, 3, 1, 1, 2, 0, 2, 3, 0, 1, 3, 0};

struct Reading {
  BoardString board;
  Point origin;
};

Reading Read(GameDesk& desk, const Bitmap& page) {
  testdesk::OpenBrowser(desk, kOuter, page);
  EXPECT_GT(desk.LocateWithin(6), 0);
  return Reading{desk.screen.ReadBoard(), desk.screen.Origin()};
}

char At(const BoardString& b, int k) { return b[static_cast<std::size_t>(k)]; }

TEST(ReadBoard, HaloConditionWithAndWithoutUseAll) {
  // Halos 1 and 2: enough with useall, not without it.
  for (const bool useall : {false, true}) {
    GameDesk desk;
    desk.settings.useall = useall;
    desk.settings.lines = 5;
    desk.settings.betper = 7;
    const Reading r = Read(desk, *testdesk::PagePicture(QuietSlot(2)));
    EXPECT_EQ(r.board.substr(11, 3), "XX.") << useall;
    EXPECT_EQ(desk.model.cells.size(), useall ? 15u : 0u) << useall;
    // No halo move: the spin, lines and bet buttons are looked for.
    EXPECT_EQ(At(r.board, 6), 'X') << useall;
    EXPECT_EQ(At(r.board, 5), 'X') << useall << ": the display shows 3, the setting wants 5";
    EXPECT_EQ(At(r.board, 4), 'X') << useall;
    EXPECT_EQ(BoardReaderState().hintPicture, nullptr);
  }
}

TEST(ReadBoard, TheLaterHaloMovesTheHaloPoint) {
  // Halos 1 and 3 without halo 2: halo 2's place copied from a screen without it.
  const BitmapPtr three = testdesk::PagePicture(QuietSlot(3));
  const BitmapPtr one = testdesk::PagePicture(QuietSlot(1));
  const grunzel::Spot o = grunzel::layout::kSlotOrigin;
  const grunzel::Spot h2 = grunzel::layout::HaloCentre(2);
  for (int y = o.y + h2.y - 20; y <= o.y + h2.y + 20; ++y)
    for (int x = o.x + h2.x - 20; x <= o.x + h2.x + 20; ++x) three->SetPixel(x, y, one->GetPixel(x, y));
  GameDesk desk;
  const Reading r = Read(desk, *three);
  EXPECT_EQ(r.board.substr(11, 3), "X.X");
  ASSERT_EQ(desk.model.cells.size(), 15u);
  // The halo point lies on halo 3: (cx + 10, cy - 10) of its match, within its ring.
  const grunzel::Spot h3 = grunzel::layout::HaloCentre(3);
  const Point centre = testdesk::PageInWindow(grunzel::Spot{o.x + h3.x, o.y + h3.y});
  EXPECT_LE(std::abs(desk.model.haloPoint.x - centre.x), grunzel::layout::kHaloOuterRadius);
  EXPECT_LE(std::abs(desk.model.haloPoint.y - centre.y), grunzel::layout::kHaloOuterRadius);
}

TEST(ReadBoard, HaloMoveLeavesTheButtonsAndKeepsTheSlotWindow) {
  Scene s = QuietSlot(1);
  s.cells = kHaloMoveCells;
  GameDesk desk;
  const Reading r = Read(desk, *testdesk::PagePicture(s));
  ASSERT_EQ(desk.model.cells.size(), 15u);
  EXPECT_TRUE(desk.screen.HasHaloMove());
  EXPECT_EQ(r.board, "...........X....");
  const ReaderState& reader = BoardReaderState();
  ASSERT_NE(reader.hintPicture, nullptr);
  EXPECT_EQ(reader.hintRect, (Rect{r.origin.x - 349, r.origin.y - 421, r.origin.x + 124, r.origin.y - 266}));
  EXPECT_EQ(reader.hintPicture->Width(), 474);
  // The cells hold what the game shows, at the symbols' centres.
  for (int i = 0; i < 15; ++i) {
    const auto& c = desk.model.cells[static_cast<std::size_t>(i)];
    EXPECT_EQ(c.value, s.cells[static_cast<std::size_t>(i)]) << i;
    const grunzel::Spot centre = grunzel::layout::CellCentre(i % 5, i / 5);
    EXPECT_EQ((Point{c.x, c.y}), (Point{r.origin.x + centre.x, r.origin.y + centre.y})) << i;
  }
}

TEST(ReadBoard, LinesAndBetButtonsOnlyWhenTheDisplayDiffers) {
  struct Case {
    int lines;   // setting
    int betper;  // setting
    const char* positions456;
  };
  // The game shows lines 3 and bet 2.
  const Case cases[] = {{0, 0, "..X"}, {3, 2, "..X"}, {5, 2, ".XX"}, {3, 9, "X.X"}, {9, 1, "XXX"}};
  for (const Case& c : cases) {
    GameDesk desk;
    desk.settings.lines = c.lines;
    desk.settings.betper = c.betper;
    const Reading r = Read(desk, *testdesk::PagePicture(QuietSlot(0)));
    EXPECT_EQ(r.board.substr(4, 3), c.positions456) << c.lines << " " << c.betper;
    EXPECT_TRUE(desk.model.cells.empty());
  }
}

TEST(ReadBoard, PickListsHoldEveryItemOnce) {
  for (const Screen screen : {Screen::TrufflePick, Screen::GiftPick}) {
    Scene s = grunzel::RandomScene(screen, 5);
    s.pickSlots = {0, 2, 4, 7};
    s.pickForms = {0, 1, 1, 0};
    GameDesk desk;
    const Reading r = Read(desk, *testdesk::PagePicture(s));
    const grunzel::GameState truth = grunzel::Game::FromScene(s, 1).State();
    const PointList& list = screen == Screen::TrufflePick ? desk.model.pickA : desk.model.pickB;
    EXPECT_TRUE((screen == Screen::TrufflePick ? desk.model.pickB : desk.model.pickA).empty());
    ASSERT_EQ(list.size(), 4u);
    for (const auto& item : truth.picks)
      EXPECT_EQ(std::count(list.begin(), list.end(), testdesk::PageInWindow(item.centre)), 1);
    EXPECT_EQ(r.board, DefaultBoard());
    EXPECT_NE(BoardReaderState().hintPicture, nullptr);
  }
}

TEST(ReadPickList, AnItemThatMatchesThroughItsFrameIsTakenOnce) {
  // A pick item of pure green is not broken by the green frame drawn on it.
  GameDesk desk;
  const WindowId w = testdesk::PlainGameWindow(desk, 500, 500);
  BitmapPtr page = Bitmap::Create(501, 501, 24);
  testdesk::Fill(*page, 100, 100, 110, 110, MakeColour(0, 255, 0));
  desk.desktop.SetContent(w, *page);
  desk.screen.FindGameWindow();
  ASSERT_TRUE(CaptureFrameSnapshot(desk.platform, w));
  const BitmapPtr green = Bitmap::Create(11, 11, 24);
  testdesk::Fill(*green, 0, 0, 10, 10, MakeColour(0, 255, 0));
  const TemplateSource previous = SetTemplateSource([&](int) { return green->Clone(); });
  PointList list{Point{1, 1}};
  const int ids[] = {183};
  desk.screen.ReadPickList(ids, 0, Rect{50, 50, 200, 200}, list);
  SetTemplateSource(previous);
  EXPECT_EQ(list, (PointList{Point{105, 105}}));
  EXPECT_EQ(MatchTolerance(), 0);
}

TEST(ReadBoard, SingleControlScreensAndPictures) {
  struct Case {
    Screen screen;
    int style;
    int position;
  };
  const Case cases[] = {{Screen::Welcome, 0, 0}, {Screen::BonusEnd, 0, 1}, {Screen::BonusIntro, 0, 8},
                        {Screen::BonusIntro, 1, 8}, {Screen::GameOver, 2, 9}};
  for (const Case& c : cases) {
    Scene s = grunzel::RandomScene(c.screen, 9);
    s.style = c.style;
    GameDesk desk;
    const Reading r = Read(desk, *testdesk::PagePicture(s));
    BoardString expected = DefaultBoard();
    expected[static_cast<std::size_t>(c.position)] = 'X';
    EXPECT_EQ(r.board, expected) << c.position;
    const auto& picture = BoardReaderState().controlPictures[static_cast<std::size_t>(c.position)];
    ASSERT_NE(picture, nullptr) << c.position;
    const Rect& rect = desk.screen.ControlRects()[static_cast<std::size_t>(c.position)];
    EXPECT_EQ(picture->Width(), rect.right - rect.left + 1);
    // The click rectangle lies on the control the game answers.
    const grunzel::Game game = grunzel::Game::FromScene(s, 1);
    const Point page = testdesk::PageInWindow(grunzel::Spot{0, 0});
    const Point centre = RectCentre(rect.left, rect.top, rect.right, rect.bottom);
    grunzel::Game copy = game;
    const grunzel::ClickRecord rec = copy.Click(centre.x - page.x, centre.y - page.y);
    EXPECT_EQ(rec.target, grunzel::Target::Control) << c.position;
    EXPECT_EQ(rec.index, c.position);
  }
}

TEST(ReadBoard, NotLocatedKeepsTheModel) {
  GameDesk desk;
  desk.model.cells.assign(15, mainType(2, 5, 5));
  desk.model.pickA = {Point{3, 3}};
  EXPECT_EQ(desk.screen.ReadBoard(), DefaultBoard());
  EXPECT_EQ(desk.model.cells.size(), 15u);
  EXPECT_EQ(desk.model.pickA.size(), 1u);
}

}  // namespace
}  // namespace trufflo
