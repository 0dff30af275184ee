// The chase: steering, eating, tunnels, the camera, bonuses, spirits and their paths, lives.
#include "world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "level_text.h"
#include "random.h"
#include "screens.h"
#include "sound.h"
#include "window.h"

namespace frostmite {
namespace {

constexpr int kLeft = 0x25, kUp = 0x26, kRight = 0x27, kDown = 0x28;

uint32_t fakeNow = 0;
std::vector<int> sounds;

// The clock starts far from 0, as the real tick count does.
constexpr uint32_t kStart = 10'000'000;

class World : public ::testing::Test {
 protected:
  void SetUp() override {
    fakeNow = kStart;
    TickCount = [] { return fakeNow; };
    PlayEffect = [](int i) { sounds.push_back(i); };
    sounds.clear();
    std::fill(std::begin(Keys), std::end(Keys), false);
    ScreenWidth = 800;
    Paused = false;
    GameState = stGame;
    Randomize(7);
    for (TEnemy& e : Enemies) e = TEnemy{};
  }
  void TearDown() override {
    TickCount = platform::GetTickCount;
    PlayEffect = PlaySoundEffect;
  }

  // Loads a level drawn as text (rows padded with walls to the 20 the view needs, and a walled
  // row holding the starts it lacks), then parks the three spirits out of the way, stunned for
  // good, unless a test moves them.
  void Load(std::vector<std::string> rows, bool parkEnemies = true) {
    const size_t width = rows[0].size();
    std::string missing;
    for (char c : {'E', 'B', 'P'}) {
      bool found = false;
      for (const auto& r : rows) found = found || r.find(c) != std::string::npos;
      if (!found) missing += c;
    }
    if (!missing.empty())
      rows.push_back("#" + missing + std::string(width - 1 - missing.size(), '#'));
    while (rows.size() < 20) rows.push_back(std::string(width, '#'));
    std::string text;
    for (const auto& r : rows) text += r + "\n";
    const auto bytes = levelconv::ConvertLevelText(text);
    TheMap = TOGameMap{};
    LoadLevelFromBytes(TheMap, bytes.data(), bytes.size(), "test.map");
    // As a new game does.
    BonusTimer = static_cast<int32_t>(fakeNow);
    WallPass = Invulnerable = false;
    if (parkEnemies)
      for (TEnemy& e : Enemies) Park(e);
  }
  static void Park(TEnemy& e) {
    e.X = e.Y = -10000;
    e.Stunned = true;
    e.StateTime = static_cast<int32_t>(fakeNow + 1'000'000);
  }
  // One logic step, 25 ms later.
  static void Step(int n = 1) {
    for (int i = 0; i < n; ++i) {
      fakeNow += 25;
      GameRoundStep();
    }
  }
  static void Press(int key) { Keys[key] = true; }
  static TCellCoord PlayerCell() { return {CellOf(Player.X), CellOf(Player.Y)}; }
};

TEST_F(World, ArrowKeysLastTestedWins) {
  Load({"#####", "# P #", "#####"});
  struct Case {
    std::vector<int> keys;
    uint8_t wanted;
  } cases[] = {
      {{kLeft}, kDirLeft},
      {{kRight}, kDirRight},
      {{kLeft, kDown}, kDirDown},
      {{kUp, kRight}, kDirUp},
      {{kLeft, kRight, kUp, kDown}, kDirDown},
      {{kLeft, kRight}, kDirRight},
  };
  for (const Case& c : cases) {
    Player.WantedDir = 0;
    for (int k : c.keys) Press(k);
    PlayerStep();
    EXPECT_EQ(Player.WantedDir, c.wanted) << c.keys.size();
    for (int k : {kLeft, kUp, kRight, kDown}) EXPECT_FALSE(Keys[k]) << "flag left set: " << k;
  }
  // The wish stays until another arrow comes.
  PlayerStep();
  EXPECT_EQ(Player.WantedDir, kDirRight);
}

TEST_F(World, TurnWaitsForAnOpeningOnTheWantedSide) {
  // Walking up a corridor with a wall on the right; the way right opens two cells up.
  Load({"#####", "#   #", "## ##", "## ##", "##P##", "#####"});
  Press(kUp);
  Step();
  EXPECT_EQ(Player.Dir, kDirUp);
  Press(kRight);
  Step(13);  // reaches the next cell: the right side is wall, so it keeps going up
  EXPECT_EQ(Player.Y, 3 * 28);
  EXPECT_EQ(Player.Dir, kDirUp);
  Step(14);
  EXPECT_EQ(Player.Y, 2 * 28);
  EXPECT_EQ(Player.Dir, kDirUp);
  Step(14);  // row 1, where the right is open
  EXPECT_EQ(Player.Y, 28);
  Step();  // the turn is taken at this boundary
  EXPECT_EQ(Player.Dir, kDirRight);
  EXPECT_EQ(Player.X, 2 * 28 + 2);
  Step(13);
  EXPECT_EQ(PlayerCell(), (TCellCoord{3, 1}));
  // Into the wall: it stops, and the camera and position stay.
  Step(3);
  EXPECT_EQ(PlayerCell(), (TCellCoord{3, 1}));
  EXPECT_EQ(Player.X, 3 * 28);
}

TEST_F(World, NoWishStopsThePlayerOnTheNextCell) {
  Load({"######", "#P   #", "######"});
  Press(kRight);
  Step(3);
  Player.WantedDir = 0;
  Step(11);
  EXPECT_EQ(Player.X, 2 * 28);
  Step(5);
  EXPECT_EQ(Player.X, 2 * 28);
  EXPECT_EQ(Player.Dir, 0);
}

TEST_F(World, PointsScoreAndTheLastOneWins) {
  Load({"#####", "#P..#", "#####"});
  ASSERT_EQ(TheMap.PointsLeft, 2);
  Press(kRight);
  Step(14);
  EXPECT_EQ(Score, 10);
  EXPECT_EQ(TheMap.PointsLeft, 1);
  EXPECT_EQ(ObjectAt(TheMap, 2, 1), kObjEmpty);
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_LE(sounds[0], 2);  // one of the three point sounds
  EXPECT_EQ(RoundResult, 0);
  Step(14);
  EXPECT_EQ(Score, 20);
  EXPECT_EQ(TheMap.PointsLeft, 0);
  EXPECT_EQ(RoundResult, 3);
  EXPECT_EQ(sounds.back(), kSoundLevelWon);
  // Frozen under the picture until Enter, which goes back to the menu.
  const int32_t x = Player.X;
  Step(5);
  EXPECT_EQ(Player.X, x);
  Press(0x0D);
  Step();
  EXPECT_EQ(GameState, stMenu);
  EXPECT_EQ(RoundResult, 0);
}

TEST_F(World, ThePointSoundsVary) {
  Load({"###############", "#P............#", "###############"});
  Press(kRight);
  Step(14 * 11);
  ASSERT_EQ(sounds.size(), 11u);  // one point is left: no win yet
  for (int i = 0; i < 3; ++i) EXPECT_NE(std::count(sounds.begin(), sounds.end(), i), 0) << i;
}

TEST_F(World, LeftAndTopEdgesAreTunnels) {
  // Row 1 is open at both ends; column 2 is open at the top and bottom.
  Load({"## ##", "  P  ", "## ##", "##E##", "##B##", "## ##", "## ##", "## ##", "## ##", "## ##",
        "## ##", "## ##", "## ##", "## ##", "## ##", "## ##", "## ##", "## ##", "## ##", "## ##"});
  const int32_t width = 5 * 28, height = 20 * 28;
  // Left from column 0: one step later the player stands just past the right edge...
  Player.X = 0;
  Player.Y = 28;
  Player.Dir = Player.WantedDir = kDirLeft;
  PlayerStep();
  EXPECT_EQ(Player.X, width);
  // ...which is not a cell of the map, so it keeps going into the last column.
  PlayerStep();
  EXPECT_EQ(Player.X, width - 2);
  // Right from the last column is a wall (outside the map) without wall-pass...
  Player.X = 4 * 28;
  Player.Dir = Player.WantedDir = kDirRight;
  PlayerStep();
  EXPECT_EQ(Player.X, 4 * 28);
  // ...and with it, X wraps to 0 as soon as it passes the last column's left edge.
  WallPass = true;
  PlayerStep();
  EXPECT_EQ(Player.X, 0);
  WallPass = false;
  // The same up and down.
  Player.X = 2 * 28;
  Player.Y = 0;
  Player.Dir = Player.WantedDir = kDirUp;
  PlayerStep();
  EXPECT_EQ(Player.Y, height);
  PlayerStep();
  EXPECT_EQ(Player.Y, height - 2);
  Player.Y = 19 * 28;
  Player.Dir = Player.WantedDir = kDirDown;
  PlayerStep();
  EXPECT_EQ(Player.Y, 19 * 28);
  WallPass = true;
  PlayerStep();
  EXPECT_EQ(Player.Y, 0);
}

TEST_F(World, CameraKeepsThePlayerNineRowsDownWithinTheMap) {
  std::vector<std::string> rows(31, "# #");
  rows[0] = "#P#";
  rows[5] = "#E#";
  rows[6] = "#B#";
  Load(rows);
  struct Case {
    int32_t y, scroll;
  } cases[] = {{0, 0}, {252, 0}, {254, 2}, {28 * 20, 308}, {28 * 30, 308}, {28 * 15, 168}};
  for (const Case& c : cases) {
    Player.X = 28;
    Player.Y = c.y;
    Player.Dir = Player.WantedDir = 0;
    PlayerStep();
    EXPECT_EQ(TheMap.ScrollY, c.scroll) << c.y;
  }
  // Exactly 20 rows: never any scroll.
  std::vector<std::string> short20(20, "# #");
  short20[0] = "#P#";
  short20[5] = "#E#";
  short20[6] = "#B#";
  Load(short20);
  for (int32_t y : {0, 28 * 10, 28 * 19}) {
    Player.Y = y;
    PlayerStep();
    EXPECT_EQ(TheMap.ScrollY, 0) << y;
  }
}

TEST_F(World, SuperPointFrightensForEightSecondsAndATouchStuns) {
  Load({"#########", "#Po     #", "#########"}, false);
  for (TEnemy& e : Enemies) Park(e);
  Press(kRight);
  Step(14);
  EXPECT_EQ(Score, 100);
  EXPECT_EQ(sounds, std::vector<int>{kSoundSuperPoint});
  const uint32_t eaten = fakeNow;
  for (const TEnemy& e : Enemies) {
    EXPECT_TRUE(e.Frightened);
    EXPECT_EQ(e.StateTime, static_cast<int32_t>(eaten));
  }
  // A frightened spirit a cell away on the right, walking left into the player.
  TEnemy& e = Enemies[0];
  PlaceEnemy(e, 4, 1, 0);
  e.Frightened = true;
  e.StateTime = static_cast<int32_t>(eaten);
  e.Path[1] = kDirLeft;
  e.Path[2] = 0;
  e.Dir = e.WantedDir = kDirLeft;
  Player.WantedDir = 0;
  int guard = 0;
  while (!e.Stunned && ++guard < 40) Step();
  ASSERT_TRUE(e.Stunned);
  EXPECT_EQ(Score, 600);
  EXPECT_EQ(Lives, 2);
  EXPECT_EQ(RoundResult, 0);
  const uint32_t touched = fakeNow;
  const int32_t x = e.X;
  // Stunned: still for 8 s from the touch, and harmless though it overlaps the player.
  while (fakeNow - touched < 8000) Step();
  EXPECT_TRUE(e.Stunned);
  EXPECT_EQ(e.X, x);
  EXPECT_EQ(Lives, 2);
  Step();
  EXPECT_FALSE(e.Stunned);
}

TEST_F(World, FrightenedEndsStrictlyAfterEightSeconds) {
  Load({"#####", "#P  #", "#####"});
  TEnemy& e = Enemies[1];
  PlaceEnemy(e, 3, 1, 1);
  e.X = 3 * 28 + 1;  // between cells: no planning needed
  e.Dir = kDirNone;
  e.Frightened = true;
  e.StateTime = static_cast<int32_t>(fakeNow);
  fakeNow += 8000;
  EnemyStep(e);
  EXPECT_TRUE(e.Frightened);
  fakeNow += 1;
  EnemyStep(e);
  EXPECT_FALSE(e.Frightened);
}

TEST_F(World, ContactCostsALifeThenTheGame) {
  Load({"#####", "#P  #", "#####"});
  struct Case {
    int32_t livesBefore;
    bool invulnerable;
    int32_t livesAfter, result;
  } cases[] = {
      {2, false, 1, 1}, {1, false, 0, 1}, {0, false, -1, 1}, {-1, false, -2, 2}, {2, true, 2, 0},
  };
  for (const Case& c : cases) {
    Lives = c.livesBefore;
    Invulnerable = c.invulnerable;
    RoundResult = 0;
    sounds.clear();
    TEnemy& e = Enemies[2];
    PlaceEnemy(e, 2, 1, 2);
    e.X = Player.X + 27;  // corners 27 pixels apart: touching
    e.Y = Player.Y;
    EnemyStep(e);
    EXPECT_EQ(Lives, c.livesAfter) << c.livesBefore;
    EXPECT_EQ(RoundResult, c.result) << c.livesBefore;
    EXPECT_EQ(sounds.size(), c.invulnerable ? 0u : 1u);
    Park(e);
  }
  // A whole cell apart is no contact (a spirit of speed 0 stands where it is put).
  Lives = 2;
  RoundResult = 0;
  Invulnerable = false;
  PlaceEnemy(Enemies[2], 2, 1, 2);
  Enemies[2].Speed = 0;
  EnemyStep(Enemies[2]);
  EXPECT_EQ(Lives, 2);
  EXPECT_EQ(RoundResult, 0);
}

TEST_F(World, TwoSpiritsAtOnceCostTwoLivesAndALossBeatsAWin) {
  Load({"#####", "#P. #", "#####"});
  for (int i = 0; i < 2; ++i) {
    PlaceEnemy(Enemies[i], 1, 1, static_cast<uint8_t>(i));
    Enemies[i].X = 28 + 3;  // off the boundary: they just stand where the player arrives
    Enemies[i].Dir = 0;
  }
  Player.X = 28 + 26;
  Player.Dir = Player.WantedDir = kDirRight;
  Step();  // the player eats the last point, then both spirits touch him
  EXPECT_EQ(TheMap.PointsLeft, 0);
  EXPECT_EQ(Lives, 0);
  EXPECT_EQ(RoundResult, 1);
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), kSoundLifeLost), 2);
}

