// The level file, the map record and the operations on its object layer.
#include "map.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "level_text.h"
#include "window.h"
#include "world.h"

namespace frostmite {
namespace {

// A level file: `codes(x, y)` gives each cell's object; cell bytes are numbered so that a
// test can tell which cell went where.
template <typename Codes>
std::vector<uint8_t> MakeLevel(int columns, int rows, Codes codes) {
  // The header holds the highest column and row index, not the counts, so 28 x 31 cells give the
  // bytes 27 and 30. Stored this way, 256 columns would still fit in a byte.
  std::vector<uint8_t> bytes = {static_cast<uint8_t>(columns - 1), static_cast<uint8_t>(rows - 1)};
  // Cells go into the file row by row, seven bytes each with the object code last. A test that
  // expects "file order" means this order: (6, 5) comes right after (5, 5), and all of row 5 comes
  // before row 9.
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < columns; ++x)
      bytes.insert(bytes.end(), {static_cast<uint8_t>(x), 1, static_cast<uint8_t>(x % 4),
                                 static_cast<uint8_t>(y % 8), static_cast<uint8_t>(x == y ? 3 : 0),
                                 static_cast<uint8_t>(y), codes(x, y)});
  return bytes;
}

// Walls round the edge, points inside, and the starts the game needs.
uint8_t Playable(int x, int y) {
  // The ring is fixed at column 27 and row 30 whatever size MakeLevel is given. It closes only a
  // 28 x 31 level; with 29 columns, column 28 lies outside it.
  if (x == 0 || y == 0 || x == 27 || y == 30) return kObjWall;
  // There are two enemy start cells, so a test that needs a level without any must clear both.
  if (x == 5 && y == 5) return kObjEnemyStart;
  if (x == 6 && y == 5) return kObjEnemyStart;
  if (x == 9 && y == 9) return kObjBonus;
  if (x == 13 && y == 20) return kObjPlayerStart;
  if (x == 1 && y == 1) return kObjSuperPoint;
  return kObjPoint;
}

// The name passed here is the one the refusal message is expected to quote.
void Load(TOGameMap& map, const std::vector<uint8_t>& bytes) {
  LoadLevelFromBytes(map, bytes.data(), bytes.size(), "test.map");
}

class Level : public ::testing::Test {
 protected:
  // ScreenWidth is a global that decides OffsetX when a level loads, and one test changes it to
  // 1024, so it is set again before each test.
  void SetUp() override {
    ScreenWidth = 800;
    map = TOGameMap{};
  }
  TOGameMap map;
};

TEST_F(Level, FullFileLoadsEveryCell) {
  const auto bytes = MakeLevel(28, 31, Playable);
  // 2 header bytes + 28 * 31 cells * 7 bytes = 6078.
  ASSERT_EQ(bytes.size(), 6078u);
  Load(map, bytes);
  EXPECT_EQ(map.MaxX, 27);
  EXPECT_EQ(map.MaxY, 30);
  ASSERT_EQ(map.Cells.size(), 28u);
  // In memory the column comes first, Cells[x][y], although the file runs row by row. Swapped
  // indices would show here, since the two sizes differ.
  ASSERT_EQ(map.Cells[27].size(), 31u);
  // The last cell of the file, and one in the middle, hold their own bytes.
  const TMapCell& last = map.Cells[27][30];
  // MakeLevel's pattern at (27, 30): the first byte is x = 27, the tile column 27 % 4 = 3, the
  // tile row 30 % 8 = 6 and the sixth byte y = 30.
  EXPECT_EQ(last.Unused0, 27);
  EXPECT_EQ(last.TexSlot, 1);
  EXPECT_EQ(last.TileCol, 3);
  EXPECT_EQ(last.TileRow, 6);
  EXPECT_EQ(last.Unused5, 30);
  // MakeLevel puts decoration 3 where x == y, so (7, 7) has a tree and its neighbour (7, 8) has
  // none.
  EXPECT_EQ(map.Cells[7][7].Decoration, kDecorationTree);
  EXPECT_EQ(map.Cells[7][8].Decoration, 0);
  EXPECT_EQ(map.Objects[27][30], kObjWall);
  EXPECT_EQ(map.Objects[2][3], kObjPoint);
}

TEST_F(Level, ShortFileIsRefusedAndTheMapKept) {
  Load(map, MakeLevel(28, 31, Playable));
  const auto before = map.Objects;
  // An all-empty layer differs from the loaded one, so even a partly copied file would show in the
  // comparison at the end.
  auto bytes = MakeLevel(28, 31, [](int, int) { return kObjEmpty; });
  bytes.pop_back();
  try {
    Load(map, bytes);
    FAIL() << "a level one byte short was taken";
  } catch (const LevelError& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("test.map"), std::string::npos) << what;
    // The message must give both the size the header calls for and the size found. A complaint
    // about the missing starts, which this level lacks too, would not pass.
    EXPECT_NE(what.find("6078"), std::string::npos) << what;
    EXPECT_NE(what.find("6077"), std::string::npos) << what;
  }
  EXPECT_EQ(map.Objects, before);
}

