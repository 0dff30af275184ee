// Enemies leaving the replicator, choosing their ways, hurting and being destroyed, racing home;
// spark emitters; the roaming bonus.
#include "enemies.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "game.h"
#include "level.h"
#include "player.h"
#include "random.h"
#include "resources.h"

namespace helixtrek {
namespace {

class SoundLog : public exgine::ISoundService {
 public:
  uint32_t LoadSoundFromMemory(const char*, int, const uint8_t*, int) override { return 0; }
  void PlaySound(uint32_t id, bool, float, float, float fade) override {
    played.push_back(static_cast<int>(id) - 1);
    fades.push_back(fade);
  }
  int Count(int slot) const {
    return static_cast<int>(std::count(played.begin(), played.end(), slot));
  }
  std::vector<int> played;
  std::vector<float> fades;
};

// A ring of tubes round a replicator at (4, 3): the cell below it leads home.
const std::vector<std::string> kRing = {
    "xxxxxxxxx",  //
    "x.......x",  //
    "x.xx.xx.x",  //
    "x.xxpxx.x",  //
    "xi......x",  //
    "xxxxxxxxx",
};

class EnemyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int s = 0; s < kSoundSlots; ++s) Sounds[s] = s + 1;
    Engine.sound = &sounds_;
    PlayerState = TPlayerState{};
    ReleaseQueue = 0;
    RoamingBonus = TRoamingBonus{};
    GameState = gsPlay;
  }
  void TearDown() override { Engine.sound = nullptr; }

  void Build(std::vector<std::string> rows, const std::string& roster) {
    SeedRandom(5);
    rows.insert(rows.begin(), {"200200200", roster});
    BuildLevelFromLines(rows, 0);
    ResetPlayer(true);
    UpdateView(PlayerState.x - 1, PlayerState.y - 1);
    sounds_.played.clear();
  }

  // An enemy standing at a cell corner (column, row), out of the replicator, going `direction`.
  Enemy& Place(int index, int32_t c, int32_t r, uint8_t direction) {
    Enemy& e = Enemies[index];
    e.x = c * 64;
    e.y = r * 64;
    e.fx = static_cast<float>(e.x);
    e.fy = static_cast<float>(e.y);
    e.direction = direction;
    e.angle = DirectionAngle(direction);
    e.homeTimer = 0;
    e.decisionCooldown = 0;
    return e;
  }

  // The creature parked where nothing touches it (the entrance is a closed cell).
  void ParkPlayer(int32_t x, int32_t y) {
    PlayerState.x = x;
    PlayerState.y = y;
    PlayerState.fx = static_cast<float>(x);
    PlayerState.fy = static_cast<float>(y);
  }

  SoundLog sounds_;
};

TEST_F(EnemyTest, CandidateDirectionsWeighStraightOnSidesAndBack) {
  Build({"xxxxx", "xx.xx", "x...x", "xx.xx", "xi.xx", "xxxxx"}, "");
  struct Case {
    int32_t c, r;
    uint8_t going;
    const char* expected;
  };
  const Case cases[] = {
      {2, 2, dirUp, "8888888866664444"},    // crossing
      {2, 2, dirDown, "6666444422222222"},  //
      {2, 2, dirLeft, "8888444444442222"},  //
      {2, 2, dirRight, "8888666666662222"},
      {2, 1, dirUp, "2"},           // dead end: back is the only way
      {1, 2, dirLeft, "6"},         //
      {3, 2, dirRight, "4"},        //
      {2, 3, dirDown, "22222222"},  // on into (2, 4)
      {2, 4, dirDown, "8"},         // the floor: back
      {2, 4, dirLeft, "88886"},     // the entrance is closed to living movers: back, or up
      {2, 2, dirNone, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CandidateDirections(c.c * 64, c.r * 64, c.going), c.expected)
        << c.c << "," << c.r << " going " << int{c.going};
  }
}

