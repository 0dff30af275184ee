// The portal gun: shots flying, opening portals on the walls that take them, passing open pairs,
// the gun's cooldown, and which portal views are drawn and how brightly partners glow.
#include <gtest/gtest.h>

#include <cmath>

#include "support.h"
#include "u_messages.h"
#include "u_portals.h"

namespace gg {
namespace {

class PortalTest : public ::testing::Test {
 protected:
  void SetUp() override { test::ResetGame(); }
  void Ticks(int n) { GameUpdate(double(n)); }
  // Points the mouse at a spot on screen `cells` cells from the hero (at the centre) towards
  // screen heading `screenHeading` (hero sense: 0 left, 90 up, 180 right, 270 down).
  static void Aim(int32_t screenHeading) {
    test::MouseX = 320 - int(std::lround(std::cos(screenHeading * M_PI / 180) * 100));
    test::MouseY = 240 - int(std::lround(std::sin(screenHeading * M_PI / 180) * 100));
  }
  // Fires one shot of `portal` and lets it fly until it has ended.
  void FireAndWait(int32_t portal, int32_t screenHeading) {
    Aim(screenHeading);
    test::HeldButtons[portal == 1 ? 0 : 2] = true;
    Ticks(1);
    test::HeldButtons.fill(false);
    for (int i = 0; i < 2000 && ShotCount > 0; ++i) Ticks(1);
    ASSERT_EQ(ShotCount, 0);
  }
};

// A room with straight walls on the left and right (the outer column and row stay wall, as in the
// game's mazes, so the hero never reaches the edge rule).
const std::vector<std::string> kRoom = {
    "#########",  //
    "##     ##",  //
    "##P    ##",  //
    "##     ##",  //
    "#########",  //
    "#########",
};

TEST_F(PortalTest, ShotsOpenPortalsFacingTheSideTheyCameFromAndTheHeroWalksThrough) {
  test::BuildFromRows(Map, kRoom);
  ASSERT_EQ(CellWallMask(Map, 7, 2), 9);   // vertical piece
  ASSERT_EQ(CellWallMask(Map, 1, 2), 11);  // vertical piece with a wall behind it
  FireAndWait(1, 180);                     // right on screen
  EXPECT_TRUE(Portals[1].open);
  EXPECT_EQ(Portals[1].x, 7);
  EXPECT_EQ(Portals[1].y, 2);
  EXPECT_EQ(Portals[1].direction, 180);  // a mover heading right enters it
  EXPECT_FALSE(Portals[2].open);
  FireAndWait(2, 0);  // left
  EXPECT_TRUE(Portals[2].open);
  EXPECT_EQ(Portals[2].x, 1);
  EXPECT_EQ(Portals[2].direction, 0);

  // Right into the orange portal, out of the blue one on the left, still walking right.
  test::HeldKeys[K_D] = true;
  Ticks(1);
  test::HeldKeys[K_D] = false;
  Ticks(5 * 250 + 10);
  EXPECT_EQ(Player.heading, 180);
  EXPECT_EQ(Player.viewAngle, 0);  // opposite faces: no turn
  EXPECT_GT(Player.x, 1.0f);
  EXPECT_LT(Player.x, 1.2f);
  EXPECT_NEAR(Player.y, 2, 1e-5);
}

// A line that names a mouse button and a colour must name the button that fires that colour.
TEST_F(PortalTest, TheTrainingNamesTheButtonThatFiresEachColour) {
  const struct {
    const char* word;
    int button;
  } kButtons[] = {{"Левая кнопка", 0}, {"Правая кнопка", 2}};
  const struct {
    const char* word;
    int32_t colour;
  } kColourWords[] = {{"Синим", 0x006AFF}, {"Оранжевым", 0xFF9400}};
  int named = 0;
  for (int n = 1; n <= kVoiceLineCount; ++n) {
    const std::string& text = VoiceLines[n].text;
    for (const auto& b : kButtons) {
      if (text.find(ToCp1251(b.word)) == std::string::npos) continue;
      SCOPED_TRACE("line " + std::to_string(n));
      int32_t colour = -1;
      for (const auto& c : kColourWords)
        if (text.find(ToCp1251(c.word)) != std::string::npos) colour = c.colour;
      ASSERT_NE(colour, -1) << "the line names a button but no colour";
      test::ResetGame();
      test::BuildFromRows(Map, kRoom);
      Aim(180);
      test::HeldButtons[b.button] = true;
      Ticks(1);
      test::HeldButtons.fill(false);
      ASSERT_EQ(ShotCount, 1);
      EXPECT_EQ(Portals[Shots[0].portal].colour, colour);
      ++named;
    }
  }
  EXPECT_EQ(named, 2);  // the blue and the orange shot of the room
}

TEST_F(PortalTest, FiringAgainMovesThePortal) {
  test::BuildFromRows(Map, kRoom);
  FireAndWait(1, 180);
  ASSERT_EQ(Portals[1].x, 7);
  Ticks(kGunCooldown);
  FireAndWait(1, 0);
  EXPECT_EQ(Portals[1].x, 1);
  EXPECT_EQ(Portals[1].direction, 0);
  EXPECT_FALSE(Portals[2].open);
}

TEST_F(PortalTest, WallsThatTakeNoPortal) {
  struct Case {
    const char* what;
    std::vector<std::string> rows;
    int32_t screenHeading;
    uint8_t mask;  // of the cell the shot ends in
    int32_t endX;  // the cell where it ends
    bool opens;
  };
  const Case cases[] = {
      {"corner (up and right)",
       {"###########", "###########", "##P    ####", "####### ###", "###########", "###########"},
       180,
       5,
       7,
       false},
      {"steel wall",
       {"#########", "#XXXXXXX#", "#XP    X#", "#XXXXXXX#", "#########", "#########"},
       180,
       9,
       7,
       false},
      {"door: the shot flies through it and opens behind it",
       {"##########", "##########", "##P  D  ##", "##########", "##########", "##########"},
       180,
       9,
       8,
       true},
  };
  for (const Case& c : cases) {
    test::ResetGame();
    test::BuildFromRows(Map, c.rows);
    ASSERT_EQ(CellWallMask(Map, c.endX, 2), c.mask) << c.what;
    FireAndWait(1, c.screenHeading);
    EXPECT_EQ(Portals[1].open, c.opens) << c.what;
    if (c.opens) {
      EXPECT_EQ(Portals[1].x, c.endX) << c.what;
    }
  }
}

TEST_F(PortalTest, ALoneWallCellIsFlownThrough) {
  test::BuildFromRows(Map, {
                               "###########",  //
                               "##       ##",  //
                               "##P  #   ##",  //
                               "##       ##",  //
                               "###########",  //
                               "###########",
                           });
  ASSERT_EQ(CellWallMask(Map, 5, 2), 16);
  FireAndWait(1, 180);
  ASSERT_TRUE(Portals[1].open);
  EXPECT_EQ(Portals[1].x, 9);
}

TEST_F(PortalTest, AShotThroughAPairKeepsOrTurnsItsHeading) {
  // Portal 3 in the ceiling (direction 90: entered going up), portal 4 in the floor below the
  // room (270: entered going down, left going up). A shot going up through 3 comes out of 4 still
  // going up and opens portal 1 in the ceiling above 4.
  test::BuildFromRows(Map, {
                               "#########",  //
                               "#########",  //
                               "##     ##",  //
                               "##     ##",  //
                               "##P    ##",  //
                               "#########",  //
                               "#########",  //
                               "#########",
                           });
  Portals[3].open = Portals[4].open = true;
  Portals[3].x = 2, Portals[3].y = 1, Portals[3].direction = 90;
  Portals[4].x = 6, Portals[4].y = 5, Portals[4].direction = 270;
  Portals[5].open = Portals[6].open = false;
  FireAndWait(1, 90);
  ASSERT_TRUE(Portals[1].open);
  EXPECT_EQ(Portals[1].x, 6);
  EXPECT_EQ(Portals[1].y, 1);
  EXPECT_EQ(Portals[1].direction, 90);  // the shot hit the ceiling from below

  // With the partner closed nothing passes: the same shot ends on portal 3's wall and the gun's
  // portal opens there instead.
  Portals[4].open = false;
  Ticks(kGunCooldown);
  FireAndWait(1, 90);
  EXPECT_EQ(Portals[1].x, 2);
  EXPECT_EQ(Portals[1].y, 1);
}

TEST_F(PortalTest, ShotHeadingsThroughPairs) {
  // Heading in, p's and q's directions, heading out.
  struct Case {
    int32_t heading, p, q, out;
  };
  const Case cases[] = {
      {90, 90, 270, 90},    // floor to ceiling: the same way on
      {90, 90, 90, 270},    // parallel faces: turned back
      {180, 180, 90, 270},  // a quarter turn: 180 + 180 - 90
      {0, 0, 180, 0},       // opposite faces
  };
  for (const Case& c : cases) {
    test::ResetGame();
    test::BuildFromRows(Map, kRoom);
    Portals[5].open = Portals[6].open = false;
    Portals[3].open = Portals[4].open = true;
    Portals[3].x = 4, Portals[3].y = 2, Portals[3].direction = c.p;
    Portals[4].x = 5, Portals[4].y = 3, Portals[4].direction = c.q;
    // The shot stands in portal 3's cell, in its middle band (the cell's mask is 16 here, so a
    // wall arm is forced by making the cell a wall with walls above and below).
    Map.cells[4][1].kind = Map.cells[4][2].kind = Map.cells[4][3].kind = ckWall;
    for (int x = 0; x < Map.width; ++x)
      for (int y = 0; y < Map.height; ++y) Map.cells[x][y].mask = CellWallMask(Map, x, y);
    ASSERT_TRUE(AddShot(4.0f + m_Cos(c.heading) * kShotSpeed, 2.0f + m_Sin(c.heading) * kShotSpeed,
                        c.heading, 1));
    UpdateShots();
    ASSERT_EQ(ShotCount, 1);
    EXPECT_EQ(Shots[0].heading, c.out) << c.p << " " << c.q;
    EXPECT_NEAR(Shots[0].x, 5 + m_Cos(c.q) * kShotExitOffset, 1e-5);
    EXPECT_NEAR(Shots[0].y, 3 + m_Sin(c.q) * kShotExitOffset, 1e-5);
  }
}

TEST_F(PortalTest, HoldingTheButtonFiresEvery800Ticks) {
  test::BuildFromRows(Map, kRoom);
  Aim(180);
  test::HeldButtons[0] = true;
  std::vector<int> fired;
  for (int t = 1; t <= 2500; ++t) {
    const int before = ShotCount;
    Ticks(1);
    if (ShotCount > before) fired.push_back(TickCount);
  }
  EXPECT_EQ(fired, (std::vector<int>{1, 801, 1601, 2401}));
}

TEST_F(PortalTest, BothGunsInOneTickAndAFullSky) {
  test::BuildFromRows(Map, kRoom);
  Aim(90);
  test::HeldButtons[0] = test::HeldButtons[2] = true;
  Ticks(1);
  EXPECT_EQ(ShotCount, 2);
  EXPECT_EQ(Portals[1].cooldown, kGunCooldown - 1);
  EXPECT_EQ(Portals[2].cooldown, kGunCooldown - 1);
  while (ShotCount < kMaxShots) ASSERT_TRUE(AddShot(4, 2, 0, 1));
  EXPECT_FALSE(AddShot(4, 2, 0, 1));
  Portals[1].cooldown = 0;
  test::HeldButtons[2] = false;
  Ticks(1);  // the gun finds no room: no shot, no cooldown
  EXPECT_EQ(Portals[1].cooldown, 0);
}

TEST_F(PortalTest, AShotLeavingTheMazeThroughAGapIsDropped) {
  test::BuildFromRows(Map, {
                               "#######",  //
                               "#######",  //
                               "  P    ",  //
                               "#######",  //
                               "#######",
                           });
  FireAndWait(1, 0);  // left, out through the gap
  EXPECT_FALSE(Portals[1].open);
}

TEST_F(PortalTest, ViewsAndGlows) {
  test::BuildFromRows(Map, kRoom);
  Portals[1].open = Portals[2].open = true;
  Portals[1].x = 7, Portals[1].y = 2, Portals[1].direction = 180;  // entered going right
  Portals[2].x = 1, Portals[2].y = 2, Portals[2].direction = 0;
  struct Case {
    float heroX, heroY;
    bool render;
    int glow;
  };
  // Hero sense: portal 1 (direction 180) is approached from the left, along the row.
  const Case cases[] = {
      {6.6f, 2, true, 221},  // 0.4 away, square: always drawn; 255 * (1 - 0.4 / 3) = 221
      {5.5f, 2, true, 128},  // 1.5 away: half the glow (127.5 to even)
      {4, 2, true, 0},       // 3 away: no glow left
      {7, 2.4f, true, 0},    // beside it but 0.4 away: drawn; 90 degrees off: no glow
      {3, 4.4f, false, 0},   // about 4.66 away, 31 degrees off the axis
      {6, 3, false, 34},     // 1.41 away at 45 degrees: not drawn; 255 * 0.25 * 0.529
  };
  for (const Case& c : cases) {
    const TPortalLook look = LookAtPortal(1, c.heroX, c.heroY);
    EXPECT_TRUE(look.partnerOpen);
    EXPECT_EQ(look.render, c.render) << c.heroX << "," << c.heroY;
    EXPECT_EQ(look.glow, c.glow) << c.heroX << "," << c.heroY;
  }
  // Eight cells away nothing is drawn; with the partner closed, nothing at all.
  EXPECT_FALSE(LookAtPortal(1, -1.0f, 2).partnerOpen);
  Portals[2].open = false;
  const TPortalLook alone = LookAtPortal(1, 6.6f, 2);
  EXPECT_FALSE(alone.partnerOpen);
  EXPECT_FALSE(alone.render);
  EXPECT_EQ(alone.glow, 0);
}

TEST_F(PortalTest, CooldownsRunDownEveryTickToZero) {
  test::BuildFromRows(Map, kRoom);
  Portals[1].cooldown = 5;
  Portals[2].cooldown = 0;
  Ticks(3);
  EXPECT_EQ(Portals[1].cooldown, 2);
  EXPECT_EQ(Portals[2].cooldown, 0);
}

}  // namespace
}  // namespace gg