TEST_F(Level, UnplayableLevelsAreRefused) {
  // `reason` is a piece of text the error must contain, so a level refused on other grounds fails
  // its case. The 19-row level has no bonus cell either, yet it is the row count that must be
  // reported.
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* reason;
  } cases[] = {
      {"empty", {}, "too short"},
      {"header only", {27}, "too short"},
      {"no enemy start",
       MakeLevel(
           28, 31,
           [](int x, int y) { return (x == 5 || x == 6) && y == 5 ? kObjEmpty : Playable(x, y); }),
       "no enemy start"},
      {"no bonus cell",
       MakeLevel(28, 31,
                 [](int x, int y) { return x == 9 && y == 9 ? kObjEmpty : Playable(x, y); }),
       "no bonus cell"},
      {"no player start",
       MakeLevel(28, 31,
                 [](int x, int y) { return x == 13 && y == 20 ? kObjEmpty : Playable(x, y); }),
       "no player start"},
      {"19 rows",
       MakeLevel(28, 19,
                 [](int x, int y) { return x == 1 && y == 1 ? kObjPlayerStart : kObjEnemyStart; }),
       "19 rows"},
  };
  for (const Case& c : cases) {
    try {
      Load(map, c.bytes);
      ADD_FAILURE() << c.name << " was taken";
    } catch (const LevelError& e) {
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
    }
  }
}

// Only the file loader knows a level is meant to be played: the rules' own small fixtures need no
// crystals.
TEST_F(Level, ALevelFileWithoutCrystalsIsRefusedNamingTheFile) {
  const std::string path = ::testing::TempDir() + "frostmite_no_crystals.map";
  // The lambdas capture nothing, so they convert to plain function pointers and can share one
  // array. Playable's big crystal at (1, 1) stays in both levels: alone it does not make a level
  // playable, while a single small one at (2, 2) does.
  const struct {
    const char* name;
    uint8_t (*codes)(int, int);
    bool refused;
  } cases[] = {
      {"only a big crystal",
       [](int x, int y) { return Playable(x, y) == kObjPoint ? kObjEmpty : Playable(x, y); }, true},
      {"one small crystal",
       [](int x, int y) {
         return x == 2 && y == 2              ? kObjPoint
                : Playable(x, y) == kObjPoint ? kObjEmpty
                                              : Playable(x, y);
       },
       false},
  };
  for (const auto& c : cases) {
    const std::vector<uint8_t> bytes = MakeLevel(28, 31, c.codes);
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(f);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    try {
      LoadLevel(map, path);
      EXPECT_FALSE(c.refused) << c.name << " was taken";
    } catch (const LevelError& e) {
      EXPECT_TRUE(c.refused) << c.name << ": " << e.what();
      // The quote mark after the path is part of the searched text, so the message must put the
      // whole path in quotes right before the reason.
      EXPECT_NE(std::string(e.what()).find(path + "\" has no crystals"), std::string::npos)
          << e.what();
    }
  }
  std::remove(path.c_str());
}

