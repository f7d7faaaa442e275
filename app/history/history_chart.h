#pragma once
// What both History windows draw alike, without a toolkit: round axis steps
// and the labels of the session list.
#include <cstdint>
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

}  // namespace trufflo
