// The game's one pseudo-random generator.
#pragma once

#include <cstdint>

namespace frostmite {

void Randomize(uint32_t seed);
// A uniform whole number in 0..n-1 (0 when n <= 0).
int32_t Random(int32_t n);

}  // namespace frostmite
