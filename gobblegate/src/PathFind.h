// The wave path finder the ghosts use to find their way: a wave spreads from the start cell front
// after front, each step paying a whole-number cost the caller's callback gives; the first time a
// cell is reached it keeps its step count and the direction it was entered from, and the way back
// from the target along those directions is the path.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace gg {

// Directions 0..7, clockwise from up.
inline constexpr int32_t DirDX[8] = {0, 1, 1, 1, 0, -1, -1, -1};
inline constexpr int32_t DirDY[8] = {-1, -1, 0, 1, 1, 1, 0, -1};

struct TPathCell {
  int32_t steps = -1;  // -1: no way found yet
  int32_t direction = 0;
};

struct TPathPoint {
  int32_t column, row;
  bool operator==(const TPathPoint&) const = default;
};
using TPath = std::vector<TPathPoint>;

struct TPathGroup {
  TPath path;
  int32_t count = 0;  // valid points at the front of path
};

struct TWaveItem {
  int32_t column, row, cost, direction;
};

// One front of the wave.
class TWave {
 public:
  TWave() { Clear(); }
  void Clear();
  void Add(int32_t column, int32_t row, int32_t cost, int32_t direction);
  bool First();
  bool Next();
  const TWaveItem& Current() const { return items_[size_t(cursor_)]; }
  int32_t Count() const { return count_; }
  int32_t Minimum() const { return minimum_; }
  size_t Capacity() const { return items_.size(); }

 private:
  std::vector<TWaveItem> items_;
  int32_t cursor_ = 0;
  int32_t count_ = 0;
  int32_t minimum_ = 2147483647;
};

// Cost of stepping into (column, row) along `direction`: -1 when impossible.
using TStepCost = int32_t (*)(int32_t column, int32_t row, int32_t direction);

void SetPathMapSize(int32_t width, int32_t height);
void FindPath(TPathGroup& group, int32_t startColumn, int32_t startRow, int32_t targetColumn,
              int32_t targetRow, TStepCost stepCost);
void WaveSearch(int32_t startColumn, int32_t startRow, int32_t targetColumn, int32_t targetRow);
void BuildPath(TPathGroup& group, int32_t targetColumn, int32_t targetRow);
int32_t StepCost(int32_t column, int32_t row, int32_t direction);

// A cell of the grid of the latest search (for tests): outside the grid, one never reached.
TPathCell PathCellAt(int32_t column, int32_t row);

}  // namespace gg
