#pragma once
// The game's random numbers: a small fixed generator (SplitMix64), so that a
// seed gives the same game on every machine and with every library.
#include <cstdint>

namespace grunzel {

class Rng {
 public:
  explicit Rng(std::uint64_t seed = 0) : state_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  /// A number in [0, n) for n >= 1.
  int Below(int n) { return n <= 1 ? 0 : static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
  /// True with probability num / den.
  bool Chance(int num, int den) { return Below(den) < num; }

 private:
  std::uint64_t state_;
};

}  // namespace grunzel