TEST_F(World, EnterAfterALostLifeBringsEveryoneBack) {
  Load({"#######", "#P   E#", "#  B  #", "#######"});
  Player.X = 3 * 28;
  Player.Dir = kDirRight;
  BonusPlaced = false;
  WallPass = Invulnerable = true;
  RoundResult = 1;
  const int32_t points = TheMap.PointsLeft;
  Step(3);  // no key yet: nothing moves
  EXPECT_EQ(RoundResult, 1);
  Press(0x20);
  Step();
  EXPECT_EQ(RoundResult, 0);
  EXPECT_EQ(GameState, stGame);
  EXPECT_EQ(PlayerCell(), (TCellCoord{1, 1}));
  EXPECT_EQ(Player.Dir, 0);
  for (const TEnemy& e : Enemies) {
    EXPECT_EQ((TCellCoord{CellOf(e.X), CellOf(e.Y)}), (TCellCoord{5, 1}));
    EXPECT_FALSE(e.Stunned);
  }
  EXPECT_FALSE(WallPass);
  EXPECT_FALSE(Invulnerable);
  EXPECT_EQ(TheMap.PointsLeft, points);
  // The lost game goes back to the menu.
  RoundResult = 2;
  Press(0x0D);
  Step();
  EXPECT_EQ(GameState, stMenu);
  EXPECT_EQ(RoundResult, 0);
}

