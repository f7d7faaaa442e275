#include "app/history/history_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace trufflo {

AxisTicks NiceTicks(double lo, double hi, int wanted) {
  if (!(hi > lo)) hi = lo + 1;
  if (wanted < 1) wanted = 1;
  const double raw = (hi - lo) / wanted;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  double step = power;
  for (const double m : {1.0, 2.0, 5.0, 10.0}) {
    step = m * power;
    if (step >= raw) break;
  }
  // Spins and tokens are counts: marks fall on whole numbers.
  step = std::max(step, 1.0);
  // At least two marks on any range: a step that leaves one is halved.
  while (step > 1 && std::floor(hi / step) - std::ceil(lo / step - 1e-9) < 1)
    step = std::max(1.0, std::floor(step / 2));
  AxisTicks t;
  t.step = step;
  t.first = std::ceil(lo / step - 1e-9) * step;
  t.count = static_cast<int>(std::floor((hi - t.first) / step + 1e-9)) + 1;
  return t;
}

std::string AxisLabel(double v) {
  char text[48];
  const double a = std::fabs(v);
  if (a >= 1e7) std::snprintf(text, sizeof text, "%gM", v / 1e6);
  else if (a >= 1e4) std::snprintf(text, sizeof text, "%gk", v / 1e3);
  else std::snprintf(text, sizeof text, "%g", v);
  return text;
}

std::string FormatSpan(std::int64_t ms) {
  if (ms < 0) ms = 0;
  const std::int64_t s = ms / 1000;
  char text[48];
  std::snprintf(text, sizeof text, "%lld:%02d:%02d", static_cast<long long>(s / 3600), static_cast<int>(s / 60 % 60),
                static_cast<int>(s % 60));
  return text;
}

ChartRect PlotInside(const ChartRect& area) {
  return ChartRect{area.left + kChartLeft, area.top + kChartTop, std::max(area.left + kChartLeft, area.right - kChartRight),
                   std::max(area.top + kChartTop, area.bottom - kChartBottom)};
}

namespace {

/// Values lo..hi (lo <= 0 <= hi) onto the rows of a plot: the range widened
/// to whole steps so that its top and bottom rows are labelled marks, and a
/// loss of 1 beside a gain of a million still leaves the zero row above the
/// bottom one.
class ValueAxis {
 public:
  ValueAxis(const ChartRect& plot, double lo, double hi, int pixelsPerMark) : plot_(plot) {
    const AxisTicks t = NiceTicks(lo, hi, std::max(2, plot.Height() / pixelsPerMark));
    step_ = t.step;
    lo_ = std::floor(lo / step_ + 1e-9) * step_;
    hi_ = std::max(lo_ + step_, std::ceil(hi / step_ - 1e-9) * step_);
  }
  int Row(double v) const {
    const double span = hi_ - lo_;
    return plot_.bottom - 1 - static_cast<int>(std::lround((v - lo_) * std::max(0, plot_.Height() - 1) / span));
  }
  std::vector<ChartTick> Ticks() const {
    std::vector<ChartTick> ticks;
    const int count = static_cast<int>(std::lround((hi_ - lo_) / step_)) + 1;
    for (int i = 0; i < count; ++i) {
      const double v = lo_ + i * step_;
      ticks.push_back({Row(v), v, AxisLabel(v)});
    }
    return ticks;
  }

 private:
  ChartRect plot_;
  double step_ = 1, lo_ = 0, hi_ = 1;
};

}  // namespace

