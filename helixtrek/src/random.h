// The game's one random source: uniform whole numbers, seeded once at start-up.
#pragma once

#include <cstdint>

namespace helixtrek {

void SeedRandom(uint32_t seed);
// A uniform integer 0 .. n - 1 (0 when n < 1).
int32_t Random(int32_t n);

}  // namespace helixtrek