TEST_F(World, BonusesGoOnAfterALostLife) {
  // Lost before any bonus was placed: the first still comes twenty seconds after the start. Lost
  // with one lying uneaten: no new one until it is eaten, and it stays where it was.
  for (const bool lying : {false, true}) {
    SCOPED_TRACE(lying);
    Load({"#######", "#P   E#", "#  B  #", "#######"});
    const int32_t start = BonusTimer;
    if (lying) {
      fakeNow = static_cast<uint32_t>(start) + 20001;
      BonusTick();
      ASSERT_EQ(ObjectAt(TheMap, 3, 2), kObjBonus);
    }
    RoundResult = 1;
    Press(0x20);
    Step();
    ASSERT_EQ(RoundResult, 0);
    fakeNow = static_cast<uint32_t>(BonusTimer) + 20001;
    BonusTick();
    EXPECT_TRUE(BonusPlaced);
    EXPECT_EQ(ObjectAt(TheMap, 3, 2), kObjBonus);
    EXPECT_EQ(BonusTimer, lying ? start + 20001 : static_cast<int32_t>(fakeNow));
  }
}

TEST_F(World, PauseAndEscape) {
  Load({"######", "#P   #", "######"});
  Press(kRight);
  Step(2);
  const int32_t x = Player.X;
  Press(0x50);
  Step(10);
  EXPECT_TRUE(Paused);
  EXPECT_EQ(Player.X, x);
  Press(0x50);
  Step();
  EXPECT_FALSE(Paused);
  EXPECT_EQ(Player.X, x + 2);
  Press(0x1B);
  Step();
  EXPECT_TRUE(Paused);
  EXPECT_EQ(GameState, stMenu);
  EXPECT_EQ(Player.X, x + 2);
}

