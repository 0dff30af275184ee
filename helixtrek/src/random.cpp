#include "random.h"

#include <random>

namespace helixtrek {
namespace {
std::mt19937 g_engine(1);
}

void SeedRandom(uint32_t seed) {
  g_engine.seed(seed);
}

int32_t Random(int32_t n) {
  if (n < 1) return 0;
  // Rejection keeps every value equally likely; the generator's own distributions differ between
  // libraries, and a replay must not.
  const uint32_t range = static_cast<uint32_t>(n);
  const uint32_t limit = 0xFFFFFFFFu - (0xFFFFFFFFu % range + 1) % range;
  uint32_t v;
  do v = static_cast<uint32_t>(g_engine());
  while (v > limit);
  return static_cast<int32_t>(v % range);
}

}  // namespace helixtrek
