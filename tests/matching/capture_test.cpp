// Capture from the screen and the frame snapshot, searches in regions, and
// the template pictures, on the simulated desktop.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "game/pixels/bmp.h"
#include "game/pixels/matching.h"
#include "game/pixels/templates.h"
#include "platform/sim/sim_platform.h"
#include "res/resources.h"
#include "tests/matching/pictures.h"

namespace trufflo {
namespace {

using testpics::Noise;
using testpics::Paste;
using testpics::Solid;

const Point kUntouched{-77, -77};

// A desktop with one unframed window at (100, 50), 40 x 30, showing a known picture.
class CaptureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    content_ = Noise(40, 30, 21);
    auto desc = sim::WindowSpec::TopLevel("Game", "Game window", Rect{100, 50, 140, 80});
    desc.framed = false;
    window_ = platform_.Desktop().AddWindow(desc);
    ASSERT_TRUE(platform_.Desktop().SetContent(window_, *content_));
  }
  void TearDown() override {
    ReleaseFrameSnapshot();
    SetMatchTolerance(0);
    SetTemplateSource(nullptr);
  }

  // Whether `b` shows content_ from (cx, cy) on, for its whole size.
  void ExpectContent(const Bitmap* b, int cx, int cy) {
    ASSERT_NE(b, nullptr);
    for (int y = 0; y < b->Height(); ++y) {
      for (int x = 0; x < b->Width(); ++x) {
        ASSERT_EQ(b->GetPixel(x, y), content_->GetPixel(cx + x, cy + y)) << x << "," << y;
      }
    }
  }

  WindowId Desktop() { return platform_.GetWindows().DesktopWindow(); }

  sim::SimPlatform platform_{400, 300};
  BitmapPtr content_;
  WindowId window_ = kNoWindow;
};

TEST_F(CaptureTest, DesktopCaptureUsesScreenCoordinates) {
  const BitmapPtr shot = Capture(platform_, Desktop(), 110, 55, 119, 64);
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(BitmapSize(shot.get()), (PictureSize{10, 10}));
  ExpectContent(shot.get(), 10, 5);
  // Off the screen the capture is black.
  const BitmapPtr off = Capture(platform_, Desktop(), -5, -5, 4, 4);
  ASSERT_NE(off, nullptr);
  EXPECT_EQ(off->GetPixel(0, 0), MakeColour(0, 0, 0));
  EXPECT_EQ(off->GetPixel(9, 9), sim::SimDesktop::kDesktopColour);
}

TEST_F(CaptureTest, WindowRegionIsRelativeToTheOuterRectangle) {
  ExpectContent(CaptureWindowRegion(platform_, window_, 3, 4, 12, 9).get(), 3, 4);
  EXPECT_EQ(CaptureWindowRegion(platform_, window_, 5, 5, 4, 9), nullptr);  // empty
  platform_.Desktop().RemoveWindow(window_);
  EXPECT_EQ(CaptureWindowRegion(platform_, window_, 0, 0, 5, 5), nullptr);
}

TEST_F(CaptureTest, FrameSnapshotIsOnePixelLargerThanTheWindow) {
  ASSERT_TRUE(CaptureFrameSnapshot(platform_, window_));
  const Bitmap* snap = FrameSnapshot();
  ASSERT_NE(snap, nullptr);
  EXPECT_EQ(BitmapSize(snap), (PictureSize{41, 31}));
  const BitmapPtr inner = CropBitmap(snap, 0, 0, 39, 29);
  ExpectContent(inner.get(), 0, 0);
  // The extra column and row show what lies beyond the window: the desktop.
  EXPECT_EQ(snap->GetPixel(40, 30), sim::SimDesktop::kDesktopColour);

  // A vanished window leaves no snapshot at all.
  platform_.Desktop().RemoveWindow(window_);
  EXPECT_FALSE(CaptureFrameSnapshot(platform_, window_));
  EXPECT_EQ(FrameSnapshot(), nullptr);
}

TEST_F(CaptureTest, OtherWindowsAreCroppedFromTheSnapshot) {
  EXPECT_EQ(Capture(platform_, window_, 0, 0, 5, 5), nullptr);  // no snapshot yet
  ASSERT_TRUE(CaptureFrameSnapshot(platform_, window_));
  // The window moves after the snapshot: crops still show the snapshot.
  platform_.Desktop().MoveWindow(window_, Point{200, 200});
  ExpectContent(Capture(platform_, window_, 5, 6, 14, 15).get(), 5, 6);
  // The window only selects the source: any window other than the desktop
  // reads the snapshot.
  ExpectContent(Capture(platform_, kNoWindow, 5, 6, 14, 15).get(), 5, 6);
}

TEST_F(CaptureTest, SetFrameSnapshotReplacesTheOldOne) {
  SetFrameSnapshot(Solid(3, 3, MakeColour(1, 2, 3)));
  EXPECT_EQ(BitmapSize(FrameSnapshot()), (PictureSize{3, 3}));
  SetFrameSnapshot(Solid(5, 2, MakeColour(1, 2, 3)));
  EXPECT_EQ(BitmapSize(FrameSnapshot()), (PictureSize{5, 2}));
  ReleaseFrameSnapshot();
  EXPECT_EQ(FrameSnapshot(), nullptr);
}

TEST_F(CaptureTest, MatchToleranceScope) {
  EXPECT_EQ(MatchTolerance(), 0);
  {
    ScopedMatchTolerance scope(35);
    EXPECT_EQ(MatchTolerance(), 35);
  }
  EXPECT_EQ(MatchTolerance(), 0);
}