TEST_F(World, BonusComesAfterTwentySecondsOnTheFirstBonusCell) {
  Load({"#######", "#P   B#", "#######"});
  // The bonus cell holds a point: placing the bonus takes the point away.
  SetObjectAt(TheMap, 5, 1, kObjPoint);
  TheMap.PointsLeft = 2;
  fakeNow = static_cast<uint32_t>(BonusTimer) + 20000;
  BonusTick();
  EXPECT_FALSE(BonusPlaced);
  fakeNow += 1;
  BonusTick();
  EXPECT_TRUE(BonusPlaced);
  EXPECT_EQ(ObjectAt(TheMap, 5, 1), kObjBonus);
  EXPECT_EQ(TheMap.PointsLeft, 1);
  EXPECT_EQ(BonusTimer, static_cast<int32_t>(fakeNow));
  EXPECT_GE(BonusType, 0);
  EXPECT_LE(BonusType, 4);
  EXPECT_EQ(RoundResult, 0);
  // Twenty more seconds with it uneaten: only the running effects end.
  WallPass = Invulnerable = true;
  const int32_t type = BonusType;
  fakeNow += 20001;
  BonusTick();
  EXPECT_FALSE(WallPass);
  EXPECT_FALSE(Invulnerable);
  EXPECT_EQ(BonusType, type);
}

