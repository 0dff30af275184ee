// The creature in the tubes: moving and turning, dots and energy, dying and coming back,
// capsules flying into the HUD, the exit and the next level.
#include "player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "archive.h"
#include "enemies.h"
#include "game.h"
#include "level.h"
#include "random.h"
#include "render.h"
#include "resources.h"
#include "scd_writer.h"

namespace helixtrek {
namespace {

// Stands in for the sound device: remembers which sounds of the table were started.
class SoundLog : public exgine::ISoundService {
 public:
  uint32_t LoadSoundFromMemory(const char*, int, const uint8_t*, int) override { return 0; }
  void PlaySound(uint32_t id, bool, float, float, float) override {
    played.push_back(static_cast<int>(id) - 1);
  }
  int Count(int slot) const {
    return static_cast<int>(std::count(played.begin(), played.end(), slot));
  }
  std::vector<int> played;
};

class PlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int s = 0; s < kSoundSlots; ++s) Sounds[s] = s + 1;
    Engine.sound = &sounds_;
    HudAnchors = {0, 768, 10, 29, 10, 43};
    PlayerState = TPlayerState{};
    const uint8_t cycle[6] = {0, 1, 2, 3, 2, 1};
    std::copy(cycle, cycle + 6, PlayerState.mouthCycle);
    PlayerState.mouthTimer = 10;
    PlayerState.mouthTexture = txMouth;
    DirectionLatch = TDirectionLatch{};
    GameState = gsPlay;
    ExitCentre = {-1000, -1000};  // levels without an exit keep the last one built
  }
  void TearDown() override {
    Engine.sound = nullptr;
    UseArchive({});
  }

  // A play level from its map rows (no enemies unless a roster is given), with a new game's
  // player standing in the entrance.
  void Play(std::vector<std::string> rows, const std::string& roster = "") {
    SeedRandom(3);
    rows.insert(rows.begin(), {"128128128", roster});
    BuildLevelFromLines(rows, 0);
    ResetPlayer(true);
    UpdateView(PlayerState.x - 1, PlayerState.y - 1);
    sounds_.played.clear();
  }

  // Holds a direction as a tap on its arrow would.
  void Tap(LatchDirection d) {
    bool down[4] = {false, false, false, false};
    down[d] = true;
    StepLatch(DirectionLatch, down);
  }

  // Updates of play without key presses (the latch keeps counting down).
  void Run(int updates) {
    const bool none[4] = {false, false, false, false};
    for (int i = 0; i < updates; ++i) {
      StepLatch(DirectionLatch, none);
      PlayUpdate();
    }
  }

  // Runs until the player's corner is at (x, y), at most `limit` updates; returns the count.
  int RunUntilAt(int32_t x, int32_t y, int limit = 2000) {
    for (int i = 1; i <= limit; ++i) {
      Run(1);
      if (PlayerState.x == x && PlayerState.y == y) return i;
    }
    return -1;
  }

  SoundLog sounds_;
};

int ActiveDots() {
  int n = 0;
  for (const Cell& cell : Grid.cells)
    for (const Dot& d : cell.dots) n += d.active;
  return n;
}

TEST_F(PlayerTest, WalksTheTubeEatingDotsForEnergyAndStopsAtTheWall) {
  Play({"xxxxxxxxxx", "xi.......x", "xxxxxxxxxx"});
  EXPECT_EQ(PlayerState.direction, dirRight);
  const int before = ActiveDots();
  EXPECT_EQ(before, 6 * 7 + 6 * 12);  // seven centres, twelve arms between them
  Run(700);
  // Blocked by the wall after column 8: the corner rests exactly on the cell.
  EXPECT_EQ(PlayerState.x, 8 * 64);
  EXPECT_EQ(PlayerState.y, 64);
  // Every dot of a straight tube lies within reach of the creature's centre line.
  EXPECT_EQ(ActiveDots(), 0);
  EXPECT_EQ(PlayerState.energy, 200 + before);
}

