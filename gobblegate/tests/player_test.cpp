// The hero: steering by the turned view, walking and stopping, wrapping at the edges, portal
// travel, eating and the level transitions it triggers.
#include <gtest/gtest.h>

#include <cmath>

#include "support.h"
#include "u_messages.h"

namespace gg {
namespace {

class PlayerTest : public ::testing::Test {
 protected:
  void SetUp() override { test::ResetGame(); }
  // Runs whole ticks of the current state.
  void Ticks(int n) { GameUpdate(double(n)); }
};

const std::vector<std::string> kCrossing = {"#######", "### ###", "### ###", "#  P  #",
                                            "### ###", "### ###", "#######"};

TEST_F(PlayerTest, HeldKeysAtACrossingTurnByTheView) {
  struct Case {
    int32_t view;
    std::vector<uint8_t> keys;
    int32_t heading;
  };
  const Case cases[] = {
      {0, {K_W, K_D}, 180},  // both open: the later pair in the order wins
      {90, {K_W, K_D}, 90},  // 180 - 90
      {90, {K_UP}, 0},       // up on the turned screen is left in the maze
      {0, {K_S}, 270},         {0, {K_LEFT}, 0},
      {270, {K_RIGHT}, -90},    // headings are not brought into range
      {180, {K_S, K_A}, -180},  // S gives 90, A gives -180 and comes later
  };
  for (const Case& c : cases) {
    test::ResetGame();
    test::BuildFromRows(Map, kCrossing);
    Player.viewAngle = c.view;
    for (uint8_t k : c.keys) test::HeldKeys[k] = true;
    Ticks(1);
    EXPECT_TRUE(Player.moving) << c.view;
    EXPECT_EQ(Player.heading, c.heading) << c.view;
  }
  // View 90, Up: the hero walks left in the maze.
  test::ResetGame();
  test::BuildFromRows(Map, kCrossing);
  Player.viewAngle = 90;
  test::HeldKeys[K_UP] = true;
  Ticks(100);
  EXPECT_NEAR(Player.x, 3 - 0.4f, 1e-4);
  EXPECT_NEAR(Player.y, 3, 1e-6);
}

TEST_F(PlayerTest, AKeyTowardsAWallChangesNothing) {
  test::BuildFromRows(Map, {"#####", "#   #", "##P##", "#####"});
  test::HeldKeys[K_S] = true;  // below is a wall
  Ticks(10);
  EXPECT_FALSE(Player.moving);
  EXPECT_EQ(Player.heading, 0);
  EXPECT_FLOAT_EQ(Player.y, 2);
  // Walking up, a key towards a wall at the next centre leaves him walking on.
  test::HeldKeys[K_S] = false;
  test::HeldKeys[K_W] = true;
  Ticks(1);
  test::HeldKeys[K_W] = false;
  test::HeldKeys[K_A] = true;  // at (2, 1) the left is open, so he turns there
  test::HeldKeys[K_D] = false;
  Ticks(250);
  EXPECT_EQ(Player.heading, 0);
  EXPECT_TRUE(Player.moving);
}

TEST_F(PlayerTest, HeStopsAtAWallAndKeepsWalkingWithoutKeys) {
  test::BuildFromRows(Map, {"#######", "#P    #", "#######"});
  test::HeldKeys[K_D] = true;
  Ticks(1);
  test::HeldKeys[K_D] = false;
  Ticks(3 * 250);
  EXPECT_TRUE(Player.moving);
  Ticks(2 * 250 + 20);
  EXPECT_FALSE(Player.moving);
  EXPECT_NEAR(Player.x, 5, 0.008);
  Ticks(100);
  EXPECT_NEAR(Player.x, 5, 0.008);
}

TEST_F(PlayerTest, WalkingOutOfAnEdgeComesInAtTheOtherSide) {
  test::BuildFromRows(Map, {"#######", "  P    ", "#######"});
  test::HeldKeys[K_A] = true;
  Ticks(1);
  test::HeldKeys[K_A] = false;
  for (int i = 0; i < 300 && Player.x < 3; ++i) Ticks(1);
  // Wrapped to column width - 2 and walked one step on in the same tick.
  EXPECT_NEAR(Player.x, 7 - 2 - 0.004f, 1e-4);
  EXPECT_NEAR(Player.y, 1, 1e-6);
  EXPECT_TRUE(Player.moving);
  EXPECT_EQ(Player.heading, 0);
  // Out of the right edge he comes in at column 2.
  test::ResetGame();
  test::BuildFromRows(Map, {"#######", "    P  ", "#######"});
  test::HeldKeys[K_D] = true;
  Ticks(1);
  test::HeldKeys[K_D] = false;
  for (int i = 0; i < 300 && Player.x > 3; ++i) Ticks(1);
  EXPECT_NEAR(Player.x, 2.004f, 1e-4);
  EXPECT_TRUE(Player.moving);
}

// Two fixed portals placed by hand; the hero stands in the wall cell of the first, walking.
void PlacePortals(int32_t fromDirection, int32_t toDirection) {
  test::BuildFromRows(Map, {"         ", "         ", "         ", "    P    ", "         ",
                            "         ", "         "});
  Portals[3].open = Portals[4].open = true;
  Portals[3].x = 2;
  Portals[3].y = 3;
  Portals[3].direction = fromDirection;
  Portals[4].x = 6;
  Portals[4].y = 3;
  Portals[4].direction = toDirection;
  Player.x = 2;
  Player.y = 3;
  Player.moving = true;
  Player.heading = fromDirection;
}

TEST_F(PlayerTest, PortalTravelTurnsTheViewAsMuchAsTheHeading) {
  struct Case {
    int32_t from, to, view, heading, viewAfter;
  };
  const Case cases[] = {
      {90, 90, 0, 270, 180},     // parallel: the view turns half round
      {90, 0, 0, 180, 270},      // -90, brought into range
      {180, 90, 0, 270, 270},    // the training maze's green pair
      {0, 180, 0, 360, 360},     // opposite walls: no turn, and 360 stays 360
      {90, 270, 270, 450, 270},  // 270 + 180 + 180, brought into range
  };
  for (const Case& c : cases) {
    test::ResetGame();
    PlacePortals(c.from, c.to);
    Player.viewAngle = c.view;
    Ticks(1);
    EXPECT_EQ(Player.heading, c.heading) << c.from << "->" << c.to;
    EXPECT_EQ(Player.viewAngle, c.viewAfter) << c.from << "->" << c.to;
    // Out of the partner's cell by 0.016, then one step of 0.004.
    EXPECT_NEAR(Player.x, 6 - std::cos(c.heading * M_PI / 180) * 0.02, 1e-5);
    EXPECT_NEAR(Player.y, 3 - std::sin(c.heading * M_PI / 180) * 0.02, 1e-5);
    // On screen he keeps going the way he went in.
    EXPECT_EQ((c.heading + c.viewAfter - c.from - c.view) % 360, 0);
  }
}

TEST_F(PlayerTest, APortalWithoutAnOpenPartnerIsNoWayOut) {
  PlacePortals(90, 90);
  Portals[4].open = false;
  Ticks(1);
  EXPECT_EQ(Player.heading, 90);
  EXPECT_EQ(Player.viewAngle, 0);
}

TEST_F(PlayerTest, TenPelletsRaisePowerToTheCap) {
  test::BuildFromRows(Map, {"##############", "#P...........#", "##############"});
  ASSERT_EQ(Map.pelletsTotal, 11);
  test::HeldKeys[K_D] = true;
  Ticks(1);
  for (int pellet = 1; pellet <= 11; ++pellet) {
    Ticks(250);
    EXPECT_EQ(Player.score, pellet * 10);
    EXPECT_EQ(Map.pelletsLeft, 11 - pellet);
    const float expected = pellet <= 10 ? 0.01f * pellet : 0.1f;
    EXPECT_NEAR(Player.power, expected, 1e-5) << pellet;
    EXPECT_EQ(Map.cells[1 + pellet][1].kind, ckFloor);
  }
}

TEST_F(PlayerTest, EnergizersScareTheGhostsAndTutorialCellsSpeak) {
  test::BuildFromRows(Map, {"########", "#PET.  #", "#G   G #", "########"});
  Ghosts[2].active = false;
  test::HeldKeys[K_D] = true;
  Ticks(1 + 250);
  EXPECT_EQ(Player.score, 100);
  EXPECT_NEAR(Player.power, 0.08, 1e-6);
  EXPECT_EQ(Ghosts[1].state, gstScared);
  // Scared for 8000 ticks from the bite; the ghost's own ticks since then have counted it down.
  EXPECT_LE(Ghosts[1].scaredTime, 8000);
  EXPECT_GT(Ghosts[1].scaredTime, 8000 - 10);
  EXPECT_EQ(Ghosts[2].state, gstNormal);
  Ticks(250);
  EXPECT_EQ(TutorialStep, 1);
  EXPECT_EQ(Map.cells[3][1].kind, ckFloor);
  Ticks(250);
  EXPECT_NEAR(Player.power, 0.09, 1e-6);
}

TEST_F(PlayerTest, AHeroStoppedNextToTheEdgeSetsOffWithoutGoingThroughTheTunnel) {
  // Walking sums up small steps: he may have stopped a hair left of the centre of column 1.
  test::BuildFromRows(Map, {"######", "#P   #", "#    #", "######", "######"});
  Player.x = 0.999997f;
  test::HeldKeys[K_S] = true;
  Ticks(2);
  EXPECT_NEAR(Player.x, 0.999997f, 1e-6);
  EXPECT_NEAR(Player.y, 1.008f, 1e-5);
}

TEST_F(PlayerTest, TheLastPelletOfTrainingLeadsBackToTheMenu) {
  test::ScratchFolder folder;
  folder.WriteMap("menu", {"#####", "# P #", "#####"});
  folder.WriteMap("demo", {"#####", "#P. #", "#####"});
  LoadMap(Map, "Data/Maps/demo.bmp");
  Level = 0;
  Player.score = 50;
  test::HeldKeys[K_D] = true;
  Ticks(1);
  test::HeldKeys[K_D] = false;
  Ticks(250);
  EXPECT_EQ(CurrentState, gsMenu);
  EXPECT_EQ(Level, 1);
  EXPECT_EQ(Map.fileName, "Data/Maps/menu.bmp");
  EXPECT_EQ(Player.score, 60);
  EXPECT_FLOAT_EQ(Player.x, 2);  // placed at the menu's start
}

TEST_F(PlayerTest, TheLastPelletOfALevelLoadsTheNextWithAnIntermission) {
  test::ScratchFolder folder;
  folder.WriteMap("3", {"#####", "#P.##", "#####"});
  folder.WriteMap("4", {"######", "#P...#", "######"});
  Level = 3;
  LoadMap(Map, "Data/Maps/3.bmp");
  test::HeldKeys[K_D] = true;
  Ticks(1 + 250);
  EXPECT_EQ(CurrentState, gsIntermission);
  EXPECT_EQ(Level, 4);
  EXPECT_EQ(Map.fileName, "Data/Maps/4.bmp");
  EXPECT_EQ(Map.pelletsLeft, 3);
  EXPECT_LT(IntermissionTimer, 5);  // started a few ticks ago, when the pellet went
  EXPECT_FALSE(CampaignWon);
  Ticks(2000);
  EXPECT_EQ(CurrentState, gsPlay);
}

TEST_F(PlayerTest, TheLastPelletOfTheLastLevelWinsTheCampaignAndLeadsToAFreshMenu) {
  // No maze follows the third: it is the last.
  test::ScratchFolder folder;
  folder.WriteMap("menu", {"#####", "# P #", "#####"});
  folder.WriteMap("3", {"#####", "#P.##", "#####"});
  Level = 3;
  LoadMap(Map, "Data/Maps/3.bmp");
  Player.score = 1200;
  Player.lives = 2;
  test::HeldKeys[K_D] = true;
  Ticks(1 + 250);
  test::HeldKeys[K_D] = false;
  // The chase picture with the final score, longer than between mazes, in the finished maze.
  EXPECT_EQ(CurrentState, gsIntermission);
  EXPECT_TRUE(CampaignWon);
  EXPECT_EQ(IntermissionDuration(), 4400);
  EXPECT_EQ(Map.fileName, "Data/Maps/3.bmp");
  EXPECT_EQ(Player.score, 1210);
  EXPECT_EQ(Player.lives, 2);
  const int32_t shown = IntermissionTimer;
  Ticks(4400 - shown - 1);
  EXPECT_EQ(CurrentState, gsIntermission);
  // Then a fresh game in the menu, as after the last life.
  Ticks(1);
  EXPECT_EQ(CurrentState, gsMenu);
  EXPECT_FALSE(CampaignWon);
  EXPECT_EQ(Level, 1);
  EXPECT_EQ(Map.fileName, "Data/Maps/menu.bmp");
  EXPECT_EQ(Player.score, 0);
  EXPECT_EQ(Player.lives, 5);
  EXPECT_EQ(IntermissionDuration(), 2000);
}

TEST_F(PlayerTest, TheMenuPortalsChooseTrainingOrADifficulty) {
  test::ScratchFolder folder;
  folder.WriteMap("demo", {"#####", "#P. #", "#####"});
  folder.WriteMap("1", {"######", "#P..##", "######"});
  struct Case {
    float x, y;
    int32_t startDifficulty, level, difficulty;
    const char* map;
  };
  const Case cases[] = {
      {1, 2, 0, 0, 1, "Data/Maps/demo.bmp"},  // training first: the easiest
      {1, 2, 3, 0, 3, "Data/Maps/demo.bmp"},  // training keeps a chosen one
      {20, 2, 0, 1, 1, "Data/Maps/1.bmp"},   {20, 4, 0, 1, 2, "Data/Maps/1.bmp"},
      {20, 6, 0, 1, 3, "Data/Maps/1.bmp"},   {20, 3, 0, 1, 2, "Data/Maps/1.bmp"},
      {20, 5, 0, 1, 2, "Data/Maps/1.bmp"},   {20, 9, 0, 1, 3, "Data/Maps/1.bmp"},
      {20, 1, 0, 1, 1, "Data/Maps/1.bmp"},  // round(0.5) = 0, raised to 1
  };
  for (const Case& c : cases) {
    test::ResetGame();
    test::BuildFromRows(Map, std::vector<std::string>(12, std::string(24, ' ')));
    CurrentState = gsMenu;
    Portals[3].open = Portals[4].open = true;
    Portals[3].x = c.x;
    Portals[3].y = c.y;
    Portals[4].x = 10;
    Portals[4].y = 10;
    Player.x = c.x;
    Player.y = c.y;
    Player.moving = true;
    Player.difficulty = c.startDifficulty;
    Player.lives = 4;
    Ticks(1);
    EXPECT_EQ(CurrentState, gsIntermission) << c.x << "," << c.y;
    EXPECT_EQ(Level, c.level) << c.x << "," << c.y;
    EXPECT_EQ(Player.difficulty, c.difficulty) << c.x << "," << c.y;
    EXPECT_EQ(Map.fileName, c.map);
    EXPECT_EQ(Player.lives, 4);
  }
}

TEST_F(PlayerTest, TheHeroAnimatesOnlyWhileWalking) {
  test::BuildFromRows(Map, {"##########", "#P       #", "##########"});
  Ticks(128);
  EXPECT_EQ(Player.frame, 0);
  test::HeldKeys[K_D] = true;
  Ticks(64 * 5);
  EXPECT_EQ(Player.frame, 1);  // 1, 2, 3, 4, then back to 1
}

}  // namespace
}  // namespace gg