TEST_F(World, ABonusOnTheLastPointWinsAtOnce) {
  Load({"#######", "#P   B#", "#######"});
  SetObjectAt(TheMap, 5, 1, kObjPoint);
  TheMap.PointsLeft = 1;
  fakeNow += 20001;
  BonusTick();
  EXPECT_EQ(TheMap.PointsLeft, 0);
  EXPECT_EQ(RoundResult, 3);
  EXPECT_EQ(sounds, std::vector<int>{kSoundLevelWon});
}

TEST_F(World, BonusEffects) {
  struct Case {
    int32_t type, livesBefore;
    int32_t score, lives;
    bool wallPass, invulnerable, stunned;
  } cases[] = {
      {0, 2, 1510, 2, false, false, true},  {1, 2, 10, 2, true, false, false},
      {2, 2, 2010, 2, false, false, false}, {3, 1, 10, 2, false, false, false},
      {3, 2, 10, 2, false, false, false},   {4, 2, 10, 2, false, true, false},
  };
  for (const Case& c : cases) {
    Load({"#######", "#PB  .#", "#######"});
    for (TEnemy& e : Enemies) e.Stunned = false;
    Lives = c.livesBefore;
    BonusType = c.type;
    BonusPlaced = true;
    SetObjectAt(TheMap, 2, 1, kObjBonus);
    sounds.clear();
    Press(kRight);
    Step(14);
    EXPECT_EQ(Score, c.score) << c.type;
    EXPECT_EQ(Lives, c.lives) << c.type;
    EXPECT_EQ(WallPass, c.wallPass) << c.type;
    EXPECT_EQ(Invulnerable, c.invulnerable) << c.type;
    for (const TEnemy& e : Enemies) EXPECT_EQ(e.Stunned, c.stunned) << c.type;
    EXPECT_FALSE(BonusPlaced);
    EXPECT_EQ(BonusTimer, static_cast<int32_t>(fakeNow));
    EXPECT_EQ(ObjectAt(TheMap, 2, 1), kObjEmpty);
    EXPECT_EQ(sounds, std::vector<int>{kSoundSuperPoint}) << c.type;
  }
}

