// Where the History charts put their marks: every mark inside the plot, the
// axis marks at their pixels, the day bars on either side of the zero row
// with small results still seen, and the best win's label kept inside.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/history/history_chart.h"

namespace trufflo {
namespace {

// 8 pixels a character: what a window's font would measure, near enough.
int Eight(const std::string& text) { return 8 * static_cast<int>(text.size()); }

bool Inside(const ChartRect& plot, int x, int y) {
  return x >= plot.left && x < plot.right && y >= plot.top && y < plot.bottom;
}

SessionCurve Curve(std::vector<CurveBucket> buckets, int bestSpin = 0, int bestTokens = 0) {
  SessionCurve c;
  c.buckets = std::move(buckets);
  c.bestSpin = bestSpin;
  c.bestWin = 40;
  c.bestTokens = bestTokens;
  return c;
}

std::vector<DayResult> Days(const std::vector<std::int64_t>& tokens) {
  std::vector<DayResult> days;
  for (const std::int64_t t : tokens) days.push_back({"2026-01-0" + std::to_string(days.size() + 1), 1, 10, t, 0});
  return days;
}

TEST(HistoryLayout, CurveStaysInsideThePlot) {
  const ChartRect plot{58, 24, 658, 224};
  const std::pair<const char*, SessionCurve> cases[] = {
      {"rising", Curve({{1, 50, -5, 30, 0}, {51, 100, 20, 900, 0}, {101, 150, 880, 1200, 0}}, 120, 1200)},
      {"all below zero", Curve({{1, 10, -448000, -3, 0}, {11, 20, -447990, -1000, 0}})},
      {"one spin", Curve({{1, 1, 0, 0, 0}}, 1, 0)},
      {"flat at zero", Curve({{1, 500, 0, 0, 0}, {501, 1000, 0, 0, 0}})},
  };
  for (const auto& [name, curve] : cases) {
    SCOPED_TRACE(name);
    const CurveLayout l = LayOutCurve(plot, curve, Eight);
    ASSERT_EQ(l.line.size(), curve.buckets.size());
    for (std::size_t i = 0; i < l.line.size(); ++i) {
      EXPECT_TRUE(Inside(plot, l.line[i].x, l.line[i].y)) << l.line[i].x << "," << l.line[i].y;
      if (i > 0) {
        EXPECT_GE(l.line[i].x, l.line[i - 1].x);
      }
    }
    for (const CurveLayout::Stroke& s : l.strokes) {
      EXPECT_TRUE(Inside(plot, s.x, s.top) && Inside(plot, s.x, s.bottom));
      EXPECT_LT(s.top, s.bottom) << "the highest count above the lowest";
    }
    ASSERT_GE(l.values.size(), 2u);
    EXPECT_EQ(l.values.front().at, plot.bottom - 1) << "the range ends on labelled marks";
    EXPECT_EQ(l.values.back().at, plot.top);
    for (const ChartTick& t : l.spins) EXPECT_TRUE(Inside(plot, t.at, plot.top)) << t.label;
    if (l.hasBest) {
      EXPECT_TRUE(Inside(plot, l.best.x, l.best.y));
    }
  }
}

TEST(HistoryLayout, MarksFallOnTheirPixels) {
  // 401 columns for spins 1..401 (one a column), 201 rows for 0..1000 tokens
  // (five tokens a row): every mark's pixel is known.
  const ChartRect plot{100, 50, 501, 251};
  const CurveLayout l = LayOutCurve(plot, Curve({{1, 200, 0, 500, 0}, {201, 401, 500, 1000, 0}}), Eight);
  std::vector<std::pair<int, std::string>> values, spins;
  for (const ChartTick& t : l.values) values.emplace_back(t.at, t.label);
  for (const ChartTick& t : l.spins) spins.emplace_back(t.at, t.label);
  const std::vector<std::pair<int, std::string>> wantValues = {
      {250, "0"}, {210, "200"}, {170, "400"}, {130, "600"}, {90, "800"}, {50, "1000"}};
  const std::vector<std::pair<int, std::string>> wantSpins = {{199, "100"}, {299, "200"}, {399, "300"}, {499, "400"}};
  EXPECT_EQ(values, wantValues);
  EXPECT_EQ(spins, wantSpins);
  // The buckets' middles: spin 100.5 at 500 tokens / 250, spin 301 at 750.
  ASSERT_EQ(l.line.size(), 2u);
  EXPECT_EQ(l.line[0].x, 200);  // 99 + 100.5, rounded half away from zero
  EXPECT_EQ(l.line[0].y, 200);
  EXPECT_EQ(l.line[1].x, 400);
  EXPECT_EQ(l.line[1].y, 100);
}

TEST(HistoryLayout, DayBarsStandOnEitherSideOfTheZeroRow) {
  const ChartRect plot{58, 24, 658, 174};
  const DaysLayout l = LayOutDays(plot, Days({500, -300, 20, -867, 0, -1}));
  ASSERT_EQ(l.bars.size(), 6u);
  bool zeroMarked = false;
  for (const ChartTick& t : l.values) zeroMarked |= t.value == 0 && t.at == l.zeroRow;
  EXPECT_TRUE(zeroMarked) << "the zero row is a labelled mark";
  const int tokens[] = {500, -300, 20, -867, 0, -1};
  for (std::size_t i = 0; i < l.bars.size(); ++i) {
    SCOPED_TRACE(tokens[i]);
    const ChartRect& b = l.bars[i].box;
    EXPECT_TRUE(plot.Contains(b));
    if (tokens[i] > 0) {
      EXPECT_TRUE(l.bars[i].gain);
      EXPECT_EQ(b.bottom, l.zeroRow) << "ends just above the zero row";
    } else if (tokens[i] < 0) {
      EXPECT_FALSE(l.bars[i].gain);
      EXPECT_EQ(b.top, l.zeroRow + 1) << "starts just below the zero row";
    } else {
      EXPECT_EQ(b.Height(), 0) << "an even day has no bar";
    }
    if (i > 0) {
      EXPECT_GT(b.left, l.bars[i - 1].box.right - 1) << "bars do not touch";
    }
  }
  // Heights in proportion: 867 a little under three times 300.
  EXPECT_NEAR(l.bars[3].box.Height() / static_cast<double>(l.bars[1].box.Height()), 867.0 / 300, 0.15);
}

TEST(HistoryLayout, ASmallResultBesideALargeOneStaysVisible) {
  const ChartRect plot{58, 24, 658, 174};
  const std::pair<std::int64_t, std::int64_t> cases[] = {{-867, -1}, {-867, 1}, {448000, -1}, {448000, 3}};
  for (const auto& [large, small] : cases) {
    SCOPED_TRACE(std::to_string(large) + " beside " + std::to_string(small));
    const DaysLayout l = LayOutDays(plot, Days({large, small}));
    const ChartRect& big = l.bars[0].box;
    const ChartRect& little = l.bars[1].box;
    EXPECT_GE(little.Height(), 2) << "more than a line along the zero row";
    EXPECT_LT(little.Height(), big.Height());
    EXPECT_TRUE(plot.Contains(little));
    EXPECT_EQ(l.bars[1].gain, small > 0);
  }
}

TEST(HistoryLayout, BestWinLabelNeverLeavesThePlot) {
  const ChartRect plot{58, 24, 458, 184};
  // The best win at each corner of the curve and in its middle; the label
  // 8 px a character, 160 px here.
  const SessionCurve rising = Curve({{1, 100, 0, 50, 0}, {101, 200, 50, 100, 0}});
  const SessionCurve falling = Curve({{1, 100, -50, 0, 0}, {101, 200, -100, -50, 0}});
  const std::pair<const SessionCurve*, std::pair<int, int>> cases[] = {
      {&rising, {1, 0}},    {&rising, {200, 100}}, {&rising, {100, 50}},
      {&falling, {1, 0}},   {&falling, {200, -100}}, {&rising, {1, 100}},
  };
  for (const auto& [curve, at] : cases) {
    SessionCurve c = *curve;
    c.bestSpin = at.first;
    c.bestTokens = at.second;
    SCOPED_TRACE("spin " + std::to_string(at.first) + ", tokens " + std::to_string(at.second));
    const CurveLayout l = LayOutCurve(plot, c, Eight);
    ASSERT_TRUE(l.hasBest);
    EXPECT_EQ(l.bestBox.Width(), Eight(l.bestText) + 8);
    EXPECT_TRUE(plot.Contains(l.bestBox)) << l.bestBox.left << "," << l.bestBox.top << " " << l.bestBox.right << ","
                                          << l.bestBox.bottom;
    EXPECT_FALSE(Inside(l.bestBox, l.best.x, l.best.y)) << "the label leaves the mark seen";
  }
}

TEST(HistoryLayout, NothingToDrawLaysOutNothing) {
  const ChartRect plot{58, 24, 658, 174};
  const CurveLayout curve = LayOutCurve(plot, SessionCurve{}, Eight);
  EXPECT_TRUE(curve.line.empty() && curve.strokes.empty() && curve.values.empty() && curve.spins.empty());
  EXPECT_FALSE(curve.hasBest);
  EXPECT_TRUE(LayOutDays(plot, {}).bars.empty());
  // A window shrunk to nothing: no plot to draw in.
  const ChartRect none = PlotInside(ChartRect{0, 0, 40, 20});
  EXPECT_EQ(none.Width(), 0);
  EXPECT_TRUE(LayOutCurve(none, Curve({{1, 10, 0, 5, 0}}, 3, 5), Eight).line.empty());
  EXPECT_TRUE(LayOutDays(none, Days({5})).bars.empty());
}

}  // namespace
}  // namespace trufflo
