// The ghosts: leaving home one after another, hunting along found paths, the step cost they
// give the path finder, fright, being eaten and going home, catching the hero, and portals.
#include <gtest/gtest.h>

#include <cmath>
#include <tuple>
#include <vector>

#include "support.h"
#include "u_const.h"

namespace gg {
namespace {

class GhostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::ResetGame();
    Player.difficulty = 2;  // speed factor 0.7
  }
  void Ticks(int n) { GameUpdate(double(n)); }
};

TEST_F(GhostTest, FourGhostsLeaveHomeTwoSecondsApart) {
  // The hero far away round a long loop, so nobody is caught while the others wait.
  const std::string wall(46, '#');
  test::BuildFromRows(Map, {wall, "#P" + std::string(43, ' ') + "#", std::string(44, '#') + " #",
                            "#GGGG" + std::string(40, ' ') + "#", wall, wall});
  ASSERT_EQ(Map.ghostCount, 4);
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(Ghosts[i].releaseDelay, (i - 1) * 2000);
  // A ghost stands still in its home until its delay has run out, and moves right after.
  for (int i = 2; i <= 4; ++i) {
    const int release = (i - 1) * 2000;
    Ticks(release - TickCount - 1);
    EXPECT_EQ(Ghosts[i].x, float(i)) << i;
    EXPECT_EQ(Ghosts[i].y, 3.0f) << i;
    Ticks(200);
    EXPECT_NE(std::make_pair(Ghosts[i].x, Ghosts[i].y), std::make_pair(float(i), 3.0f)) << i;
  }
}

TEST_F(GhostTest, AHunterWalksTheShortestWayToTheHero) {
  // Hero at the far end of a corridor; the ghost needs 8 cells at 0.0028 a tick.
  test::BuildFromRows(Map, {
                               "###########",  //
                               "#G       P#",  //
                               "###########",  //
                               "###########",
                           });
  Ticks(1000);
  EXPECT_NEAR(Ghosts[1].y, 1, 0.01);
  EXPECT_NEAR(Ghosts[1].x, 1 + 1000 * 0.004f * 0.7f, 0.1);
  EXPECT_EQ(Player.lives, 5);
  Ticks(2000);  // within half a cell of the hero: caught
  EXPECT_EQ(Player.lives, 4);
  EXPECT_EQ(CurrentState, gsIntermission);
  EXPECT_EQ(Ghosts[1].x, 1);  // everyone back at the start
  EXPECT_EQ(Player.x, 9);
}

TEST_F(GhostTest, ACutOffHunterSearchesOnlyEvery200Ticks) {
  test::BuildFromRows(Map, {
                               "#########",  //
                               "#G# ### #",  //
                               "### #P  #",  //
                               "#########",  //
                               "#########",
                           });
  Ticks(1);
  EXPECT_EQ(Ghosts[1].path.count, 0);
  EXPECT_EQ(Ghosts[1].pathDelay, 200);
  Ticks(150);
  EXPECT_EQ(Ghosts[1].pathDelay, 50);
  Ticks(50);
  EXPECT_EQ(Ghosts[1].pathDelay, 0);
  Ticks(1);  // searched again, found nothing again
  EXPECT_EQ(Ghosts[1].pathDelay, 200);
}

TEST_F(GhostTest, StepCosts) {
  test::BuildFromRows(Map, {
                               "#########",  //
                               "#G   D  #",  //
                               "#  G    #",  //
                               "#   P   #",  //
                               "#########",  //
                               "#########",
                           });
  Ghosts[2].targetX = 4, Ghosts[2].targetY = 1;  // ghost 2 heads for (4, 1)
  struct Case {
    int32_t routed, column, row, direction, state, cost;
  };
  const Case cases[] = {
      {1, 2, 1, 2, gstNormal, 1},   // a floor cell to the right
      {1, 2, 2, 3, gstNormal, -1},  // diagonals are not walked
      {1, 1, 0, 0, gstNormal, -1},  // into a wall
      {1, 5, 1, 2, gstNormal, 1},   // through a door
      {1, 4, 1, 2, gstNormal, 10},  // where another ghost is heading
      {1, 4, 1, 2, gstScared, 1},   // a fleeing ghost does not mind
      {1, 4, 1, 2, gstEaten, 1},    //
      {2, 4, 1, 0, gstNormal, 1},   // its own target costs the usual
      {2, 1, 1, 6, gstNormal, 10},  // ghost 1's home: its target since loading
  };
  for (const Case& c : cases) {
    RoutedGhost = c.routed;
    Ghosts[c.routed].state = c.state;
    EXPECT_EQ(GhostStepCost(c.column, c.row, c.direction), c.cost)
        << c.routed << " " << c.column << "," << c.row << " d" << c.direction;
    Ghosts[c.routed].state = gstNormal;
    Ghosts[2].targetX = 4, Ghosts[2].targetY = 1;
  }
}