TEST_F(PlayerTest, DotsOffTheWayAreNotEaten) {
  // A side tube at column 4 full of dots that the creature passes by.
  Play({"xxxxxxx", "xi....x", "xxxx.xx", "xxxx.xx", "xxxxxxx"});
  const int sideDots = [] {
    int n = 0;
    for (int r = 2; r <= 3; ++r)
      for (const Dot& d : Grid.At(4, r).dots) n += d.active;
    return n;
  }();
  const int before = ActiveDots();
  Run(400);
  EXPECT_EQ(PlayerState.x, 5 * 64);
  // The tube's own dots and the down arm of (4, 1) are gone or not; the side tube's stay.
  int left = 0;
  for (int r = 2; r <= 3; ++r)
    for (const Dot& d : Grid.At(4, r).dots) left += d.active;
  EXPECT_EQ(left, sideDots);
  EXPECT_EQ(PlayerState.energy, 200 + before - ActiveDots());
  EXPECT_GT(ActiveDots(), sideDots);  // the arm of (4, 1) towards the side tube, below reach
}

TEST_F(PlayerTest, SpeedIsOneAndAHalfPixelsAnUpdateRoundedToNearest) {
  Play({"xxxxxxxx", "xi.....x", "xxxxxxxx"});
  const int32_t start = PlayerState.x;
  struct Case {
    int updates;
    int32_t x;
  };
  // 1.5 a step: halves round to the even neighbour.
  const Case cases[] = {
      {1, start + 2}, {1, start + 3}, {1, start + 4}, {1, start + 6}, {6, start + 15}};
  for (const Case& c : cases) {
    Run(c.updates);
    EXPECT_EQ(PlayerState.x, c.x);
  }
  EXPECT_FLOAT_EQ(PlayerState.fx, static_cast<float>(start) + 15.0f);
}

TEST_F(PlayerTest, TurnsAndReversalsFollowTheLatch) {
  // From the entrance the creature runs right; a side tube goes down at column 6, and one goes
  // up at column 3.
  const std::vector<std::string> rows = {"xxxxxxxxxx", "xxx.xxxxxx", "xi.......x",
                                         "xxxxxx.xxx", "xxxxxx.xxx", "xxxxxxxxxx"};
  struct Case {
    const char* what;
    int before;  // updates before the tap
    LatchDirection tap;
    int32_t endX, endY;  // where the creature comes to rest
  };
  const Case cases[] = {
      // A tap 100 updates ahead of the junction still holds when the creature gets there.
      {"down early", 80, ldDown, 6 * 64, 4 * 64},
      // Up is tapped after column 3 has gone by: the creature carries on to the wall.
      {"up too late", 150, ldUp, 8 * 64, 2 * 64},
      {"up in time", 60, ldUp, 3 * 64, 1 * 64},
      // Turning back is at once, between cells, and runs to the entrance's closed cell.
      {"back", 100, ldLeft, 2 * 64, 2 * 64},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    Play(rows);
    Run(c.before);
    const int32_t xAtTap = PlayerState.x;
    Tap(c.tap);
    Run(1);
    if (c.tap == ldLeft) {
      // This update's step was still forward; the turn comes after it.
      EXPECT_EQ(PlayerState.direction, dirLeft);
      Run(2);
      EXPECT_LT(PlayerState.x, xAtTap);
      EXPECT_NE(PlayerState.x % 64, 0);
    }
    Run(600);
    EXPECT_EQ(PlayerState.x, c.endX);
    EXPECT_EQ(PlayerState.y, c.endY);
  }
}

TEST_F(PlayerTest, ASideTurnWaitsForTheCellLineAndItsCooldown) {
  Play({"xxxxxxx", "xi....x", "xx.x.xx", "xxxxxxx"});
  Tap(ldDown);
  // Column 2 is 64 pixels away: at 1.5 a step it is in reach (x mod 64 <= 6) for a few steps.
  int turnedAt = -1;
  for (int i = 1; i <= 200 && turnedAt < 0; ++i) {
    const int32_t before = PlayerState.x;
    Run(1);
    if (PlayerState.direction == dirDown) {
      turnedAt = i;
      EXPECT_LE(before % 64, 6);
      EXPECT_EQ(PlayerState.x, 2 * 64);  // snapped onto the column
      EXPECT_EQ(PlayerState.turnCooldown, 7);
    }
  }
  EXPECT_GT(turnedAt, 0);
}

