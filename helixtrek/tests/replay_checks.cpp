// Checks of what the replay runs of the real program wrote (captures, state dumps, trace).
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "check.h"

namespace {

using replay::check::LoadCapture;
using replay::check::LoadState;
using replay::check::LoadTrace;

bool TraceHas(const std::string& part) {
  for (const std::string& line : LoadTrace())
    if (line.find(part) != std::string::npos) return true;
  return false;
}

TEST(ReplayStart, ShowsFramesAtFullSizeAndRunsHundredUpdatesASecond) {
  const replay::Image frame = LoadCapture("menu");
  EXPECT_EQ(frame.width, 1024);
  EXPECT_EQ(frame.height, 768);
  for (const char* name : {"menu", "later"}) {
    const auto state = LoadState(name);
    const long ms = std::stol(state.at("time_ms"));
    EXPECT_EQ(std::stol(state.at("updates")), ms / 10) << name;
    EXPECT_EQ(state.at("game_state"), "1");
  }
}

TEST(ReplayStart, EscapeEndsTheProgram) {
  // Escape went down at 3100 ms; the dump due at 5000 ms was never written.
  EXPECT_FALSE(std::filesystem::exists(replay::check::OutDir() + "/never.txt"));
  EXPECT_FALSE(TraceHas("messagebox"));
  EXPECT_TRUE(TraceHas("sound amb0.wav loop"));
}

TEST(ReplayMissing, BoxNamesTheMissingEntryAndNothingRuns) {
  const std::vector<std::string> trace = LoadTrace();
  ASSERT_EQ(trace.size(), 1u);
  EXPECT_EQ(trace[0], "0 messagebox !!!: No wall.bmp resource!");
  EXPECT_FALSE(std::filesystem::exists(replay::check::OutDir() + "/never.txt"));
}

TEST(ReplayMenu, StartsIntoTheMenuLevelWithEveryResource) {
  EXPECT_FALSE(TraceHas("messagebox"));
  EXPECT_FALSE(TraceHas("bad-file"));
  const auto start = LoadState("start");
  EXPECT_EQ(start.at("game_state"), "1");
  EXPECT_EQ(start.at("level"), "-1");
  EXPECT_EQ(start.at("grid_width"), "16");
  EXPECT_EQ(start.at("grid_height"), "12");
  EXPECT_EQ(start.at("capsule_count"), "0");
  EXPECT_EQ(start.at("capsules_delivered"), "0");
  EXPECT_EQ(start.at("enemies_waiting"), "5");
  EXPECT_EQ(start.at("roster"), "VMGBH");
  // The player stands in the entrance (8, 6), facing down into the menu's corridors.
  EXPECT_EQ(start.at("player_x"), "512");
  EXPECT_EQ(start.at("player_y"), "384");
  EXPECT_EQ(start.at("player_direction"), "2");
  for (const char* key : {"energy", "dying_timer", "view_left", "view_top"})
    EXPECT_TRUE(start.count(key)) << key;
  EXPECT_EQ(LoadState("menu").at("view_left"), "0");
}

TEST(ReplayLatch, ArrowKeysReachTheLatchAsTheGameSeesThem) {
  struct Case {
    const char* dump;
    const char *up, *right, *left;
  };
  // Right went up at 1030 ms: the hold ends 300 updates after the last update that saw it down.
  const Case cases[] = {
      {"tapped", "0", "1", "0"},
      {"still-held", "0", "1", "0"},
      {"released", "0", "0", "0"},
      {"two-keys", "0", "0", "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dump);
    const auto state = LoadState(c.dump);
    EXPECT_EQ(state.at("held_up"), c.up);
    EXPECT_EQ(state.at("held_right"), c.right);
    EXPECT_EQ(state.at("held_left"), c.left);
    EXPECT_EQ(state.at("held_down"), "0");
  }
}

long Num(const std::map<std::string, std::string>& state, const char* key) {
  return std::stol(state.at(key));
}

TEST(ReplayWalk, MenuCreatureWaitsThenWalksIntoNewGame) {
  const auto waiting = LoadState("menu-waiting");
  // Before the first game the creature counts as dead: it waits invisible at the entrance.
  EXPECT_EQ(waiting.at("game_state"), "1");
  EXPECT_GT(Num(waiting, "dying_timer"), 0);
  EXPECT_EQ(Num(waiting, "player_x"), 512);
  const auto walking = LoadState("menu-walking");
  EXPECT_EQ(walking.at("game_state"), "1");
  EXPECT_EQ(Num(walking, "dying_timer"), 0);
  EXPECT_EQ(Num(walking, "player_x"), 448);  // turned into the NEW GAME drop (column 7)
  EXPECT_EQ(walking.at("player_direction"), "2");
  EXPECT_EQ(Num(walking, "dots"), Num(waiting, "dots"));  // the menu's dots are never eaten
  const auto level0 = LoadState("level0");
  EXPECT_EQ(level0.at("game_state"), "2");
  EXPECT_EQ(level0.at("level"), "0");
  EXPECT_EQ(Num(level0, "max_energy"), 2000);
  EXPECT_EQ(Num(level0, "capsule_count"), 4);
}

TEST(ReplayWalk, EatingDotsGivesEnergyOneForOne) {
  const auto level0 = LoadState("level0");
  const auto eating = LoadState("eating");
  EXPECT_LT(Num(eating, "player_x"), Num(level0, "player_x"));
  EXPECT_GT(Num(eating, "energy"), Num(level0, "energy"));
  EXPECT_EQ(Num(eating, "energy") - Num(level0, "energy"),
            Num(level0, "dots") - Num(eating, "dots"));
}

TEST(ReplayWalk, TheCapsuleFliesIntoTheHudAndStartsPowerMode) {
  const auto flying = LoadState("capsule-flying");
  EXPECT_EQ(Num(flying, "capsules_delivered"), 0);
  EXPECT_GT(Num(flying, "power_timer"), 900);
  const auto home = LoadState("capsule-home");
  EXPECT_EQ(Num(home, "capsules_delivered"), 1);
  EXPECT_EQ(Num(home, "capsules_left"), 3);
  EXPECT_EQ(home.at("exit_open"), "0");
  EXPECT_TRUE(TraceHas("sound mut.wav"));
  EXPECT_FALSE(TraceHas("exit_open.wav"));
}

}  // namespace