TEST_F(EnemyTest, OneWayTubesCountOnlyInTheirSenseForTheLiving) {
  Build({"xxxxx", "xx8xx", "x6.4x", "xx2xx", "xxixx", "xxxxx"}, "");
  // From the centre: up is an up-only tube, right a right-only one... all of them let a
  // mover in when it goes their way, so every side is open here except going against them.
  EXPECT_EQ(CandidateDirections(128, 128, dirUp), "88888888");
  EXPECT_EQ(CandidateDirections(128, 128, dirDown), "22222222");
  EXPECT_EQ(CandidateDirections(128, 128, dirLeft),
            "8888"
            "6"
            "2222");
  EXPECT_EQ(PassableAhead(128, 128, dirLeft, true), true);  // fleeing: both ways
}

TEST_F(EnemyTest, SeekDirectionHeadsForEachBehavioursTarget) {
  // A T at (4, 2) open right, down and left; capsules at (1, 1) and (7, 1), exit at (7, 4).
  Build({"xxxxxxxxx", "xo..x..ox", "xxx...xxx", "xxxx.xxxx", "xi..p..ex", "xxxx.xxxx", "xxxxxxxxx"},
        "VMGBH");
  for (int i = 0; i < 5; ++i) Place(i, 4, 2, dirUp);
  ParkPlayer(1 * 64, 4 * 64);
  RoamingBonus.x = 5 * 64 + 10;  // bonus last seen in cell (5, 2)
  RoamingBonus.y = 2 * 64 + 10;
  struct Case {
    uint8_t behaviour;
    int index;
    uint8_t expected;
    int32_t targetC, targetR;
  };
  const Case cases[] = {
      {0, 0, dirNone, 0, 0},  {1, 0, dirRight, 7, 1},  // capsule (0 + 1) mod 2 = 1, at (7, 1)
      {1, 1, dirLeft, 1, 1},                           // capsule (1 + 1) mod 2 = 0
      {2, 2, dirRight, 7, 4},  // the exit: right is sqrt(8) away, down sqrt(10)
      {3, 3, dirRight, 5, 2},  // the bonus's cell
      {4, 4, dirLeft, 1, 4},   // the player's cell: left sqrt(8), down sqrt(10)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int{c.behaviour});
    EXPECT_EQ(SeekDirection(c.behaviour, c.index), c.expected);
    if (c.behaviour == 0) continue;
    EXPECT_EQ(Enemies[c.index].targetColumn, c.targetC);
    EXPECT_EQ(Enemies[c.index].targetRow, c.targetR);
  }
  // With no capsule left the capsule seeker keeps its last target.
  Capsules.clear();
  SeekDirection(1, 0);
  EXPECT_EQ(Enemies[0].targetColumn, 7);
  EXPECT_EQ(Enemies[0].targetRow, 1);
}

TEST_F(EnemyTest, AHunterAtACrossingKeepsOnTowardsThePlayerTwoTimesInThree) {
  Build({"xxxxx", "xx.xx", "x...x", "xx.xx", "xxixx", "xxxxx"}, "H");
  ParkPlayer(128, 64);  // straight above the crossing, out of reach
  std::map<int, int> chosen;
  const int trials = 2400;
  for (int t = 0; t < trials; ++t) {
    Enemy& e = Place(0, 2, 2, dirUp);
    e.fy = e.y + 1.0f;  // one step below the crossing's corner: this update reaches it
    e.y += 1;
    UpdateEnemies();
    ++chosen[e.direction];
  }
  // 8 straight on + 8 for the target, against 4 + 4 for the turns.
  EXPECT_NEAR(chosen[dirUp] / double(trials), 16.0 / 24, 0.03);
  EXPECT_NEAR(chosen[dirLeft] / double(trials), 4.0 / 24, 0.03);
  EXPECT_NEAR(chosen[dirRight] / double(trials), 4.0 / 24, 0.03);
  EXPECT_EQ(chosen[dirDown], 0);
}

TEST_F(EnemyTest, InAStraightTubeAnEnemyKeepsGoingAndTurnsBackAtTheEnd) {
  Build({"xxxxxxxx", "x......x", "xxxxxxxx", "xxxxxxix", "xxxxxxxx"}, "V");
  Place(0, 3, 1, dirRight);
  int32_t minX = 1000, maxX = 0;
  std::vector<uint8_t> directions;
  for (int i = 0; i < 1000; ++i) {
    UpdateEnemies();
    const Enemy& e = Enemies[0];
    EXPECT_EQ(e.y, 64);
    minX = std::min(minX, e.x);
    maxX = std::max(maxX, e.x);
    if (directions.empty() || directions.back() != e.direction) directions.push_back(e.direction);
  }
  EXPECT_EQ(minX, 64);
  EXPECT_EQ(maxX, 6 * 64);
  // Only ever back and forth, turning at the ends: 320 pixels a leg at 1 a step.
  EXPECT_GE(directions.size(), 3u);
  for (size_t k = 1; k < directions.size(); ++k) EXPECT_EQ(directions[k], 10 - directions[k - 1]);
}

