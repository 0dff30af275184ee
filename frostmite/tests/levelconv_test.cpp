// The level converter: cell codes, joined walls, shading and refusals.
#include <gtest/gtest.h>

#include "atlas_layout.h"
#include "level_text.h"

namespace frostmite::levelconv {
namespace {

struct Cell {
  uint8_t slot, col, row, decoration, object;
};

Cell At(const std::vector<uint8_t>& bytes, int x, int y) {
  const int columns = bytes[0] + 1;
  const uint8_t* c = &bytes[2 + 7 * (static_cast<size_t>(y) * columns + x)];
  return {c[1], c[2], c[3], c[4], c[6]};
}

TEST(LevelText, CodesAndSize) {
  const auto bytes = ConvertLevelText("; a comment\n.,o\r\nEBP\n T=\n_#%\n");
  ASSERT_EQ(bytes.size(), 2u + 7 * 12);
  EXPECT_EQ(bytes[0], 2);  // columns - 1
  EXPECT_EQ(bytes[1], 3);  // rows - 1
  struct Case {
    int x, y;
    uint8_t slot, object, decoration;
  } cases[] = {
      {0, 0, 1, 1, 0}, {1, 0, 2, 1, 0}, {2, 0, 1, 2, 0},  // points on snow and ice, super point
      {0, 1, 1, 3, 0}, {1, 1, 1, 6, 0}, {2, 1, 1, 5, 0},  // enemy, bonus, player
      {0, 2, 1, 0, 0}, {1, 2, 1, 7, 3}, {2, 2, 1, 0, 0},  // open snow, a tree, packed path
      {0, 3, 2, 0, 0}, {1, 3, 1, 7, 0}, {2, 3, 2, 7, 0},  // open ice, ice wall, hedge
  };
  for (const Case& c : cases) {
    const Cell cell = At(bytes, c.x, c.y);
    EXPECT_EQ(cell.slot, c.slot) << c.x << "," << c.y;
    EXPECT_EQ(cell.object, c.object) << c.x << "," << c.y;
    EXPECT_EQ(cell.decoration, c.decoration) << c.x << "," << c.y;
  }
  const Cell den = At(bytes, 0, 1);
  EXPECT_EQ(den.col, frostmite_atlas::kSpiritDen.col);
  EXPECT_EQ(den.row, frostmite_atlas::kSpiritDen.row);
}

TEST(LevelText, WallsJoinTheirOwnKind) {
  // A ring of ice with a hedge stub inside it and a gap on the right.
  const auto bytes = ConvertLevelText(
      "####\n"
      "#%  \n"
      "####\n");
  auto wallMask = [&](int x, int y) {
    const Cell c = At(bytes, x, y);
    return c.row * 4 + c.col;
  };
  using namespace frostmite_atlas;
  EXPECT_EQ(wallMask(0, 0), kEast | kSouth);
  EXPECT_EQ(wallMask(1, 0), kEast | kWest);  // the hedge below is another kind
  EXPECT_EQ(wallMask(3, 0), kWest);          // open to the east: the edge counts as open
  EXPECT_EQ(wallMask(0, 1), kNorth | kSouth);
  EXPECT_EQ(wallMask(1, 1), 0);  // a hedge alone
  EXPECT_EQ(wallMask(0, 2), kNorth | kEast);
  // Ground shaded by walls above and to the left.
  const Cell shaded = At(bytes, 2, 1);
  EXPECT_EQ(shaded.col, kShadowNorthWest.col);
  EXPECT_EQ(shaded.row, kShadowNorthWest.row);
}

TEST(LevelText, BadLayoutsAreRefused) {
  const std::string tooWide(257, '.');
  for (const std::string& text :
       std::vector<std::string>{"", "; only a comment\n", "..\n...\n", ".X.\n", tooWide}) {
    EXPECT_THROW(ConvertLevelText(text), LevelTextError) << text;
  }
}

}  // namespace
}  // namespace frostmite::levelconv
