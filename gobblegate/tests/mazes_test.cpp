// The mazes the build makes: what each one must hold for the game to work as designed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "support.h"
#include "u_messages.h"

namespace gg {
namespace {

class BuiltMazes : public ::testing::Test {
 protected:
  void SetUp() override { test::ResetGame(); }
  void Load(const std::string& name) {
    const std::string path = std::string(GG_GAME_DIR) + "/Data/Maps/" + name + ".bmp";
    LoadMap(Map, path);
    ASSERT_EQ(Map.fileName, path) << "not built: " << path;
  }
  int CountKind(uint8_t kind) {
    int n = 0;
    for (const auto& column : Map.cells)
      for (const TCell& c : column) n += c.kind == kind;
    return n;
  }
  // Every open fixed portal sits in a wall with floor in front of it, and its partner is open.
  void ExpectSoundPortals() {
    for (int i = 3; i <= 6; ++i) {
      const TPortal& p = Portals[i];
      if (!p.open) continue;
      SCOPED_TRACE("portal " + std::to_string(i));
      EXPECT_TRUE(PairOpen(i));
      const TCell* wall = CellAt(Map, RoundI(p.x), RoundI(p.y));
      ASSERT_NE(wall, nullptr);
      EXPECT_TRUE(wall->kind == ckWall || wall->kind == ckBadWall);
      const TCell* front =
          CellAt(Map, RoundI(p.x + m_Cos(p.direction)), RoundI(p.y + m_Sin(p.direction)));
      ASSERT_NE(front, nullptr);
      EXPECT_EQ(front->kind, ckFloor);  // the marker cell
    }
  }
};

TEST_F(BuiltMazes, TheMenuHasItsFourExits) {
  Load("menu");
  EXPECT_EQ(Map.pelletsTotal, 0);
  EXPECT_EQ(Map.ghostCount, 0);
  ExpectSoundPortals();
  int training = 0;
  std::vector<int> difficulties;
  for (int i = 3; i <= 6; ++i) {
    ASSERT_TRUE(Portals[i].open);
    if (Portals[i].x < 8)
      ++training;
    else
      difficulties.push_back(RoundI(Portals[i].y / 2));
  }
  EXPECT_EQ(training, 1);
  EXPECT_EQ(difficulties, (std::vector<int>{1, 2, 3}));
  // The exits sit by the labels: difficulties in the last wall column before the edge.
  for (int i = 4; i <= 6; ++i) EXPECT_FLOAT_EQ(Portals[i].x, float(Map.width - 2));
}

TEST_F(BuiltMazes, TrainingTeachesInOrder) {
  Load("demo");
  EXPECT_EQ(CountKind(ckTutorial), 4);
  EXPECT_EQ(Map.ghostCount, 0);
  ExpectSoundPortals();
  // One green pair, its faces at right angles so the view turns.
  ASSERT_TRUE(Portals[3].open && Portals[4].open);
  EXPECT_FALSE(Portals[5].open);
  EXPECT_NE((Portals[3].direction - Portals[4].direction + 360) % 180, 0);
  // A wall that takes portals, walls that take none, and a door.
  EXPECT_GT(CountKind(ckWall), 0);
  EXPECT_GT(CountKind(ckBadWall), 0);
  EXPECT_EQ(CountKind(ckDoor), 1);
}

TEST_F(BuiltMazes, TheCampaignGrowsHarder) {
  int lastGhosts = 0, lastCells = 0, pairs = 0, doors = 0, steel = 0, energizers = 0;
  for (int level = 1; level <= 6; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    test::ResetGame();
    Load(std::to_string(level));
    EXPECT_GT(Map.pelletsTotal, 50);
    EXPECT_GE(Map.ghostCount, lastGhosts);
    EXPECT_GE(Map.ghostCount, 1);
    EXPECT_GE(Map.width * Map.height, lastCells);
    ExpectSoundPortals();
    lastGhosts = Map.ghostCount;
    lastCells = Map.width * Map.height;
    for (int i = 3; i <= 6; i += 2) pairs += PairOpen(i);
    doors += CountKind(ckDoor);
    steel += CountKind(ckBadWall);
    energizers += CountKind(ckEnergizer);
  }
  EXPECT_EQ(lastGhosts, 4);
  EXPECT_GE(pairs, 4);
  EXPECT_GT(doors, 6);
  EXPECT_GT(steel, 0);
  EXPECT_GT(energizers, 20);
  // There is no seventh level: the game stays in the sixth when it is done.
  test::ResetGame();
  Load("6");
  LoadMap(Map, std::string(GG_GAME_DIR) + "/Data/Maps/7.bmp");
  EXPECT_NE(Map.fileName.find("6.bmp"), std::string::npos);
}

TEST_F(BuiltMazes, EveryFixedPortalCanBeWalkedThrough) {
  for (const std::string name : {"demo", "1", "2", "3", "4", "5", "6"}) {
    for (int i = 3; i <= 6; ++i) {
      SCOPED_TRACE("maze " + name + ", portal " + std::to_string(i));
      test::ResetGame();
      Load(name);
      if (!PairOpen(i)) continue;
      CurrentState = gsPlay;
      for (TGhost& g : Ghosts) g.active = false;
      // From the marker in front of the portal, walking into it.
      const TPortal& from = Portals[i];
      const TPortal& to = Portals[from.partner];
      Player.x = from.x + m_Cos(from.direction);
      Player.y = from.y + m_Sin(from.direction);
      Player.heading = from.direction;
      Player.moving = true;
      const float outX = to.x + m_Cos(to.direction), outY = to.y + m_Sin(to.direction);
      bool cameOut = false;
      for (int tick = 0; tick < 1000 && !cameOut; ++tick) {
        GameUpdate(1);
        cameOut = std::fabs(Player.x - outX) < 0.01f && std::fabs(Player.y - outY) < 0.01f;
      }
      EXPECT_TRUE(cameOut) << "the hero ends at " << Player.x << "," << Player.y;
    }
  }
}

// The converter refuses a layout whose fixed portal would lie on the outer rows or columns,
// where the edge's tunnel takes the hero before he reaches the portal.
TEST(MazeConverter, RefusesAPortalOnTheEdge) {
  struct Case {
    const char* what;
    std::vector<std::string> rows;
    bool accepted;
  };
  const Case cases[] = {
      {"portals inside", {"#######", "#######", "#O.P.O#", "#.....#", "#######", "       "}, true},
      {"portal in the top row", {"#######", "#O.P.O#", "#.....#", "#######", "       "}, false},
      {"portal in the left column", {"#######", "#######", "#O.P.O#", "#######", "       "}, false},
  };
  test::ScratchFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    {
      std::ofstream layout("case.txt");
      for (const std::string& row : c.rows) layout << '|' << row << "|\n";
    }
    const std::string command =
        std::string(GG_MAKE_MAZES) + " . case.txt 2>converter.txt; echo $? >status.txt";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream status("status.txt"), message("converter.txt");
    int code = -1;
    status >> code;
    const std::string said((std::istreambuf_iterator<char>(message)),
                           std::istreambuf_iterator<char>());
    if (c.accepted) {
      EXPECT_EQ(code, 0) << said;
    } else {
      EXPECT_EQ(code, 1);
      EXPECT_NE(said.find("lies on the edge"), std::string::npos) << said;
    }
  }
}

}  // namespace
}  // namespace gg