TEST_F(World, WallPassGoesStraightThroughButNeverTurnsIntoAWall) {
  Load({"#######", "#P # ##", "#######"});
  WallPass = true;
  Press(kRight);
  // It cannot set off into a wall, but once moving it carries on through one.
  Step(14 * 3);
  EXPECT_EQ(PlayerCell(), (TCellCoord{4, 1}));
  // Down is wall: the wish is refused, the player carries on right through the next wall.
  Press(kDown);
  Step(14);
  EXPECT_EQ(Player.Dir, kDirRight);
  EXPECT_EQ(PlayerCell(), (TCellCoord{5, 1}));
}

TEST_F(World, ElapsedTimeTreatsAStoredZeroAsLongPast) {
  fakeNow = kStart;
  EXPECT_GT(ElapsedSince(0), kBonusIntervalMs);
  EXPECT_EQ(ElapsedSince(static_cast<int32_t>(kStart - 400)), 400);
  // A tick count past the signed range still gives a small positive difference.
  fakeNow = 0x80000010u;
  EXPECT_EQ(ElapsedSince(static_cast<int32_t>(0x80000000u)), int64_t{0x80000010u} + 0x80000000LL);
}

TEST_F(World, SpiritsAnimateEveryFourHundredMilliseconds) {
  Load({"#####", "#P  #", "#####"});
  TEnemy& e = Enemies[0];
  e.Stunned = true;
  e.StateTime = static_cast<int32_t>(fakeNow + 1'000'000);
  e.AnimTime = static_cast<int32_t>(fakeNow);
  e.Frame = 0;
  std::vector<int> frames;
  for (int i = 0; i < 4; ++i) {
    fakeNow += 400;
    EnemyStep(e);
    frames.push_back(e.Frame);  // exactly 400 ms: not yet
    fakeNow += 1;
    EnemyStep(e);
    frames.push_back(e.Frame);
  }
  EXPECT_EQ(frames, (std::vector<int>{0, 1, 1, 2, 2, 0, 0, 1}));
}

class Paths : public World {};

TEST_F(Paths, GreedyWalkTowardThePlayerEndsOnHisCell) {
  Load({"#########", "#E     P#", "#########"}, false);
  TEnemy& e = Enemies[0];
  PlaceEnemy(e, 1, 1, 0);
  PlanPath(e);
  EXPECT_EQ(e.PathPos, 1);
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(e.Path[i], kDirRight) << i;
  EXPECT_EQ(e.Path[7], 0);
  // The plan works on a copy: the live layer keeps no marks.
  EXPECT_FALSE(TheMap.UseScratch);
  for (int x = 1; x <= 7; ++x) EXPECT_NE(ObjectAt(TheMap, x, 1), kObjWall) << x;
}

TEST_F(Paths, LengthIsBoundedByKind) {
  // A long corridor and the player far away: each kind plans as far as its limit.
  std::string corridor = "#" + std::string(40, ' ') + "P#";
  Load({std::string(corridor.size(), '#'), corridor, std::string(corridor.size(), '#')});
  for (uint8_t kind = 0; kind < 3; ++kind) {
    TEnemy& e = Enemies[kind];
    PlaceEnemy(e, 1, 1, kind);
    PlanPath(e);
    int steps = 0;
    while (e.Path[1 + steps] != 0) ++steps;
    EXPECT_EQ(steps, 17 - 3 * kind) << int(kind);
  }
}

TEST_F(Paths, DeadEndBacksUpAlongTheStack) {
  // A corridor with a blind alley going up from column 4; the player's cell lies above the
  // alley's end, behind the wall. The walk goes up the alley (nearer), finds it closed, backs
  // down it along its stack, and goes on along the corridor.
  Load({"##########", "####P#####", "####.#####", "#E       #", "##########"}, false);
  TEnemy& e = Enemies[0];
  PlaceEnemy(e, 1, 3, 0);
  Player.X = 4 * 28;
  Player.Y = 0;
  PlanPath(e);
  const std::vector<uint8_t> want = {kDirRight, kDirRight, kDirRight, kDirUp,    kDirUp,
                                     kDirDown,  kDirDown,  kDirRight, kDirRight, kDirRight};
  EXPECT_EQ(std::vector<uint8_t>(e.Path + 1, e.Path + 1 + want.size()), want);
}

