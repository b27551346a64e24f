// The seeded generator: SplitMix64 steps and unbiased bounded draws by rejection.
#include "core/random.h"

namespace zv {

uint64_t TRandom::NextRaw() {
  state_ += 0x9E3779B97F4A7C15ull;
  uint64_t z = state_;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

uint64_t TRandom::NextBelow(uint64_t n) {
  if (n == 0) return 0;
  // Values below `threshold` would favour the low residues; draw again for them.
  const uint64_t threshold = (0 - n) % n;
  for (;;) {
    const uint64_t x = NextRaw();
    if (x >= threshold) return x % n;
  }
}

int32_t TRandom::NextInt(int32_t n) {
  if (n <= 0) return 0;
  return static_cast<int32_t>(NextBelow(static_cast<uint64_t>(n)));
}

double TRandom::NextDouble() {
  // The top 53 bits fill a double's mantissa exactly.
  return static_cast<double>(NextRaw() >> 11) * (1.0 / 9007199254740992.0);
}

}  // namespace zv
