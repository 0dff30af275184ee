#include "PathFind.h"

namespace gg {

namespace {

TPathMap Grid;
int32_t GridWidth = 0, GridHeight = 0;
// The cells the latest search reached: a search forgets only those, not the whole grid (16.7 M
// cells in the largest maze, 134 MB to clear for each search).
std::vector<TPathCell*> Reached;
TStepCost CurrentCost = nullptr;

constexpr size_t kWaveGrowth = 256;
constexpr size_t kPathSpare = 256;

bool Inside(int32_t column, int32_t row) {
  return column >= 0 && row >= 0 && column < GridWidth && row < GridHeight;
}

TPathCell* CellOf(int32_t column, int32_t row) {
  return Inside(column, row) ? &Grid[size_t(row)][size_t(column)] : nullptr;
}

void Expand(const TWaveItem& item, TWave& wave) {
  for (int32_t d = 0; d < 8; ++d) {
    const int32_t c = item.column + DirDX[d], r = item.row + DirDY[d];
    const int32_t cost = StepCost(c, r, d);
    if (cost < 0) continue;
    const TPathCell* cell = CellOf(c, r);
    if (cell && cell->steps == -1) wave.Add(c, r, cost, d);
  }
}

}  // namespace

void TWave::Clear() {
  cursor_ = 0;
  count_ = 0;
  minimum_ = 2147483647;
}

void TWave::Add(int32_t column, int32_t row, int32_t cost, int32_t direction) {
  if (size_t(count_) >= items_.size()) items_.resize(items_.size() + kWaveGrowth);
  items_[size_t(count_)] = TWaveItem{column, row, cost, direction};
  if (cost < minimum_) minimum_ = cost;
  ++count_;
}

bool TWave::First() {
  cursor_ = 0;
  return count_ > 0;
}

bool TWave::Next() {
  ++cursor_;
  return cursor_ < count_;
}

void SetPathMapSize(int32_t width, int32_t height) {
  GridWidth = width > 0 ? width : 0;
  GridHeight = height > 0 ? height : 0;
  Grid.assign(size_t(GridHeight), std::vector<TPathCell>(size_t(GridWidth)));
  Reached.clear();
}

const TPathMap& PathMap() {
  return Grid;
}

int32_t StepCost(int32_t column, int32_t row, int32_t direction) {
  if (!Inside(column, row) || !CurrentCost) return -1;
  return CurrentCost(column, row, ((direction % 8) + 8) % 8);
}

void FindPath(TPathGroup& group, int32_t startColumn, int32_t startRow, int32_t targetColumn,
              int32_t targetRow, TStepCost stepCost) {
  CurrentCost = stepCost;
  WaveSearch(startColumn, startRow, targetColumn, targetRow);
  BuildPath(group, targetColumn, targetRow);
}

void WaveSearch(int32_t startColumn, int32_t startRow, int32_t targetColumn, int32_t targetRow) {
  for (TPathCell* cell : Reached) cell->steps = -1;
  Reached.clear();
  TPathCell* start = CellOf(startColumn, startRow);
  // A start outside the grid reaches nothing.
  if (!start) return;
  Reached.push_back(start);
  TWave waves[2];
  TWave* current = &waves[0];
  TWave* next = &waves[1];
  start->steps = 0;
  current->Add(startColumn, startRow, 0, 0);
  current->First();
  Expand(current->Current(), *next);
  bool found = startColumn == targetColumn && startRow == targetRow;
  while (!found) {
    std::swap(current, next);
    next->Clear();
    if (!current->First()) break;
    const int32_t minimum = current->Minimum();
    do {
      TWaveItem item = current->Current();
      item.cost -= minimum;
      if (item.cost >= 1) {
        next->Add(item.column, item.row, item.cost, item.direction);  // waits for a later front
        continue;
      }
      TPathCell* cell = CellOf(item.column, item.row);
      if (!cell || cell->steps >= 0) continue;
      const TPathCell* from =
          CellOf(item.column - DirDX[item.direction], item.row - DirDY[item.direction]);
      cell->steps = (from ? from->steps : 0) + 1;
      Reached.push_back(cell);
      cell->direction = item.direction;
      if (item.column == targetColumn && item.row == targetRow) {
        found = true;
        break;
      }
      Expand(item, *next);
    } while (current->Next());
  }
}

void BuildPath(TPathGroup& group, int32_t targetColumn, int32_t targetRow) {
  group.count = 0;
  const TPathCell* target = CellOf(targetColumn, targetRow);
  if (!target || target->steps == -1) return;
  const int32_t steps = target->steps;
  if (group.path.size() < size_t(steps) + 1) group.path.resize(size_t(steps) + kPathSpare);
  group.count = steps + 1;
  int32_t c = targetColumn, r = targetRow;
  const TPathCell* cell = target;
  while (cell && cell->steps > 0) {
    group.path[size_t(cell->steps)] = TPathPoint{c, r};
    const int32_t d = cell->direction;
    c -= DirDX[d];
    r -= DirDY[d];
    cell = CellOf(c, r);
  }
  group.path[0] = TPathPoint{c, r};
}

}  // namespace gg