TEST_F(Paths, TiesGoUpThenLeftThenRightThenDown) {
  // A cross of open cells around the spirit; the player's cell is straight across a wall so
  // that two or more neighbours are equally near.
  struct Case {
    std::vector<std::string> rows;
    TCellCoord player;
    uint8_t first;
  } cases[] = {
      // Player diagonally up-left: up and left tie -> up.
      {{"#####", "#   #", "#   #", "#   #", "#####"}, {1, 1}, kDirUp},
      // Up-right: up and right tie -> up.
      {{"#####", "#   #", "#   #", "#   #", "#####"}, {3, 1}, kDirUp},
      // Down-left: left and down tie -> left.
      {{"#####", "#   #", "#   #", "#   #", "#####"}, {1, 3}, kDirLeft},
      // Down-right: right and down tie -> right.
      {{"#####", "#   #", "#   #", "#   #", "#####"}, {3, 3}, kDirRight},
  };
  for (const Case& c : cases) {
    Load(c.rows, false);
    TEnemy& e = Enemies[2];
    PlaceEnemy(e, 2, 2, 2);
    Player.X = c.player.X * 28;
    Player.Y = c.player.Y * 28;
    PlanPath(e);
    EXPECT_EQ(e.Path[1], c.first) << c.player.X << "," << c.player.Y;
  }
}

TEST_F(Paths, SteeringTurnsOneBoundaryAfterThePlanAsked) {
  Load({"#######", "#E    #", "# ### #", "#    P#", "#######"}, false);
  TEnemy& e = Enemies[0];
  PlaceEnemy(e, 1, 1, 0);
  Player.X = 5 * 28;
  Player.Y = 3 * 28;
  // First boundary: no path yet, so it plans; its first step becomes the wish, the direction
  // stays none for this step.
  EXPECT_EQ(EnemySteer(e), kDirNone);
  const uint8_t first = e.Path[1];
  EXPECT_EQ(e.WantedDir, first);
  // Next boundary: it turns into that wish and takes the next entry.
  EXPECT_EQ(EnemySteer(e), first);
  EXPECT_EQ(e.WantedDir, e.Path[2]);
  // Between cells nothing changes.
  e.Dir = first;
  e.X += 2;
  const uint8_t wish = e.WantedDir;
  EXPECT_EQ(EnemySteer(e), first);
  EXPECT_EQ(e.WantedDir, wish);
}

TEST_F(Paths, SpiritsCatchAStandingPlayer) {
  // The real chase: from the den, along the maze, each spirit reaches the player in time.
  Load({"#########", "#E      #", "# ##### #", "#     P #", "#########"});
  PlaceEnemy(Enemies[0], 1, 1, 0);  // one hunter is enough to see it arrive
  int steps = 0;
  while (RoundResult == 0 && steps < 400) {
    Step();
    ++steps;
  }
  EXPECT_EQ(RoundResult, 1);
  EXPECT_EQ(Lives, 1);
  EXPECT_LT(steps, 200);
}

TEST_F(Paths, ASpiritInTheLeftTunnelTurnsBackAtTheEdge) {
  // Past column 0 the next cell reads as wall: the spirit stops with its box just outside the
  // maze and comes back.
  Load({"#####", "  P  ", "#####"});
  TEnemy& e = Enemies[0];
  PlaceEnemy(e, 0, 1, 0);
  e.X = -26;
  e.Dir = kDirLeft;
  std::vector<int32_t> xs;
  for (int i = 0; i < 3; ++i) {
    EnemyStep(e);
    xs.push_back(e.X);
  }
  EXPECT_EQ(xs, (std::vector<int32_t>{-28, -28, -26}));
  EXPECT_EQ(CellOf(-26), 0);  // drawn in column 0, partly left of the maze
}

}  // namespace
}  // namespace frostmite