TEST_F(EnemyTest, EnemiesLeaveTheReplicatorOneByOne) {
  Build(kRing, "VVH");
  ParkPlayer(64, 256);
  struct Out {
    int update;
    int waiting;
  };
  std::vector<Out> leaving;
  std::vector<int> homeTimers;
  for (const Enemy& e : Enemies) homeTimers.push_back(e.homeTimer);
  EXPECT_EQ(homeTimers, (std::vector<int>{100, 200, 300}));
  for (int u = 1; u <= 320; ++u) {
    const int before = LevelData.enemiesWaiting;
    UpdateEnemies();
    if (LevelData.enemiesWaiting != before) leaving.push_back({u, LevelData.enemiesWaiting});
  }
  ASSERT_EQ(leaving.size(), 3u);
  EXPECT_EQ(leaving[0].update, 100);
  EXPECT_EQ(leaving[1].update, 200);
  EXPECT_EQ(leaving[2].update, 300);
  EXPECT_EQ(leaving[2].waiting, 0);
  // Each announces itself a quarter second before, when the replicator is on screen.
  EXPECT_EQ(sounds_.Count(sndReplicator), 3);
  // The first one out has climbed out of the replicator and is on its way.
  EXPECT_LT(Enemies[0].y, ReplicatorCentre.y - 38);
}

