/*
 * Spreads a search over one grid, then walks the recorded directions back from the target.
 * SetPathMapSize has to come first, since without a grid no cell can be reached. FindPath stores
 * the cost callback, WaveSearch settles cells in order of total cost with two waves that swap
 * roles, and BuildPath reads the marks left behind. Grid, callback and reached cells are globals,
 * so searches cannot overlap and the marks last until the next one.
 */
#include "PathFind.h"

#include <cstdlib>
#include <memory>
#include <new>

namespace gg {

namespace {

// A cell of the grid as kept: all bits zero is a cell no search reached, so a fresh grid is
// memory the system hands out zeroed, and only the pages a search touches are ever filled in (the
// largest maze's grid is 134 MB, and ghosts search a few hundred cells of it).
struct Mark {
  // Zero means not reached, so the start holds 1 and a cell three steps away holds 4.
  int32_t stepsPlusOne;
  int32_t direction;
};
struct FreeMarks {
  void operator()(Mark* marks) const { std::free(marks); }
};
std::unique_ptr<Mark[], FreeMarks> Grid;
int32_t GridWidth = 0, GridHeight = 0;
// The cells the latest search reached: a search forgets only those, not the whole grid.
std::vector<Mark*> Reached;
TStepCost CurrentCost = nullptr;

constexpr size_t kWaveGrowth = 256;
constexpr size_t kPathSpare = 256;

bool Inside(int32_t column, int32_t row) {
  return column >= 0 && row >= 0 && column < GridWidth && row < GridHeight;
}

Mark* CellOf(int32_t column, int32_t row) {
  return Inside(column, row) ? &Grid[size_t(row) * size_t(GridWidth) + size_t(column)] : nullptr;
}

void Expand(const TWaveItem& item, TWave& wave) {
  for (int32_t d = 0; d < 8; ++d) {
    const int32_t c = item.column + DirDX[d], r = item.row + DirDY[d];
    const int32_t cost = StepCost(c, r, d);
    if (cost < 0) continue;
    const Mark* cell = CellOf(c, r);
    // A cell can still be added several times from different neighbours; WaveSearch keeps the
    // first entry that settles.
    if (cell && !cell->stepsPlusOne) wave.Add(c, r, cost, d);
  }
}

}  // namespace

// The items keep their storage for the next front; only the counters are reset.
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
  // These pointers lead into the grid and must not outlive it, because the next search writes
  // through them.
  Reached.clear();
  Grid.reset();
  GridWidth = width > 0 ? width : 0;
  GridHeight = height > 0 ? height : 0;
  if (GridWidth && GridHeight) {
    Grid.reset(
        static_cast<Mark*>(std::calloc(size_t(GridWidth) * size_t(GridHeight), sizeof(Mark))));
    if (!Grid) throw std::bad_alloc();
  }
}

TPathCell PathCellAt(int32_t column, int32_t row) {
  const Mark* cell = CellOf(column, row);
  if (!cell || !cell->stepsPlusOne) return {};
  return {cell->stepsPlusOne - 1, cell->direction};
}

int32_t StepCost(int32_t column, int32_t row, int32_t direction) {
  if (!Inside(column, row) || !CurrentCost) return -1;
  // Wraps any direction into 0..7: -1 becomes 7 and 9 becomes 1.
  return CurrentCost(column, row, ((direction % 8) + 8) % 8);
}

void FindPath(TPathGroup& group, int32_t startColumn, int32_t startRow, int32_t targetColumn,
              int32_t targetRow, TStepCost stepCost) {
  CurrentCost = stepCost;
  WaveSearch(startColumn, startRow, targetColumn, targetRow);
  BuildPath(group, targetColumn, targetRow);
}

void WaveSearch(int32_t startColumn, int32_t startRow, int32_t targetColumn, int32_t targetRow) {
  // The direction keeps its old value, which PathCellAt hides while the step count is zero.
  for (Mark* cell : Reached) cell->stepsPlusOne = 0;
  Reached.clear();
  Mark* start = CellOf(startColumn, startRow);
  // A start outside the grid reaches nothing.
  if (!start) return;
  Reached.push_back(start);
  TWave waves[2];
  TWave* current = &waves[0];
  TWave* next = &waves[1];
  start->stepsPlusOne = 1;
  current->Add(startColumn, startRow, 0, 0);
  current->First();
  Expand(current->Current(), *next);
  bool found = startColumn == targetColumn && startRow == targetRow;
  while (!found) {
    std::swap(current, next);
    next->Clear();
    // An empty front means every cell the costs allow was reached without meeting the target.
    if (!current->First()) break;
    // Taking off the smallest cost jumps straight to the next arrival: with costs 2 and 5, the
    // first settles now and the second waits with 3.
    const int32_t minimum = current->Minimum();
    do {
      TWaveItem item = current->Current();
      item.cost -= minimum;
      if (item.cost >= 1) {
        next->Add(item.column, item.row, item.cost, item.direction);  // waits for a later front
        continue;
      }
      Mark* cell = CellOf(item.column, item.row);
      if (!cell || cell->stepsPlusOne) continue;
      const Mark* from =
          CellOf(item.column - DirDX[item.direction], item.row - DirDY[item.direction]);
      cell->stepsPlusOne = (from ? from->stepsPlusOne - 1 : 0) + 2;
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
  const TPathCell target = PathCellAt(targetColumn, targetRow);
  if (target.steps == -1) return;
  const int32_t steps = target.steps;
  // The vector only grows here: 3 steps need 4 points, and a shorter one is resized to 259. Points
  // past count may be left from earlier paths.
  if (group.path.size() < size_t(steps) + 1) group.path.resize(size_t(steps) + kPathSpare);
  group.count = steps + 1;
  int32_t c = targetColumn, r = targetRow;
  // Fills from the back; the start has 0 steps, which ends the loop, and goes in at index 0.
  for (TPathCell cell = target; cell.steps > 0; cell = PathCellAt(c, r)) {
    group.path[size_t(cell.steps)] = TPathPoint{c, r};
    c -= DirDX[cell.direction];
    r -= DirDY[cell.direction];
  }
  group.path[0] = TPathPoint{c, r};
}

}  // namespace gg
