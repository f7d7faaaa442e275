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