CurveLayout LayOutCurve(const ChartRect& plot, const SessionCurve& curve,
                        const std::function<int(const std::string&)>& textWidth) {
  CurveLayout l;
  if (curve.buckets.empty() || plot.Width() <= 0 || plot.Height() <= 0) return l;
  int lo = 0, hi = 0;
  for (const CurveBucket& b : curve.buckets) {
    lo = std::min(lo, b.minTokens);
    hi = std::max(hi, b.maxTokens);
  }
  const ValueAxis axis(plot, lo, hi, 40);
  const auto y = [&](double v) { return axis.Row(v); };
  const int firstSpin = curve.buckets.front().firstSpin, lastSpin = curve.buckets.back().lastSpin;
  const double spinSpan = std::max(1, lastSpin - firstSpin);
  const auto x = [&](double spin) {
    return plot.left + static_cast<int>(std::lround((spin - firstSpin) * (plot.Width() - 1) / spinSpan));
  };
  l.values = axis.Ticks();
  const AxisTicks spins = NiceTicks(firstSpin, lastSpin, std::max(2, plot.Width() / 80));
  for (int i = 0; i < spins.count; ++i) {
    const double s = spins.first + i * spins.step;
    l.spins.push_back({x(s), s, AxisLabel(s)});
  }
  // Each bucket a vertical stroke from its lowest to its highest count,
  // joined to the one before: the curve's shape at any number of spins.
  for (const CurveBucket& b : curve.buckets) {
    const int mx = x((b.firstSpin + b.lastSpin) / 2.0);
    l.line.push_back({mx, y((b.minTokens + b.maxTokens) / 2.0)});
    if (b.minTokens != b.maxTokens) l.strokes.push_back({mx, y(b.maxTokens), y(b.minTokens)});
  }
  if (curve.bestSpin > 0) {
    l.hasBest = true;
    l.best = {x(curve.bestSpin), y(curve.bestTokens)};
    l.bestText = "Best win " + std::to_string(curve.bestWin) + " (spin " + std::to_string(curve.bestSpin) + ")";
    const int w = textWidth(l.bestText) + 8, h = 16;
    // Above right of the mark; left of it near the right edge, below it near
    // the top; then pulled inside the plot, whatever the mark's place.
    int left = l.best.x + 8, top = l.best.y - 22;
    if (left + w > plot.right) left = l.best.x - 8 - w;
    if (top < plot.top) top = l.best.y + 6;
    left = std::max(plot.left, std::min(left, plot.right - w));
    top = std::max(plot.top, std::min(top, plot.bottom - h));
    l.bestBox = {left, top, left + w, top + h};
  }
  return l;
}

DaysLayout LayOutDays(const ChartRect& plot, const std::vector<DayResult>& days) {
  DaysLayout l;
  if (days.empty() || plot.Width() <= 0 || plot.Height() <= 0) return l;
  double lo = 0, hi = 0;
  for (const DayResult& d : days) {
    lo = std::min(lo, static_cast<double>(d.tokens));
    hi = std::max(hi, static_cast<double>(d.tokens));
  }
  const ValueAxis axis(plot, lo, hi, 35);
  l.values = axis.Ticks();
  l.zeroRow = axis.Row(0);
  const int n = static_cast<int>(days.size());
  const double slot = static_cast<double>(plot.Width()) / n;
  const int labelEvery = std::max(1, static_cast<int>(std::ceil(80.0 / slot)));
  // Narrow bars centred in their days, however few days there are.
  const int w = std::clamp(static_cast<int>(slot * 0.7), 1, 48);
  // A bar's height is its share of the range, but a day that was not even
  // stays visible beside a large one: at least this many rows.
  constexpr int kLeast = 2;
  for (int i = 0; i < n; ++i) {
    const DayResult& d = days[static_cast<std::size_t>(i)];
    DaysLayout::Bar bar;
    const int left = plot.left + static_cast<int>(i * slot + (slot - w) / 2);
    const int row = axis.Row(static_cast<double>(d.tokens));
    bar.gain = d.tokens >= 0;
    if (d.tokens > 0) {
      bar.box = {left, std::max(plot.top, std::min(row, l.zeroRow - kLeast)), left + w, l.zeroRow};
    } else if (d.tokens < 0) {
      bar.box = {left, l.zeroRow + 1, left + w, std::min(plot.bottom, std::max(row, l.zeroRow + kLeast) + 1)};
    } else {
      bar.box = {left, l.zeroRow, left, l.zeroRow};
    }
    bar.centre = left + w / 2;
    bar.labelled = i % labelEvery == 0;
    l.bars.push_back(bar);
  }
  return l;
}

std::vector<std::string> SessionTexts(const SessionRow& r) {
  const auto wanted = [](int v) { return v == 0 ? std::string("game's") : std::to_string(v); };
  return {FormatLocalMillis(r.startMs).substr(0, 16),
          FormatSpan(r.endMs - r.startMs),
          std::to_string(r.spins),
          std::to_string(r.best),
          std::to_string(r.tokens),
          std::to_string(r.settings.speed),
          wanted(r.settings.lines),
          wanted(r.settings.bet),
          r.settings.halo ? "on" : "off"};
}

}  // namespace trufflo
