#include "random.h"

namespace frostmite {

namespace {
uint32_t randSeed = 0;
}

void Randomize(uint32_t seed) {
  randSeed = seed;
}

int32_t Random(int32_t n) {
  // A linear congruential generator; the high bits of the product give an even spread.
  randSeed = randSeed * 0x08088405u + 1u;
  if (n <= 0) return 0;
  return static_cast<int32_t>((static_cast<uint64_t>(randSeed) * static_cast<uint32_t>(n)) >> 32);
}

}  // namespace frostmite