TEST_F(GhostTest, APortalWallIsEnteredOnlyHeadingIntoThePortal) {
  // Portal 3 sits in a wall one cell thick; the wave knows nothing of the link and finds the way
  // through that cell and round the corner, but the ghost, reaching the portal, comes out of
  // portal 4 right next to the hero.
  test::BuildFromRows(Map, {
                               "#########",  //
                               "#G  #   #",  //
                               "####### #",  //
                               "#  P    #",  //
                               "#########",  //
                               "#########",
                           });
  Portals[3].open = Portals[4].open = true;
  Portals[5].open = Portals[6].open = false;
  Portals[3].x = 4, Portals[3].y = 1, Portals[3].direction = 180;  // entered going right
  Portals[4].x = 0, Portals[4].y = 3, Portals[4].direction = 0;    // left going right
  RoutedGhost = 1;
  EXPECT_EQ(GhostStepCost(4, 1, 2), 1);   // stepping right into it
  EXPECT_EQ(GhostStepCost(4, 1, 6), -1);  // stepping left into it from behind
  EXPECT_EQ(GhostStepCost(4, 1, 0), -1);  // up into it
  Ticks(1);
  EXPECT_EQ(Ghosts[1].path.count, 13);
  int ticks = 1;
  while (Ghosts[1].y < 2 && ticks < 3000) {
    Ticks(1);
    ++ticks;
  }
  // Three cells at 0.0028 a tick, give or take the turns.
  EXPECT_GT(ticks, 1000);
  EXPECT_LT(ticks, 1400);
  EXPECT_NEAR(Ghosts[1].y, 3, 1e-4);
  EXPECT_LT(Ghosts[1].x, 0.1f);
  EXPECT_EQ(Ghosts[1].heading, 0);
  EXPECT_EQ(Ghosts[1].targetX, 1);
  Ticks(1500);
  EXPECT_EQ(Player.lives, 4);
}

TEST_F(GhostTest, ScaredEatenHomeAndHuntingAgain) {
  test::BuildFromRows(Map, {
                               "###########",  //
                               "#G        #",  //
                               "#         #",  //
                               "#        P#",  //
                               "###########",  //
                               "###########",
                           });
  TGhost& g = Ghosts[1];
  ScareGhost(g, kScaredTicks);
  Ticks(1);
  EXPECT_EQ(g.state, gstScared);
  // At home already: it waits there while scared, and hunts again when the fright is over.
  Ticks(7000);
  EXPECT_EQ(g.state, gstScared);
  EXPECT_NEAR(g.x, 1, 0.01);
  Ticks(1100);
  EXPECT_EQ(g.state, gstNormal);

  // Scared and touched by the hero: 500 points, only the eyes are left, and they run home at
  // twice the hunting step.
  ScareGhost(g, kScaredTicks);
  g.x = g.targetX = 7, g.y = g.targetY = 3;
  Player.x = 7.3f, Player.y = 3;
  const int32_t score = Player.score;
  Ticks(1);
  EXPECT_EQ(Player.score, score + 500);
  EXPECT_EQ(g.state, gstEaten);
  EXPECT_EQ(Player.lives, 5);
  const float x0 = g.x, y0 = g.y;
  Ticks(64 * 3);
  const float walked = std::hypot(g.x - x0, g.y - y0);
  EXPECT_GT(walked, 0.008f * 0.7f * (64 * 3 - 80));
  Ticks(6000);
  EXPECT_NEAR(g.x, 1, 0.05);
  EXPECT_NEAR(g.y, 1, 0.05);
  EXPECT_EQ(g.state, gstNormal);
  // An energizer while the eyes go home scares it again.
  g.state = gstEaten;
  ScareGhost(g, kScaredTicks);
  EXPECT_EQ(g.state, gstScared);
}

TEST_F(GhostTest, SpeedsByDifficulty) {
  struct Case {
    int32_t difficulty;
    float speed;
  };
  // Training before any choice (0) and anything out of range use the nearest table entry.
  const Case cases[] = {{0, 0.5f}, {1, 0.5f}, {2, 0.7f}, {3, 0.8f}, {7, 0.8f}, {-2, 0.5f}};
  for (const Case& c : cases) {
    Player.difficulty = c.difficulty;
    EXPECT_FLOAT_EQ(GhostSpeed(), c.speed) << c.difficulty;
  }
}

}  // namespace
}  // namespace gg