TEST_F(Level, OffsetCentresTheMap) {
  Load(map, MakeLevel(28, 31, Playable));
  // The offset is half of what the maze leaves of the screen: (800 - 28 * 28) / 2 = 8, with 29
  // columns (800 - 812) / 2 = -6, and at width 1024 (1024 - 784) / 2 = 120.
  EXPECT_EQ(map.OffsetX, 8);
  Load(map, MakeLevel(29, 31, Playable));
  EXPECT_EQ(map.OffsetX, -6);  // wider than the screen: truncated toward zero
  ScreenWidth = 1024;
  Load(map, MakeLevel(28, 31, Playable));
  EXPECT_EQ(map.OffsetX, 120);
}

TEST_F(Level, OutsideTheMapIsWall) {
  // The edge walls are emptied first, so that a wall read from outside cannot be one taken from a
  // nearby edge cell.
  Load(map, MakeLevel(28, 31, [](int x, int y) {
         return Playable(x, y) == kObjWall ? kObjEmpty : Playable(x, y);
       }));
  EXPECT_EQ(ObjectAt(map, 0, 0), kObjEmpty);
  EXPECT_EQ(ObjectAt(map, 27, 30), kObjEmpty);
  for (auto [x, y] : {std::pair{-1, 0}, {28, 0}, {0, 31}, {0, -1}, {-5, -5}, {1000, 3}})
    EXPECT_EQ(ObjectAt(map, x, y), kObjWall) << x << "," << y;
  SetObjectAt(map, -1, 0, kObjPoint);  // nowhere to write: nothing happens
  // Column 28 is one past the last, so the write must not land in the neighbouring cell (27, 30)
  // either.
  SetObjectAt(map, 28, 30, kObjPoint);
  EXPECT_EQ(ObjectAt(map, 27, 30), kObjEmpty);
}

TEST_F(Level, StartCodesAreTakenOutOfTheLayer) {
  // Two player starts: the last one in file order wins.
  Load(map, MakeLevel(28, 31, [](int x, int y) {
         if (x == 2 && y == 2) return kObjPlayerStart;
         if (x == 20 && y == 25) return kObjBonus;
         return Playable(x, y);
       }));
  // Both lists keep file order. The comparison is exact, so a change in the order of reading would
  // fail here.
  EXPECT_EQ(map.EnemyStarts, (std::vector<TCellCoord>{{5, 5}, {6, 5}}));
  EXPECT_EQ(map.BonusSpots, (std::vector<TCellCoord>{{9, 9}, {20, 25}}));
  for (auto [x, y] : {std::pair{5, 5}, {6, 5}, {9, 9}, {20, 25}, {2, 2}, {13, 20}})
    EXPECT_EQ(map.Objects[x][y], kObjEmpty) << x << "," << y;
  EXPECT_EQ(map.Objects[1][1], kObjSuperPoint);
  // 26 x 29 inner cells, less six starts and one super point.
  EXPECT_EQ(map.PointsLeft, 26 * 29 - 7);
  // Positions are in pixels, 28 to a cell, while StartX and StartY stay in cells. (13, 20) comes
  // later in the file than (2, 2), so it wins.
  EXPECT_EQ(Player.X, 13 * 28);
  EXPECT_EQ(Player.Y, 20 * 28);
  EXPECT_EQ(Player.StartX, 13);
  EXPECT_EQ(Player.StartY, 20);
  // Three enemies share two start cells, so the test accepts either cell for each. Path[0] falls
  // by three from one to the next: 18, 15, 12.
  for (int i = 0; i < 3; ++i) {
    const TEnemy& e = Enemies[i];
    EXPECT_EQ(e.Kind, i);
    EXPECT_EQ(e.Path[0], 18 - 3 * i);
    EXPECT_EQ(e.Speed, 2);
    EXPECT_TRUE((e.X == 5 * 28 || e.X == 6 * 28) && e.Y == 5 * 28) << e.X << "," << e.Y;
  }
}