TEST_F(EnemyTest, ContactDrainsEnergyOrInPowerModeDestroysTheEnemy) {
  struct Case {
    const char* what;
    int32_t power, dying;
    int32_t energyAfter, healthAfter;
    int hits, kills;
  };
  const Case cases[] = {
      {"unpowered: 50 a touching update", 0, 0, 100, 10, 2, 0},
      // Destroyed at the first touch; a fleeing enemy is touched no more.
      {"powered: the enemy is destroyed", 500, 0, 200, -40, 0, 1},
      {"dead creature: nothing", 0, 300, 200, 10, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    Build(kRing, "V");
    Enemy& e = Place(0, 3, 4, dirLeft);
    e.decisionCooldown = 100;  // keep it from turning for this test
    ParkPlayer(3 * 64 - 20, 4 * 64);
    PlayerState.powerTimer = c.power;
    PlayerState.dyingTimer = c.dying;
    UpdateEnemies();
    UpdateEnemies();
    EXPECT_EQ(PlayerState.energy, c.energyAfter);
    EXPECT_EQ(Enemies[0].health, c.healthAfter);
    EXPECT_EQ(sounds_.Count(sndHit), c.hits);
    EXPECT_EQ(sounds_.Count(sndEnemyD), c.kills);
    if (c.hits) {
      EXPECT_EQ(PlayerState.hurtTint, 2);
    }
  }
}

TEST_F(EnemyTest, ADestroyedEnemyRacesHomeAlongTheFlowAndComesOutAgain) {
  Build(kRing, "V");
  ParkPlayer(64, 256);
  Enemy& e = Place(0, 1, 1, dirRight);
  e.health = 0;  // destroyed up in the top-left corner
  LevelData.enemiesWaiting = 0;
  int home = -1;
  for (int u = 1; u <= 1000 && home < 0; ++u) {
    UpdateEnemies();
    if (Enemies[0].health == 10) home = u;
  }
  ASSERT_GT(home, 0);
  // The flow leads the long way round, the way the flood came: right along the top, down the
  // right side, left to the cell below the pod and up into it (384 + 192 + 192 + 51 pixels).
  EXPECT_NEAR(home, 819, 4);
  EXPECT_EQ(Enemies[0].homeTimer, 300);
  EXPECT_EQ(LevelData.enemiesWaiting, 1);
  EXPECT_EQ(Enemies[0].x, ReplicatorCentre.x - 32);
  EXPECT_EQ(Enemies[0].y, ReplicatorCentre.y - 38);
  EXPECT_EQ(sounds_.Count(sndEnterReplicator), 1);
  EXPECT_FLOAT_EQ(sounds_.fades.back(), 100);
}

TEST_F(EnemyTest, TwoEnemiesDestroyedInQuickSuccessionComeOut300UpdatesApart) {
  Build(kRing, "VV");
  ParkPlayer(64, 256);
  // Both just below the pod, heading up into it, one 20 pixels behind the other.
  for (int i = 0; i < 2; ++i) {
    Enemy& e = Place(i, 4, 4, dirUp);
    e.health = 0;
    e.y += 20 * i;
    e.fy = static_cast<float>(e.y);
    e.decisionCooldown = 1000;
  }
  LevelData.enemiesWaiting = 0;
  std::vector<int> homeAt(2, -1), outAt(2, -1);
  for (int u = 1; u <= 1200; ++u) {
    UpdateEnemies();
    for (int i = 0; i < 2; ++i) {
      if (homeAt[i] < 0 && Enemies[i].health == 10) homeAt[i] = u;
      if (homeAt[i] >= 0 && outAt[i] < 0 && Enemies[i].homeTimer == 0) outAt[i] = u;
    }
  }
  ASSERT_GE(homeAt[1], 0);
  EXPECT_EQ(homeAt[1] - homeAt[0], 20);
  EXPECT_EQ(outAt[0] - homeAt[0], 300);
  EXPECT_EQ(outAt[1] - outAt[0], 300);
}

TEST_F(EnemyTest, EmittersDischargeEveryFewSecondsHurtingCreatureAndEnemies) {
  // An emitter at (2, 2) with tubes all round it.
  Build({"xxxxx", "x...x", "x.s.x", "x...x", "xxixx", "xxxxx"}, "V");
  ASSERT_EQ(Sparkers.size(), 1u);
  Enemies.clear();
  ParkPlayer(2 * 64, 2 * 64 + 10);  // inside the emitter's reach
  PlayerState.energy = 2000;
  std::vector<int> discharging;  // the updates that hurt
  for (int u = 1; u <= 100; ++u) {
    const int32_t before = PlayerState.energy;
    UpdateSparkers();
    if (PlayerState.energy < before) discharging.push_back(u);
  }
  // Timer 100 at the start: the first discharge runs from update 68 (timer 32) to 100 (0).
  ASSERT_EQ(discharging.size(), 33u);
  EXPECT_EQ(discharging.front(), 68);
  EXPECT_EQ(sounds_.Count(sndSpark), 1);
  EXPECT_EQ(PlayerState.energy, 2000 - 33 * 30);
  EXPECT_EQ(PlayerState.hurtTint, 1);
  EXPECT_GE(Sparkers[0].timer, 100);
  EXPECT_LE(Sparkers[0].timer, 199);
  EXPECT_TRUE(Sparkers[0].boltA == 64 || Sparkers[0].boltA == -64);
  EXPECT_TRUE(Sparkers[0].boltB == 16 || Sparkers[0].boltB == -16);
}

TEST_F(EnemyTest, AFreshEnemyInADischargeFleesOnTheSecondUpdate) {
  Build({"xxxxxxx", "x.....x", "x.xpx.x", "x..s..x", "xxxixxx", "xxxxxxx"}, "V");
  Enemy& e = Place(0, 3, 3, dirLeft);
  e.decisionCooldown = 1000;
  ParkPlayer(64, 64);
  Sparkers[0].timer = 20;  // discharging
  UpdateSparkers();
  EXPECT_EQ(Enemies[0].health, 5);
  EXPECT_FLOAT_EQ(Enemies[0].speed, 1.0f);
  UpdateSparkers();
  EXPECT_EQ(Enemies[0].health, 0);
  EXPECT_FLOAT_EQ(Enemies[0].speed, 1.5f);
  // The emitter sits right below the replicator: the flow there points up, home.
  EXPECT_EQ(Enemies[0].direction, dirUp);
  EXPECT_EQ(Enemies[0].angle, 0);
}

TEST_F(EnemyTest, AnEnemyBurntWhereTheFlowNeverReachedKeepsItsHeading) {
  // The emitter's tubes below are walled off from the replicator's.
  Build({"xxxxxxx", "x.....x", "x.xpx.x", "x.....x", "xxxxxxx", "x..s..x", "xi....x", "xxxxxxx"},
        "V");
  ASSERT_EQ(CellAt(3 * 64, 5 * 64).flow, dirNone);
  Enemy& e = Place(0, 3, 5, dirLeft);
  e.decisionCooldown = 1000;
  ParkPlayer(64, 64);
  Sparkers[0].timer = 20;  // discharging
  UpdateSparkers();
  UpdateSparkers();
  EXPECT_EQ(Enemies[0].health, 0);
  EXPECT_FLOAT_EQ(Enemies[0].speed, 1.5f);
  EXPECT_EQ(Enemies[0].direction, dirLeft);
  EXPECT_EQ(Enemies[0].angle, DirectionAngle(dirLeft));
}

TEST_F(EnemyTest, TheBonusComesOutWandersAndGivesItsGift) {
  for (int kind = 0; kind < 2; ++kind) {
    SetUp();
    Build({"xxxxxxxx", "xi.....x", "xxxxxxxx"}, "");
    ParkPlayer(6 * 64, 64);
    PlayerState.energy = 300;
    RoamingBonus.timer = 2;
    UpdateBonus();
    ASSERT_TRUE(RoamingBonus.out);
    EXPECT_EQ(RoamingBonus.timer, 3000);
    EXPECT_EQ(RoamingBonus.x, 64 + (RoamingBonus.direction == dirRight ? 1 : 0));
    EXPECT_EQ(sounds_.Count(sndBonusEnter), 1);
    RoamingBonus.kind = static_cast<uint8_t>(kind);
    int u = 0;
    while (RoamingBonus.out && ++u < 1000) UpdateBonus();
    EXPECT_FALSE(RoamingBonus.out);
    // Caught where the creature stands, 5 cells on, at one pixel a step.
    EXPECT_NEAR(u, 5 * 64 - 23, 2);
    EXPECT_EQ(sounds_.Count(sndMut), 1);
    EXPECT_GE(RoamingBonus.timer, 2000);
    EXPECT_LE(RoamingBonus.timer, 2200);
    EXPECT_EQ(RoamingBonus.timer % 100, 0);
    if (kind == 0) {
      EXPECT_EQ(PlayerState.powerTimer, 1000);
      EXPECT_EQ(PlayerState.energy, 300);
    } else {
      EXPECT_EQ(PlayerState.powerTimer, 0);
      EXPECT_EQ(PlayerState.energy, 2000);
    }
  }
}

TEST_F(EnemyTest, AnUncaughtBonusLeavesAfterThirtySeconds) {
  Build({"xxxxxxxx", "xi.....x", "xxxxxxxx"}, "");
  PlayerState.dyingTimer = 300;  // nobody to catch it
  RoamingBonus.timer = 2;
  UpdateBonus();
  ASSERT_TRUE(RoamingBonus.out);
  for (int u = 0; u < 2998; ++u) UpdateBonus();
  EXPECT_TRUE(RoamingBonus.out);
  UpdateBonus();
  EXPECT_FALSE(RoamingBonus.out);
  EXPECT_EQ(sounds_.Count(sndBonusEnd1), 1);
  // It stays in the tube between the two ends, where it was last.
  EXPECT_GE(RoamingBonus.x, 64);
  EXPECT_LE(RoamingBonus.x, 6 * 64);
}

TEST_F(EnemyTest, InTheMenuEnemiesMoveButNothingElseRuns) {
  Build(kRing, "V");
  GameState = gsMenu;
  PlayerState.mouthTimer = 10;
  const int sparkTimer = RoamingBonus.timer;
  Enemies[0].homeTimer = 1;
  const int32_t y0 = Enemies[0].y;
  for (int u = 0; u < 50; ++u) MenuUpdate();
  EXPECT_LT(Enemies[0].y, y0);
  EXPECT_EQ(RoamingBonus.timer, sparkTimer);
}

}  // namespace
}  // namespace helixtrek