namespace gg {
namespace {

struct DrawCall {
  uint16_t frame;
  uint32_t fx, tint;
  float angle;
};
std::vector<DrawCall> Draws;
int Circles = 0;
uint32_t Tint = 0xFFFFFF;

void FakeSprite(zglPTexture, float, float, float, float, float angle, uint16_t frame, uint8_t,
                uint32_t fx) {
  Draws.push_back({frame, fx, Tint, angle});
}
void FakeCircle(float, float, float, uint32_t, uint8_t, uint16_t, uint32_t) {
  ++Circles;
}
void FakeColor(uint32_t c) {
  Tint = c;
}

class GhostDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::ResetGame();
    saved_ = {asprite2d_Draw, pr2d_Circle, fx2d_SetColor};
    asprite2d_Draw = FakeSprite;
    pr2d_Circle = FakeCircle;
    fx2d_SetColor = FakeColor;
    Draws.clear();
    Circles = 0;
  }
  void TearDown() override {
    asprite2d_Draw = std::get<0>(saved_);
    pr2d_Circle = std::get<1>(saved_);
    fx2d_SetColor = std::get<2>(saved_);
  }
  std::tuple<decltype(asprite2d_Draw), decltype(pr2d_Circle), decltype(fx2d_SetColor)> saved_;
};

TEST_F(GhostDrawTest, BodyTintEyesAndTheGreyFlicker) {
  struct Case {
    int32_t state, scaredTime, tick, heading, view;
    uint32_t tint;
    uint16_t eyes;
    int circles;
  };
  const Case cases[] = {
      {gstNormal, 0, 5, 0, 0, 0xFFAB57, 5, 0},     // ghost 2's colour; looking right
      {gstNormal, 0, 5, 90, 0, 0xFFAB57, 6, 0},    // down
      {gstNormal, 0, 5, 0, 270, 0xFFAB57, 8, 0},   // right in the maze is up on the turned screen
      {gstNormal, 0, 5, 180, 90, 0xFFAB57, 8, 0},  // 180 + 90 + 45 = 315: up
      {gstEaten, 0, 5, 0, 0, 0xFFFFFF, 5, 0},
      {gstScared, 1000, 8, 0, 0, 0xFFFFFF, 5, 1},  // last sixth of the fright, tick divisible by 4
      {gstScared, 1000, 9, 0, 0, 0xFFFFFF, 5, 0},  // other ticks: no disc
      {gstScared, 2000, 8, 0, 0, 0xFFFFFF, 5, 0},  // earlier in the fright: no disc
  };
  for (const Case& c : cases) {
    Draws.clear();
    Circles = 0;
    TGhost g;
    InitGhost(g, 2, 3, 3);
    g.state = c.state;
    g.scaredTime = c.scaredTime;
    g.heading = c.heading;
    g.frame = 3;
    TickCount = c.tick;
    Player.viewAngle = c.view;
    DrawGhost(g);
    ASSERT_EQ(Draws.size(), 2u);
    EXPECT_EQ(Draws[0].frame, 3);
    EXPECT_EQ(Draws[0].fx, 0x300000u);  // blended and tinted
    EXPECT_EQ(Draws[0].tint, c.tint) << c.state;
    EXPECT_EQ(Draws[0].angle, float(-c.view));  // upright on the turned screen
    EXPECT_EQ(Draws[1].frame, c.eyes) << c.heading << " " << c.view;
    EXPECT_EQ(Draws[1].fx, 0x100000u);
    EXPECT_EQ(Draws[1].tint, 0xFFFFFFu);
    EXPECT_EQ(Circles, c.circles) << c.scaredTime << " " << c.tick;
  }
}

TEST(GhostSpreadTest, ASecondHunterTakesTheOtherWayRoundWhenItIsNoDearer) {
  // A ring: the hero at the bottom, ghost 2 at the top. Both ways round are six steps; on a tie
  // the right one wins (direction 2 is tried before 6), unless ghost 1 is heading for a cell of it.
  test::ResetGame();
  test::BuildFromRows(Map, {
                               "#######",  //
                               "#  G  #",  //
                               "# ### #",  //
                               "#  P  #",  //
                               "#######",  //
                               "#######",
                           });
  Ghosts[2] = Ghosts[1];  // the ghost at the top is the second one
  Ghosts[2].number = 2;
  Ghosts[1].x = 1, Ghosts[1].y = 1;
  Ghosts[1].targetX = 3, Ghosts[1].targetY = 1;  // on neither way
  Ghosts[1].active = true;
  RoutedGhost = 2;
  TPathGroup group;
  FindPath(group, 3, 1, 3, 3, GhostStepCost);
  ASSERT_EQ(group.count, 7);
  EXPECT_EQ(group.path[1], (TPathPoint{4, 1}));
  // Ghost 1 heads for the right-hand way: the second hunter goes round the left.
  Ghosts[1].targetX = 5, Ghosts[1].targetY = 2;
  FindPath(group, 3, 1, 3, 3, GhostStepCost);
  ASSERT_EQ(group.count, 7);
  EXPECT_EQ(group.path[1], (TPathPoint{2, 1}));
  // A fleeing ghost does not mind.
  Ghosts[2].state = gstScared;
  FindPath(group, 3, 1, 3, 3, GhostStepCost);
  EXPECT_EQ(group.path[1], (TPathPoint{4, 1}));
}

}  // namespace
}  // namespace gg
