#pragma once
// What both History windows draw alike, without a toolkit: round axis steps,
// the labels of the session list, and where every mark of the two charts
// goes (the windows only paint what the layouts say).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/history/history_store.h"

namespace trufflo {

/// Axis marks within lo..hi: round steps (1, 2 or 5 times a power of ten,
/// never below 1: the charts count spins and tokens), about `wanted` of them
/// or fewer.
struct AxisTicks {
  double first = 0;
  double step = 1;
  int count = 0;
};
AxisTicks NiceTicks(double lo, double hi, int wanted);

/// The session list's columns and one row's texts.
inline constexpr const char* kSessionColumns[] = {"Start", "Length", "Spins", "Best", "Tokens",
                                                  "Speed", "Lines", "Bet",    "Halo"};
std::vector<std::string> SessionTexts(const SessionRow& row);

/// An axis label: whole numbers, thousands as "k" from 10,000 on, millions as "M".
std::string AxisLabel(double value);

/// "h:mm:ss" of a span of milliseconds.
std::string FormatSpan(std::int64_t ms);

/// A rectangle of pixels; right and bottom lie just outside it (as a Win32
/// RECT does).
struct ChartRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool Contains(const ChartRect& r) const {
    return r.left >= left && r.top >= top && r.right <= right && r.bottom <= bottom;
  }
};
struct ChartPoint {
  int x = 0, y = 0;
};

/// A chart's margins around its plot: the value labels left, the title
/// above, the spin or day labels below.
inline constexpr int kChartLeft = 58, kChartRight = 14, kChartTop = 24, kChartBottom = 30;
/// The plot inside a chart's area.
ChartRect PlotInside(const ChartRect& area);

/// An axis mark: the pixel row (value axis) or column (spin axis) it is
/// drawn at, its value and its label.
struct ChartTick {
  int at = 0;
  double value = 0;
  std::string label;
};

/// The curve of one session inside a plot: every pixel of it inside.
struct CurveLayout {
  std::vector<ChartTick> values;  ///< rows, the bottom one first
  std::vector<ChartTick> spins;   ///< columns, left to right
  /// The line through the buckets' middles, left to right.
  std::vector<ChartPoint> line;
  /// A bucket's span from its highest count (top) to its lowest (bottom),
  /// where that is more than one value.
  struct Stroke {
    int x = 0, top = 0, bottom = 0;
  };
  std::vector<Stroke> strokes;
  /// The best win's mark and its label's box; none when nothing was won.
  bool hasBest = false;
  ChartPoint best;
  ChartRect bestBox;
  std::string bestText;
};
/// `textWidth` measures the best win's label in the window's font.
CurveLayout LayOutCurve(const ChartRect& plot, const SessionCurve& curve,
                        const std::function<int(const std::string&)>& textWidth);

/// The days' results inside a plot, a bar for each day.
struct DaysLayout {
  std::vector<ChartTick> values;  ///< rows, the bottom one first
  int zeroRow = 0;                ///< the row of 0 tokens; bars leave it free
  struct Bar {
    ChartRect box;     ///< empty for a day that ended even
    bool gain = true;  ///< green above the zero row, red below
    int centre = 0;    ///< the column its day's label is centred on
    bool labelled = false;  ///< labels that would overlap are left out
  };
  std::vector<Bar> bars;  ///< one per day, in the days' order
};
DaysLayout LayOutDays(const ChartRect& plot, const std::vector<DayResult>& days);

}  // namespace trufflo