TEST_F(PlayerTest, AtFullEnergyDotsAreLeftAlone) {
  Play({"xxxxxxx", "xi....x", "xxxxxxx"});
  PlayerState.energy = 1999;
  const int before = ActiveDots();
  Run(300);
  EXPECT_EQ(PlayerState.energy, 2000);
  EXPECT_EQ(ActiveDots(), before - 1);  // the one that filled it up
  EXPECT_EQ(sounds_.Count(sndEnergy), 1);
}

TEST_F(PlayerTest, DotsTrembleByHalfAPixelAndOnlyInView) {
  // 40 columns: the far end lies outside the view.
  Play({std::string(40, 'x'), "xi" + std::string(37, '.') + "x", std::string(40, 'x')});
  PlayerState.energy = PlayerState.maxEnergy;  // eat nothing
  Run(400);
  int moved = 0;
  for (int32_t c = 0; c < Grid.width; ++c) {
    for (const Dot& d : Grid.At(c, 1).dots) {
      if (!d.active) continue;
      EXPECT_LE(std::fabs(d.shownX - d.homeX), 0.5f);
      EXPECT_LE(std::fabs(d.shownY - d.homeY), 0.5f);
      EXPECT_GE(d.jitterState, 1);
      EXPECT_LE(d.jitterState, 9);
      if (c > ViewWindow.firstColumn + 16) {
        EXPECT_EQ(d.jitterTimer, 0) << c;
        EXPECT_EQ(d.jitterState, 5) << c;
      }
      moved += d.shownX != d.homeX || d.shownY != d.homeY;
    }
  }
  EXPECT_GT(moved, 20);
}

TEST_F(PlayerTest, MouthChompsEveryThirtyUpdatesAndChangesEveryFive) {
  Play({"xxxx", "xi.x", "xxxx"});
  PlayerState.mouthTimer = 5;
  std::vector<int> textures;
  for (int i = 0; i < 30; ++i) {
    MovePlayer();
    if (i % 5 == 4) textures.push_back(PlayerState.mouthTexture - txMouth);
  }
  EXPECT_EQ(textures, (std::vector<int>{1, 2, 3, 2, 1, 0}));
  EXPECT_EQ(sounds_.Count(sndOral), 1);
}

TEST_F(PlayerTest, PowerModeWarnsThreeTimesThenEnds) {
  Play({"xxxx", "xi.x", "xxxx"});
  PlayerState.powerTimer = 1000;
  std::vector<std::pair<int, int>> heard;  // (power timer, sound)
  for (int i = 0; i < 1100; ++i) {
    sounds_.played.clear();
    MovePlayer();
    for (int s : sounds_.played)
      if (s == sndBonusEnd || s == sndBonusEnd1) heard.push_back({PlayerState.powerTimer, s});
  }
  const std::vector<std::pair<int, int>> expected = {
      {300, sndBonusEnd}, {200, sndBonusEnd}, {100, sndBonusEnd}, {1, sndBonusEnd1}};
  EXPECT_EQ(heard, expected);
  EXPECT_EQ(PlayerState.powerTimer, 0);
}

TEST_F(PlayerTest, AtZeroEnergyTheCreatureDriftsHomeAndComesBackFresh) {
  Play({"xxxxxxxxxx", "xi.......x", "xxxxxxxxxx"});
  Run(300);  // well down the tube
  ASSERT_GT(PlayerState.x, 5 * 64);
  PlayerState.energy = 0;
  PlayerState.powerTimer = 800;
  Run(1);
  EXPECT_EQ(PlayerState.dyingTimer, 300);
  EXPECT_EQ(sounds_.Count(sndEnemyD), 1);
  // Eight pixels an update towards the entrance corner.
  const int32_t x0 = PlayerState.x;
  Run(1);
  EXPECT_EQ(PlayerState.x, x0 - 8);
  int updates = 1;
  while (PlayerState.dyingTimer == 300 && updates < 500) {
    Run(1);
    ++updates;
  }
  EXPECT_LE(std::abs(PlayerState.x - 64), 8);
  EXPECT_EQ(PlayerState.dyingTimer, 199);
  Run(197);
  EXPECT_EQ(PlayerState.dyingTimer, 2);
  EXPECT_EQ(PlayerState.energy, 0);
  Run(1);
  // Back in the entrance with fresh energy, and already a step on; power mode did not survive.
  EXPECT_EQ(PlayerState.dyingTimer, 0);
  EXPECT_EQ(PlayerState.energy, 200);
  EXPECT_EQ(PlayerState.x, 66);
  EXPECT_EQ(PlayerState.y, 64);
  EXPECT_EQ(PlayerState.powerTimer, 0);
  EXPECT_EQ(sounds_.Count(sndEnemyD), 1);
}