TEST_F(Level, ScratchCopyTakesThePlannersWrites) {
  Load(map, MakeLevel(28, 31, Playable));
  MakeScratchCopy(map);
  EXPECT_TRUE(map.UseScratch);
  EXPECT_EQ(ObjectAt(map, 3, 3), kObjPoint);
  // While UseScratch is set, ObjectAt and SetObjectAt work on the copy; map.Objects is the live
  // layer and keeps its point.
  SetObjectAt(map, 3, 3, kObjWall);
  EXPECT_EQ(ObjectAt(map, 3, 3), kObjWall);
  EXPECT_EQ(map.Objects[3][3], kObjPoint);
  map.UseScratch = false;
  EXPECT_EQ(ObjectAt(map, 3, 3), kObjPoint);
  // A fresh copy starts from the live layer again.
  SetObjectAt(map, 4, 4, kObjEmpty);
  // The flag was off for the write to (4, 4), so that went to the live layer and reaches the new
  // copy, while the wall at (3, 3) existed only in the old one.
  MakeScratchCopy(map);
  EXPECT_EQ(ObjectAt(map, 3, 3), kObjPoint);
  EXPECT_EQ(ObjectAt(map, 4, 4), kObjEmpty);
}

TEST_F(Level, NewGameRestoresPointsScoreAndLives) {
  const auto bytes = MakeLevel(28, 31, Playable);
  Load(map, bytes);
  const int32_t points = map.PointsLeft;
  SetObjectAt(map, 3, 3, kObjEmpty);
  SetObjectAt(map, 4, 3, kObjEmpty);
  map.PointsLeft -= 2;
  // Each of these is set away from its new-game value, so the checks below pass only if loading
  // the level resets it.
  Score = 520;
  Lives = -1;
  RoundResult = 2;
  BonusPlaced = true;
  map.UseScratch = true;
  Load(map, bytes);
  EXPECT_EQ(map.PointsLeft, points);
  EXPECT_EQ(map.Objects[3][3], kObjPoint);
  EXPECT_EQ(Score, 0);
  EXPECT_EQ(Lives, 2);
  EXPECT_EQ(RoundResult, 0);
  EXPECT_FALSE(BonusPlaced);
  EXPECT_FALSE(map.UseScratch);
}

TEST(StartLevel, EveryNewGameReadsTheLevelAgain) {
  // The built game folder holds data\levels\001.map.
  const auto before = std::filesystem::current_path();
  // StartLevel finds the level by a path relative to the current folder, so the test moves there
  // and goes back at the end for the tests that follow.
  std::filesystem::current_path(FROSTMITE_GAME_DIR);
  ScreenWidth = 800;
  WallPass = Invulnerable = true;
  StartLevel(TheMap);
  EXPECT_FALSE(WallPass);
  EXPECT_FALSE(Invulnerable);
  EXPECT_NE(BonusTimer, 0);
  EXPECT_EQ(TheMap.MaxX, 27);
  EXPECT_EQ(TheMap.MaxY, 30);
  const int32_t points = TheMap.PointsLeft;
  // Eat the first point there is, as a game would.
  bool eaten = false;
  for (int y = 0; y <= TheMap.MaxY && !eaten; ++y)
    for (int x = 0; x <= TheMap.MaxX && !eaten; ++x)
      if (ObjectAt(TheMap, x, y) == kObjPoint) {
        SetObjectAt(TheMap, x, y, kObjEmpty);
        --TheMap.PointsLeft;
        eaten = true;
      }
  // Had no point been eaten, the equal counts after the second start would prove nothing.
  ASSERT_TRUE(eaten);
  Score = 10;
  Lives = 0;
  StartLevel(TheMap);
  EXPECT_EQ(TheMap.PointsLeft, points);
  EXPECT_EQ(Score, 0);
  EXPECT_EQ(Lives, 2);
  std::filesystem::current_path(before);
}

