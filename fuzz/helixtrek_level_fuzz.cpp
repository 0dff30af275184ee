// Building a level from arbitrary level text: nothing may be read outside the grid, and the
// flow field must lead every flooded cell home without loops.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "level.h"
#include "random.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace helixtrek;
  if (size < 1) return 0;
  const int32_t n = data[0] % 2 ? -1 : data[0] / 2;
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  SeedRandom(1);
  BuildLevelFromLines(SplitLines(text), n);
  const int64_t cells = static_cast<int64_t>(Grid.width) * Grid.height;
  if (static_cast<int64_t>(Grid.cells.size()) != cells) __builtin_trap();
  // Each cell is walked along the flow once: 1 marks the walk under way, 2 a cell known to lead
  // out of the field, so a loop shows as a step onto a 1 and the whole check stays linear.
  std::vector<uint8_t> seen(Grid.cells.size(), 0);
  std::vector<size_t> path;
  for (int32_t c = 0; c < Grid.width; ++c)
    for (int32_t r = 0; r < Grid.height; ++r) {
      int32_t x = c, y = r;
      path.clear();
      while (Grid.Inside(x, y) && Grid.At(x, y).flow != dirNone) {
        const size_t i = static_cast<size_t>(y) * Grid.width + x;
        if (seen[i] == 2) break;
        if (seen[i] == 1) __builtin_trap();  // a loop in the flow field
        seen[i] = 1;
        path.push_back(i);
        switch (Grid.At(x, y).flow) {
          case dirUp: --y; break;
          case dirDown: ++y; break;
          case dirLeft: --x; break;
          case dirRight: ++x; break;
          default: __builtin_trap();
        }
      }
      for (size_t i : path) seen[i] = 2;
      (void)NeighbourCell(c, r, 1, dirUp);
    }
  return 0;
}
