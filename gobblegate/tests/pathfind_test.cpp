// The wave path finder: shortest ways by step cost, ties broken by the order of directions, ways
// that cannot be found, and the path record it fills.
#include "PathFind.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace gg {
namespace {

// A grid of text rows for the callback: '#' cannot be entered, a digit costs that much, anything
// else costs 1. Only the four straight directions unless diagonals are allowed.
std::vector<std::string> Rows;
bool Diagonals = false;

int32_t TextCost(int32_t column, int32_t row, int32_t direction) {
  if (!Diagonals && direction % 2 != 0) return -1;
  const char c = Rows[size_t(row)][size_t(column)];
  if (c == '#') return -1;
  if (c >= '0' && c <= '9') return c - '0';
  return 1;
}

int32_t Ten(int32_t, int32_t, int32_t direction) {
  return direction % 2 == 0 ? 10 : -1;
}

int32_t Nothing(int32_t, int32_t, int32_t) {
  return -1;
}

TPath Prefix(const TPathGroup& g) {
  return TPath(g.path.begin(), g.path.begin() + g.count);
}

class PathFindTest : public ::testing::Test {
 protected:
  void Use(const std::vector<std::string>& rows, bool diagonals = false) {
    Rows = rows;
    Diagonals = diagonals;
    SetPathMapSize(int32_t(rows[0].size()), int32_t(rows.size()));
  }
  TPathGroup Find(int32_t sc, int32_t sr, int32_t tc, int32_t tr) {
    TPathGroup g;
    FindPath(g, sc, sr, tc, tr, TextCost);
    return g;
  }
};

TEST_F(PathFindTest, ShortestWaysAndTheirTies) {
  struct Case {
    const char* what;
    std::vector<std::string> rows;
    bool diagonals;
    TPathPoint start, target;
    TPath path;
  };
  const Case cases[] = {
      {"open 3 x 3, centre to top left: up is tried before left",
       {"   ", "   ", "   "},
       false,
       {1, 1},
       {0, 0},
       {{1, 1}, {1, 0}, {0, 0}}},
      {"with diagonals the corner is one step",
       {"   ", "   ", "   "},
       true,
       {1, 1},
       {0, 0},
       {{1, 1}, {0, 0}}},
      {"round a wall",
       {"     ", " ### ", "     "},
       false,
       {0, 1},
       {4, 1},
       {{0, 1}, {0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {4, 1}}},
      {"a cell of cost 9 loses to a way round it of 1 + 1 + 1",
       {" 9 ", "   "},
       false,
       {0, 0},
       {2, 0},
       {{0, 0}, {0, 1}, {1, 1}, {2, 1}, {2, 0}}},
      {"a cell of cost 2 beats a way round it of 1 + 1 + 1",
       {" 2 ", "   "},
       false,
       {0, 0},
       {2, 0},
       {{0, 0}, {1, 0}, {2, 0}}},
      {"the cheap way is longer in steps: steps are counted, costs are not",
       {" 9  ", " #  ", "    "},
       false,
       {0, 0},
       {2, 0},
       {{0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}, {2, 1}, {2, 0}}},
  };
  for (const Case& c : cases) {
    Use(c.rows, c.diagonals);
    const TPathGroup g = Find(c.start.column, c.start.row, c.target.column, c.target.row);
    EXPECT_EQ(Prefix(g), c.path) << c.what;
  }
}

TEST_F(PathFindTest, StartOnTheTargetLeavesOnlyTheStartInTheGrid) {
  Use({"   ", "   ", "   "});
  // An earlier search over the same grid reached every cell; none of that stays.
  ASSERT_GT(Find(0, 0, 2, 2).count, 0);
  const TPathGroup g = Find(1, 1, 1, 1);
  ASSERT_EQ(g.count, 1);
  EXPECT_EQ(g.path[0], (TPathPoint{1, 1}));
  int reached = 0;
  for (int32_t row = 0; row < 3; ++row)
    for (int32_t column = 0; column < 3; ++column) reached += PathCellAt(column, row).steps >= 0;
  EXPECT_EQ(reached, 1);
  EXPECT_EQ(PathCellAt(1, 1).steps, 0);
}

TEST_F(PathFindTest, UnreachableTargetsGiveNoPath) {
  Use({"  #  ", "  #  ", "  #  "});
  TPathGroup g = Find(0, 0, 4, 2);
  EXPECT_EQ(g.count, 0);
  // Everything on the start's side was reached, nothing beyond the wall.
  EXPECT_EQ(PathCellAt(1, 2).steps, 3);
  EXPECT_EQ(PathCellAt(3, 0).steps, -1);

  // A callback that allows nothing: only the start itself has a path.
  FindPath(g, 1, 1, 0, 1, Nothing);
  EXPECT_EQ(g.count, 0);
  FindPath(g, 1, 1, 1, 1, Nothing);
  EXPECT_EQ(g.count, 1);

  // Outside the grid: no path, and no cell of the grid is touched out of bounds.
  FindPath(g, 0, 0, 9, 9, TextCost);
  EXPECT_EQ(g.count, 0);
  FindPath(g, -3, 0, 1, 1, TextCost);
  EXPECT_EQ(g.count, 0);
}

TEST_F(PathFindTest, UniformCostsOtherThanOneGiveTheSameWays) {
  Use({"     ", " ### ", "     "});
  TPathGroup g;
  FindPath(g, 0, 1, 4, 1, Ten);  // the grid text is ignored: every straight step costs 10
  ASSERT_EQ(g.count, 5);         // straight through the middle row
  EXPECT_EQ(g.path[4], (TPathPoint{4, 1}));
}

TEST_F(PathFindTest, ThePathArrayKeepsItsRoomBetweenSearches) {
  std::string open(40, ' ');
  Use({open});
  TPathGroup g;
  FindPath(g, 0, 0, 39, 0, TextCost);
  ASSERT_EQ(g.count, 40);
  EXPECT_EQ(g.path.size(), size_t(39 + 256));
  const TPathPoint* data = g.path.data();
  FindPath(g, 39, 0, 0, 0, TextCost);
  EXPECT_EQ(g.count, 40);
  EXPECT_EQ(g.path.data(), data);
  EXPECT_EQ(g.path[0], (TPathPoint{39, 0}));
  EXPECT_EQ(g.path[39], (TPathPoint{0, 0}));
}

TEST(WaveTest, GrowsByWholeBlocksAndTracksItsCheapestItem) {
  TWave w;
  EXPECT_FALSE(w.First());
  EXPECT_EQ(w.Minimum(), 2147483647);
  for (int i = 0; i < 300; ++i) w.Add(i, 0, 50 - (i % 7), 0);
  EXPECT_EQ(w.Count(), 300);
  EXPECT_EQ(w.Capacity(), size_t(512));
  EXPECT_EQ(w.Minimum(), 44);
  int seen = 0;
  if (w.First()) do {
      EXPECT_EQ(w.Current().column, seen);
      ++seen;
    } while (w.Next());
  EXPECT_EQ(seen, 300);
  w.Clear();
  EXPECT_EQ(w.Count(), 0);
  EXPECT_EQ(w.Minimum(), 2147483647);
  EXPECT_EQ(w.Capacity(), size_t(512));  // the room stays
}

}  // namespace
}  // namespace gg
