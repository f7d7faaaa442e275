#pragma once
// The size of the long runs (the reading sweep, the long AutoPlay): full, or
// a bounded form where every operation is many times slower — builds with
// sanitizers, and the Windows build under Wine, whose test command sets
// TRUFFLO_SHORT_RUNS=1 unless asked for the full form.
#include <cstdlib>
#include <string_view>

namespace trufflo::runsize {

/// Whether the long runs take their bounded form.
inline bool Short() {
#ifdef TRUFFLO_SANITIZED
  return true;
#else
  const char* v = std::getenv("TRUFFLO_SHORT_RUNS");
  return v != nullptr && std::string_view(v) != "" && std::string_view(v) != "0";
#endif
}

/// `full` in the full form, `bounded` in the bounded one.
inline int Pick(int full, int bounded) { return Short() ? bounded : full; }

}  // namespace trufflo::runsize
