// The wave path finder the ghosts use to find their way.
#pragma once

#include <cstdint>
#include <vector>

namespace gg {

struct TPathPoint {
  int32_t column, row;
};
using TPath = std::vector<TPathPoint>;

struct TPathGroup {
  TPath path;
  int32_t count = 0;
};

// Gives the search grid the size of the maze.
void SetPathMapSize(int32_t width, int32_t height);

}  // namespace gg