TEST(LevelDeathTest, MissingLevelEndsTheGameWithABox) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The threadsafe style runs this body again in a new process, so the folder's name must not
  // depend on the process: each pid-named folder the child made would be left behind.
  const auto dir = std::filesystem::absolute("frostmite-nolevel");
  std::filesystem::create_directories(dir);
  // The statement runs in the child process, so the changed environment and folder do not reach
  // this one. The dots in the expected text match any character, so either kind of path separator
  // passes.
  EXPECT_EXIT(
      {
        // No desktop to show the box on: it is reported on standard error and not waited for.
        ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
        std::filesystem::current_path(dir);
        StartLevel(TheMap);
      },
      ::testing::ExitedWithCode(EXIT_FAILURE),
      "Error: Cannot open the level file \"data.levels.001.map\"");
  std::filesystem::remove_all(dir);
}

TEST(CellOf, TruncatesTowardZero) {
  struct Case {
    int32_t v, cell;
  } cases[] = {{0, 0}, {27, 0}, {28, 1}, {55, 1}, {56, 2}, {-1, 0}, {-27, 0}, {-28, -1}, {784, 28}};
  // Rounding down would put -1 and -27 in cell -1. Truncation keeps them in cell 0, so an actor
  // less than a full cell out to the left still counts as in column 0.
  for (const Case& c : cases) EXPECT_EQ(CellOf(c.v), c.cell) << c.v;
}

TEST(FirstLevel, ConvertsToAPlayableLevel) {
  std::ifstream in(FROSTMITE_LEVEL_TEXT, std::ios::binary);
  ASSERT_TRUE(in);
  std::stringstream text;
  text << in.rdbuf();
  const auto bytes = levelconv::ConvertLevelText(text.str());
  ASSERT_EQ(bytes.size(), 6078u);
  ScreenWidth = 800;
  TOGameMap map;
  LoadLevelFromBytes(map, bytes.data(), bytes.size(), "001.map");
  EXPECT_GE(map.EnemyStarts.size(), 3u);
  EXPECT_GE(map.BonusSpots.size(), 1u);
  EXPECT_GT(map.PointsLeft, 100);
  // Tunnels: open cells on the left edge and the top edge, with open partners opposite.
  bool leftTunnel = false, topTunnel = false;
  // Both ends of the same row must be open; two openings in different rows do not make a tunnel.
  // The top and bottom edges are paired by column in the same way.
  for (int y = 0; y <= map.MaxY; ++y)
    leftTunnel |= ObjectAt(map, 0, y) != kObjWall && ObjectAt(map, map.MaxX, y) != kObjWall;
  for (int x = 0; x <= map.MaxX; ++x)
    topTunnel |= ObjectAt(map, x, 0) != kObjWall && ObjectAt(map, x, map.MaxY) != kObjWall;
  EXPECT_TRUE(leftTunnel);
  EXPECT_TRUE(topTunnel);
  int trees = 0, superPoints = 0;
  for (int x = 0; x <= map.MaxX; ++x)
    for (int y = 0; y <= map.MaxY; ++y) {
      const TMapCell& c = map.Cells[x][y];
      // The limits on column and row keep each tile within an atlas of 4 x 8 tiles.
      EXPECT_TRUE(c.TexSlot == 1 || c.TexSlot == 2) << x << "," << y;
      EXPECT_LE(c.TileCol, 3);
      EXPECT_LE(c.TileRow, 7);
      trees += c.Decoration == kDecorationTree;
      superPoints += map.Objects[x][y] == kObjSuperPoint;
      // Trees stand on cells nobody walks on.
      if (c.Decoration == kDecorationTree) {
        EXPECT_EQ(map.Objects[x][y], kObjWall);
      }
    }
  EXPECT_GE(trees, 5);
  EXPECT_GE(superPoints, 4);
}

}  // namespace
}  // namespace frostmite