TEST_F(PlayerTest, BeforeTheFirstGameTheMenuCreatureStartsDeadAndEatsNothing) {
  SeedRandom(3);
  BuildLevelFromLines({"000000000", "", "xxxxxx", "xi...x", "xxxxxx"}, -1);
  GameState = gsMenu;
  PlayerState.mouthTimer = 10;
  UpdateView(PlayerState.x - 1, PlayerState.y - 1);
  const int dots = ActiveDots();
  MenuUpdate();
  EXPECT_EQ(PlayerState.dyingTimer, 199);  // already at the entrance: straight to waiting
  EXPECT_EQ(sounds_.Count(sndEnemyD), 1);
  for (int i = 0; i < 197; ++i) MenuUpdate();
  EXPECT_EQ(PlayerState.energy, 0);
  MenuUpdate();
  EXPECT_EQ(PlayerState.dyingTimer, 0);
  EXPECT_EQ(PlayerState.energy, 200);
  for (int i = 0; i < 300; ++i) MenuUpdate();
  EXPECT_GT(PlayerState.x, 64);
  EXPECT_EQ(ActiveDots(), dots);  // pickup radius 0 and maximum 0 in the menu
}

TEST_F(PlayerTest, ACapsuleIsTakenOnTheWayAndStartsPowerMode) {
  Play({"xxxxxxx", "xio...x", "xxxxxxx"});
  // The capsule's cell is 64 pixels on: in reach (closer than 8) once x passes 120, which
  // at 1.5 a step is after 38 updates; the pickup is seen by the next update's capsule step.
  Run(38);
  EXPECT_EQ(Capsules[0].vy, 0);
  Run(1);
  EXPECT_GT(Capsules[0].vy, 0);
  EXPECT_EQ(PlayerState.powerTimer, 999);
  EXPECT_EQ(sounds_.Count(sndMut), 1);
}

TEST_F(PlayerTest, TwoCapsulesTakenBeforeTheFirstArrivesAimAtTheSameSlot) {
  Play({"xxxxxxxxx", "xioo...ex", "xxxxxxxxx"});
  ASSERT_EQ(Capsules.size(), 2u);
  EXPECT_EQ(Grid.At(7, 1).cls, clClosed);
  PlayerState.x = 2 * 64;
  UpdateCapsules();
  PlayerState.x = 3 * 64;
  UpdateCapsules();
  ASSERT_GT(Capsules[0].vy, 0);
  ASSERT_GT(Capsules[1].vy, 0);
  // Each was given 40 steps from its screen position to slot 0 at x = 10; the first has flown
  // two of them, the second one.
  EXPECT_NEAR(Capsules[0].fx + 38 * Capsules[0].vx, 10, 1e-3);
  EXPECT_NEAR(Capsules[1].fx + 39 * Capsules[1].vx, 10, 1e-3);
  for (int i = 0; i < 60 && !Capsules.empty(); ++i) UpdateCapsules();
  EXPECT_TRUE(Capsules.empty());
  EXPECT_EQ(PlayerState.capsulesDelivered, 2);
  EXPECT_EQ(sounds_.Count(sndMut), 2);
  EXPECT_EQ(sounds_.Count(sndExitOpen), 1);
  EXPECT_EQ(Grid.At(7, 1).cls, clTube);
}

