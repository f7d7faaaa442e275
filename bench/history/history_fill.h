#pragma once
// A large play history made in one transaction, for the benchmarks: the
// store's own tables, filled the way play fills them.
#include <string>

namespace trufflo::bench {

/// Makes (once) a history at `path` of `sessions` sessions with `spins`
/// spins in all, the newest session holding `newestSpins` of them, one
/// session a day. False with the reason in error.
bool FillHistory(const std::string& path, int sessions, int spins, int newestSpins, std::string& error);

}  // namespace trufflo::bench