// Templates served from a map instead of the built-in pictures.
class RegionTest : public CaptureTest {
 protected:
  void SetUp() override {
    CaptureTest::SetUp();
    templates_[501] = CropBitmap(content_.get(), 20, 10, 26, 16);  // 7 x 7 from (20, 10)
    SetTemplateSource([this](int id) -> BitmapPtr {
      const auto it = templates_.find(id);
      return it == templates_.end() ? nullptr : it->second->Clone();
    });
    ASSERT_TRUE(CaptureFrameSnapshot(platform_, window_));
  }
  std::map<int, BitmapPtr> templates_;
};

TEST_F(RegionTest, FindTemplateInRegionAnswersWindowCoordinates) {
  Point out = kUntouched;
  ASSERT_TRUE(FindTemplateInRegion(platform_, window_, 501, out, 15, 5, 35, 25));
  EXPECT_EQ(out, (Point{23, 13}));
  // The region must hold the whole template.
  out = kUntouched;
  EXPECT_FALSE(FindTemplateInRegion(platform_, window_, 501, out, 21, 5, 35, 25));
  EXPECT_FALSE(FindTemplateInRegion(platform_, window_, 502, out, 0, 0, 39, 29));  // no such picture
  EXPECT_FALSE(FindTemplateInRegion(platform_, window_, 501, out, 30, 30, 20, 20));  // empty region
  EXPECT_EQ(out, kUntouched);
  // On the desktop the same picture is found in screen coordinates.
  ASSERT_TRUE(FindTemplateInRegion(platform_, Desktop(), 501, out, 100, 50, 150, 90));
  EXPECT_EQ(out, (Point{123, 63}));
}

TEST_F(RegionTest, LooseSearchInRegionAndInBitmap) {
  // Spoil 4 of the 49 pixels in the snapshot: 10 % allows 4.
  BitmapPtr snap = FrameSnapshot()->Clone();
  for (int i = 0; i < 4; ++i) snap->SetPixel(20 + i, 12, MakeColour(0, 0, 0));
  SetFrameSnapshot(std::move(snap));
  Point out = kUntouched;
  EXPECT_FALSE(FindTemplateInRegion(platform_, window_, 501, out, 0, 0, 39, 29));
  EXPECT_FALSE(FindTemplateLooseInRegion(platform_, window_, 501, out, 0, 0, 39, 29, 8));  // allows 3
  ASSERT_TRUE(FindTemplateLooseInRegion(platform_, window_, 501, out, 2, 1, 39, 29, 10));
  EXPECT_EQ(out, (Point{23, 13}));

  const BitmapPtr picture = CropBitmap(content_.get(), 10, 0, 39, 29);
  out = kUntouched;
  ASSERT_TRUE(FindTemplateInBitmap(picture.get(), 501, out));
  EXPECT_EQ(out, (Point{13, 13}));
  EXPECT_FALSE(FindTemplateInBitmap(picture.get(), 999, out));
  EXPECT_FALSE(FindTemplateInBitmap(nullptr, 501, out));
}

TEST_F(RegionTest, CountColourInRegionReadsTheSnapshot) {
  BitmapPtr snap = Solid(41, 31, MakeColour(0, 0, 0));
  for (int x = 5; x < 15; ++x) snap->SetPixel(x, 7, MakeColour(255, 150, 0));
  SetFrameSnapshot(std::move(snap));
  EXPECT_EQ(CountColourInRegion(platform_, window_, MakeColour(250, 150, 5), 0, 0, 40, 30, 5), 10);
  EXPECT_EQ(CountColourInRegion(platform_, window_, MakeColour(250, 150, 5), 10, 0, 40, 30, 5), 5);
  EXPECT_EQ(CountColourInRegion(platform_, window_, MakeColour(250, 150, 5), 0, 0, 40, 30, 4), 0);
  EXPECT_EQ(CountColourInRegion(platform_, window_, MakeColour(250, 150, 5), 9, 9, 0, 0, 5), 0);
}

TEST(Templates, SourceCanBeReplacedAndRestored) {
  const TemplateSource previous = SetTemplateSource([](int id) { return id == 7 ? Bitmap::Create(2, 2, 24) : nullptr; });
  EXPECT_FALSE(previous);  // the built-in pictures
  EXPECT_NE(LoadTemplate(7), nullptr);
  EXPECT_EQ(LoadTemplate(8), nullptr);
  const TemplateSource mine = SetTemplateSource(nullptr);
  EXPECT_TRUE(mine);
  EXPECT_EQ(LoadTemplate(-1), nullptr);
}

// Whatever pictures res/ holds, each is a readable 24-bit BMP file found by
// its number and by its name.
TEST(Templates, BuiltInPicturesAreReadable) {
  for (const EmbeddedResource& r : AllResources()) {
    ASSERT_NE(FindNamedResource(r.name), nullptr) << r.name;
    EXPECT_EQ(FindNamedResource(r.name)->data(), r.data.data());
    if (r.id < 0) continue;
    ASSERT_NE(FindNumberedResource(r.id), nullptr) << r.name;
    std::string error;
    const BitmapPtr b = ReadBmp(*FindNumberedResource(r.id), &error);
    ASSERT_NE(b, nullptr) << r.name << ": " << error;
    EXPECT_EQ(b->BitsPerPixel(), 24) << r.name;
    EXPECT_NE(LoadTemplate(r.id), nullptr);
  }
  EXPECT_EQ(FindNumberedResource(-1), nullptr);
  EXPECT_EQ(FindNumberedResource(2147483647), nullptr);
  EXPECT_EQ(FindNamedResource("no such file.wav"), nullptr);
}

}  // namespace
}  // namespace trufflo
