// The shipped level's trees against the actors: the game draws trees after the actors of the rows
// above and of the cells to their right, so a tree must only ever overlap walls, never a player or
// a spirit anywhere they can walk. Checked pixel by pixel with the shipped pictures.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "map.h"
#include "render.h"
#include "textures.h"
#include "world.h"

namespace frostmite {
namespace {

// A picture reduced to where it is not see-through. Faint fringes (a quarter opaque or less)
// neither hide nor count as hidden.
struct Mask {
  int width = 0, height = 0;
  std::vector<bool> solid;  // top row first
  bool At(int x, int y) const {
    return x >= 0 && y >= 0 && x < width && y < height && solid[y * width + x];
  }
};

Mask LoadMask(const std::string& name) {
  TexturePixels px;
  EXPECT_EQ(DecodePngFile(std::string(FROSTMITE_GAME_DIR) + "/" + name, px), PngResult::Ok) << name;
  Mask m{px.width, px.height, std::vector<bool>(static_cast<size_t>(px.width) * px.height)};
  // The decoder gives the bottom row first, ready for GL.
  for (int y = 0; y < px.height; ++y)
    for (int x = 0; x < px.width; ++x)
      m.solid[y * px.width + x] =
          px.rgba[(static_cast<size_t>(px.height - 1 - y) * px.width + x) * 4 + 3] > 64;
  return m;
}

// Every frame of every look a spirit can have, laid over one another.
Mask SpiritMask() {
  Mask all;
  for (int set = 1; set <= 5; ++set)
    for (int frame = 0; frame < 3; ++frame) {
      const Mask m = LoadMask("data/gfx/gh" + std::to_string(set) + std::to_string(frame) + ".png");
      if (all.solid.empty()) all = m;
      for (size_t i = 0; i < all.solid.size() && i < m.solid.size(); ++i)
        all.solid[i] = all.solid[i] || m.solid[i];
    }
  return all;
}

struct Placed {
  const Mask* mask;
  int32_t left, top;  // screen pixels of the map's top-left corner at scroll 0
};

int Overlap(const Placed& a, const Placed& b) {
  int n = 0;
  for (int y = 0; y < a.mask->height; ++y)
    for (int x = 0; x < a.mask->width; ++x)
      if (a.mask->At(x, y) && b.mask->At(a.left + x - b.left, a.top + y - b.top)) ++n;
  return n;
}

TEST(Scenery, NoTreeOfTheShippedLevelHidesAnActorWhereItCanWalk) {
  TOGameMap map;
  LoadLevel(map, std::string(FROSTMITE_GAME_DIR) + "/data/levels/001.map");
  const int columns = static_cast<int>(map.Cells.size());
  const int rows = static_cast<int>(map.Cells[0].size());
  auto walkable = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < columns && y < rows && map.Objects[x][y] != kObjWall;
  };
  const Mask tree = LoadMask("data/gfx/tree" + std::to_string(kTreeSlot - 34) + ".png");
  const Mask player = LoadMask("data/gfx/pack.png");
  const Mask spirit = SpiritMask();
  ASSERT_EQ(tree.width, kTreeSprite.width);
  ASSERT_EQ(tree.height, kTreeSprite.height);

  struct Tree {
    int x, y;
    Placed at;
  };
  std::vector<Tree> trees;
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < columns; ++x)
      if (map.Cells[x][y].Decoration == kDecorationTree)
        trees.push_back(
            {x, y, {&tree, x * TileSize + kTreeSprite.dx, y * TileSize + kTreeSprite.dy}});
  ASSERT_FALSE(trees.empty()) << "the level lost its trees";

  // Every place an actor stands or passes: each walkable cell, and each 2-pixel step to the
  // walkable cell right of it or below it.
  std::set<std::pair<int32_t, int32_t>> places;
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < columns; ++x) {
      if (!walkable(x, y)) continue;
      for (int32_t s = 0; s < TileSize; s += 2) {
        places.insert({x * TileSize, y * TileSize});
        if (walkable(x + 1, y)) places.insert({x * TileSize + s, y * TileSize});
        if (walkable(x, y + 1)) places.insert({x * TileSize, y * TileSize + s});
      }
    }

  std::ostringstream hidden;
  int faults = 0;
  for (const auto& [px, py] : places) {
    const int cx = CellOf(px), cy = CellOf(py);
    const Placed actors[] = {
        {&player, px + kPlayerSprite.dx, py + kPlayerSprite.dy},
        {&spirit, px + kEnemySprite.dx, py + kEnemySprite.dy},
    };
    for (const Tree& t : trees) {
      // Rows are drawn top to bottom and each row right to left, a cell's actors before its tree.
      const bool treeDrawnLater = t.y > cy || (t.y == cy && t.x <= cx);
      if (!treeDrawnLater) continue;
      for (const Placed& a : actors) {
        const int n = Overlap(a, t.at);
        if (n == 0) continue;
        if (++faults <= 20)
          hidden << "the tree in column " << t.x << ", row " << t.y << " hides " << n
                 << " pixels of " << (a.mask == &player ? "the player" : "a spirit") << " at ("
                 << px << ", " << py << ")\n";
      }
    }
  }
  EXPECT_EQ(faults, 0) << hidden.str();
}

}  // namespace
}  // namespace frostmite