TEST_F(PlayerTest, ACapsuleFlightEndsInTheHudRowInScreenPixels) {
  Play({"xxxxxx", "xi.o.x", "xxxxxx", "xxxxxx"});
  PlayerState.capsulesDelivered = 3;  // three are in already: this one goes to the fourth slot
  int guard = 0;
  while (Capsules[0].vy == 0 && ++guard < 200) Run(1);
  const Capsule taken = Capsules[0];
  // From the pickup on, the capsule is in screen pixels and flies 40 steps to (34, 747).
  EXPECT_EQ(taken.spin, 5);
  const int32_t screenX = 3 * 64 + 31 - ViewWindow.left, screenY = 64 + 31 - ViewWindow.top;
  EXPECT_NEAR(taken.fx, screenX + taken.vx, 1e-3);
  EXPECT_NEAR(taken.vx * 40, 10 + 3 * 8 - screenX, 1e-3);
  EXPECT_NEAR(taken.vy * 40, 747 - screenY, 1e-3);
  Capsule last = taken;
  while (!Capsules.empty() && ++guard < 400) {
    last = Capsules[0];
    Run(1);
  }
  EXPECT_TRUE(Capsules.empty());
  EXPECT_EQ(PlayerState.capsulesDelivered, 4);
  EXPECT_NEAR(last.x + last.vx, 34, 1.5);
  EXPECT_GT(last.y + last.vy, 740);
  EXPECT_EQ(sounds_.Count(sndExitOpen), 0);  // four is not this level's count of one
}

TEST_F(PlayerTest, WithoutCapsulesTheExitNeverOpens) {
  Play({"xxxxxx", "xi..ex", "xxxxxx"});
  Run(500);
  EXPECT_EQ(Grid.At(4, 1).cls, clClosed);
  EXPECT_EQ(PlayerState.x, 3 * 64);
  EXPECT_EQ(PlayerState.levelNumber, 0);
}

TEST_F(PlayerTest, ReachingTheOpenExitBuildsTheNextLevel) {
  auto bytes = [](const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); };
  const std::string next = "010020030\nV\nxxxxxxx\nxi....x\nx.xxxpx\nx....ex\nxxxxxxx\n";
  const std::vector<uint8_t> file = tools::WriteArchive({{"level1", bytes(next)}});
  UseArchive(ParseArchive(file.data(), file.size(), "t"));
  Play({"xxxxxxx", "xio..ex", "xxxxxxx"});
  PlayerState.energy = 700;
  int updates = 0;
  while (PlayerState.levelNumber == 0 && ++updates < 1000) Run(1);
  // The capsule is taken and delivered on the way; the exit is reached once the creature's
  // centre is closer than 16 to the exit's: 241.5 pixels from the entrance at 1.5 a step.
  EXPECT_EQ(updates, 161);
  EXPECT_EQ(sounds_.Count(sndExitOpen), 1);
  EXPECT_EQ(PlayerState.levelNumber, 1);
  EXPECT_EQ(Grid.width, 7);
  EXPECT_EQ(LevelData.tintBlue, 30);
  EXPECT_EQ(PlayerState.capsulesDelivered, 0);
  EXPECT_EQ(LevelData.capsuleCount, 0);
  EXPECT_EQ(PlayerState.x, 64);
  EXPECT_EQ(PlayerState.y, 64);
  EXPECT_EQ(PlayerState.direction, dirDown);  // the new entrance's last open neighbour
  EXPECT_GT(PlayerState.energy, 700);         // energy carries over, with what was eaten
  EXPECT_EQ(PlayerState.maxEnergy, 2000);
  EXPECT_EQ(Enemies.size(), 1u);
}

TEST_F(PlayerTest, OneWayTubesLetTheCreatureInOnlyInTheirSense) {
  struct Case {
    const char* row;
    int32_t endX;
  };
  const Case cases[] = {
      {"xi.6..x", 5 * 64},  // entered moving right: through
      {"xi.4..x", 2 * 64},  // only for moving left: stops before it
      {"xi.8..x", 2 * 64},
      {"xi.2..x", 2 * 64},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    SetUp();
    Play({"xxxxxxx", c.row, "xxxxxxx"});
    Run(500);
    EXPECT_EQ(PlayerState.x, c.endX);
  }
}

}  // namespace
}  // namespace helixtrek
