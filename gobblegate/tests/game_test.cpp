// The spine: whole 1 ms ticks, the intermission and the transitions between the states.
#include <gtest/gtest.h>

#include "support.h"

namespace gg {
namespace {

class GameTest : public ::testing::Test {
 protected:
  void SetUp() override { test::ResetGame(); }
};

TEST_F(GameTest, ElapsedTimeIsSpentInWholeTicks) {
  CurrentState = gsIntermission;
  GameUpdate(0.4);
  EXPECT_EQ(TickCount, 0);
  GameUpdate(0.7);
  EXPECT_EQ(TickCount, 1);
  EXPECT_NEAR(TickAccumulator, 0.1, 1e-5);
  EXPECT_EQ(IntermissionTimer, 1);
  GameUpdate(50);
  EXPECT_EQ(TickCount, 51);  // no upper bound: a long frame runs every tick it owes
  EXPECT_EQ(IntermissionTimer, 51);
}

TEST_F(GameTest, TheIntermissionAnimatesAndEndsInPlay) {
  CurrentState = gsIntermission;
  Player.lives = 3;
  GameUpdate(63);
  EXPECT_EQ(IntermissionFrame, 0);
  GameUpdate(1);  // tick 64
  EXPECT_EQ(IntermissionFrame, 1);
  GameUpdate(64 * 4);
  EXPECT_EQ(IntermissionFrame, 1);  // wrapped from 5 back to 1
  GameUpdate(2000 - 64 * 5 - 1);
  EXPECT_EQ(CurrentState, gsIntermission);
  EXPECT_EQ(IntermissionTimer, 1999);
  GameUpdate(1);
  EXPECT_EQ(CurrentState, gsPlay);
}

TEST_F(GameTest, AGameOverIntermissionEndsInAFreshMenu) {
  test::ScratchFolder folder;
  folder.WriteMap("menu", {"#####", "# P #", "#####"});
  CurrentState = gsIntermission;
  Level = 4;
  Player.lives = 0;
  Player.score = 1230;
  GameUpdate(2000);
  EXPECT_EQ(CurrentState, gsMenu);
  EXPECT_EQ(Level, 1);
  EXPECT_EQ(Player.score, 0);
  EXPECT_EQ(Player.lives, 5);
  EXPECT_EQ(Map.fileName, "Data/Maps/menu.bmp");
}

TEST_F(GameTest, TheMenuHintStaysUntilTheHeroFirstMovesThere) {
  test::ScratchFolder folder;
  folder.WriteMap("menu", {"#######", "#  P  #", "#######"});
  CurrentState = gsIntermission;
  Player.lives = 0;
  GameUpdate(2000);  // a game over: the menu, afresh
  ASSERT_EQ(CurrentState, gsMenu);
  EXPECT_FALSE(MenuHeroMoved);
  GameUpdate(500);  // standing still keeps it
  EXPECT_FALSE(MenuHeroMoved);
  test::HeldKeys[K_A] = true;
  GameUpdate(1);
  test::HeldKeys[K_A] = false;
  EXPECT_TRUE(MenuHeroMoved);
  GameUpdate(600);  // stopped at the wall, it stays gone
  EXPECT_FALSE(Player.moving);
  EXPECT_TRUE(MenuHeroMoved);
}

TEST_F(GameTest, EscapeEndsPlayAndTheMenuButNotTheIntermission) {
  test::BuildFromRows(Map, {"#####", "# P #", "#####"});
  test::PressedKeys[K_ESCAPE] = true;
  CurrentState = gsIntermission;
  GameUpdate(5);
  EXPECT_EQ(test::ExitCalls, 0);
  for (int32_t state : {gsPlay, gsMenu}) {
    test::ExitCalls = 0;
    CurrentState = state;
    GameUpdate(1);
    EXPECT_EQ(test::ExitCalls, 1) << state;
  }
}

TEST_F(GameTest, AnEscapeDuringTheChasePictureIsForgottenWhenPlayBegins) {
  test::ScratchFolder folder;
  folder.WriteMap("menu", {"#####", "# P #", "#####"});
  // With lives left the picture ends in play; after the last life, in the menu.
  for (int32_t lives : {3, 0}) {
    SCOPED_TRACE(lives);
    test::ResetGame();
    test::BuildFromRows(Map, {"#####", "# P #", "#####"});
    Player.lives = lives;
    CurrentState = gsIntermission;
    GameUpdate(1000);
    test::PressedKeys[K_ESCAPE] = true;
    GameUpdate(1000);
    EXPECT_NE(CurrentState, gsIntermission);
    GameUpdate(5000);
    EXPECT_EQ(test::ExitCalls, 0);
    // A press made in play still ends the game.
    test::PressedKeys[K_ESCAPE] = true;
    GameUpdate(1);
    EXPECT_EQ(test::ExitCalls, 1);
  }
}

TEST_F(GameTest, StartingAnIntermissionResetsItsTimerAndPicksAKind) {
  IntermissionTimer = 500;
  bool seen[2] = {false, false};
  for (int i = 0; i < 40; ++i) {
    StartIntermission();
    EXPECT_EQ(CurrentState, gsIntermission);
    EXPECT_EQ(IntermissionTimer, 0);
    ASSERT_TRUE(IntermissionKind == 0 || IntermissionKind == 1);
    seen[IntermissionKind] = true;
  }
  EXPECT_TRUE(seen[0] && seen[1]);
}

TEST_F(GameTest, RandomStaysInRange) {
  for (int n : {1, 2, 3, 7}) {
    for (int i = 0; i < 200; ++i) {
      const int32_t r = Random(n);
      EXPECT_GE(r, 0);
      EXPECT_LT(r, n);
    }
  }
}

}  // namespace
}  // namespace gg
