// TRandom: the game's own seeded random generator. There is no global generator: the game
// owns one (seeded from the clock, or from --seed so a run can be replayed) and passes it to
// whatever needs chance. The sequence depends only on the seed, on every compiler and library.
#pragma once

#include <cstdint>

namespace zv {

class TRandom {
public:
  explicit TRandom(uint64_t seed = 0) : state_(seed) {}

  void Seed(uint64_t seed) { state_ = seed; }

  // The next raw 64-bit value (SplitMix64 steps: a Weyl sequence through a mixing function).
  uint64_t NextRaw();
  // A uniform integer from 0 to n - 1; 0 when n <= 0.
  int32_t NextInt(int32_t n);
  // A uniform integer from 0 to n - 1 for wide ranges; 0 when n == 0.
  uint64_t NextBelow(uint64_t n);
  // A uniform double in [0, 1).
  double NextDouble();

private:
  uint64_t state_;
};

}  // namespace zv
