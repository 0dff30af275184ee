// Checks of what the replay runs of the real program wrote (captures, state dumps, trace).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "check.h"

namespace {

using namespace replay::check;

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
  EXPECT_FALSE(std::filesystem::exists(OutDir() + "/never.txt"));
  EXPECT_FALSE(TraceHas("messagebox"));
  EXPECT_TRUE(TraceHas("sound amb0.wav loop"));
}

TEST(ReplayMissing, BoxNamesTheMissingEntryAndNothingRuns) {
  const std::vector<std::string> trace = LoadTrace();
  ASSERT_EQ(trace.size(), 1u);
  EXPECT_EQ(trace[0], "0 messagebox !!!: No wall.bmp resource!");
  EXPECT_FALSE(std::filesystem::exists(OutDir() + "/never.txt"));
}

TEST(ReplayMenu, StartsIntoTheMenuLevelWithEveryResource) {
  EXPECT_FALSE(TraceHas("messagebox"));
  EXPECT_FALSE(TraceHas("bad-file"));
  const auto start = LoadState("start");
  EXPECT_EQ(Mismatches(start, {{"game_state", "1"},
                               {"level", "-1"},
                               {"grid_width", "16"},
                               {"grid_height", "12"},
                               {"capsule_count", "0"},
                               {"capsules_delivered", "0"},
                               {"enemies_waiting", "5"},
                               {"roster", "VMGBH"}}),
            "");
  // The player stands in the entrance (8, 9), facing left to the top of the NEW GAME drop.
  EXPECT_EQ(
      Mismatches(start, {{"player_x", "512"}, {"player_y", "576"}, {"player_direction", "4"}}), "");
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

// Pixels of a rectangle brighter than `level` in every channel (text, glows, the creature).
int BrightPixels(const replay::Image& image, int x0, int y0, int w, int h, int level = 200) {
  int n = 0;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) {
      const Rgba p = PixelAt(image, x, y);
      n += p.r > level && p.g > level && p.b > level;
    }
  return n;
}

TEST(ReplayMenu, ShowsTheTintedLevelTheExitsTheirLabelsAndTheLogo) {
  const replay::Image menu = LoadCapture("menu");
  // The two open exits are green hatches, the closed CONTINUE one amber.
  for (int x : {64, 448}) {
    const auto open = MeanColour(menu, x + 16, 720, 32, 32);
    EXPECT_GT(open.g, open.r + 40) << x;
    EXPECT_GT(open.g, open.b + 40) << x;
  }
  const auto closed = MeanColour(menu, 336, 720, 32, 32);
  EXPECT_GT(closed.r, closed.b + 60);
  // White labels above each of them, and nothing but level where no label is.
  EXPECT_GT(BrightPixels(menu, 86, 680, 30, 14), 15);
  EXPECT_GT(BrightPixels(menu, 327, 680, 60, 14), 30);
  EXPECT_GT(BrightPixels(menu, 452, 680, 60, 14), 30);
  EXPECT_EQ(BrightPixels(menu, 200, 680, 60, 14), 0);
  // The title glows across the screen's upper half.
  EXPECT_GT(BrightPixels(menu, 200, 235, 600, 45, 180), 2000);
  // Walls are drawn in the menu's cyan tint (80, 220, 230): no red to speak of.
  const auto wall = MeanColour(menu, 0, 0, 64, 64);
  EXPECT_GT(wall.b, wall.r + 40);
  EXPECT_GT(wall.g, wall.r + 40);
}

// Relative luminance of a pixel (linear light), the measure legibility contrast is judged in.
double Luminance(const Rgba& p) {
  const auto linear = [](uint8_t v) {
    const double c = v / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(p.r) + 0.7152 * linear(p.g) + 0.0722 * linear(p.b);
}

TEST(ReplayMenu, LabelsStandOutFromWhatLiesAroundThem) {
  // The labels sit on tubes strewn with coloured dots; legible means even the brightest pixel
  // framing the lettering leaves the contrast of small text (7 : 1). The frame is two to three
  // pixels off the lettering's box, past the glyphs' soft edges.
  const replay::Image menu = LoadCapture("menu");
  struct Label {
    const char* text;
    int x0, x1;  // a span holding the whole label and nothing else bright
  };
  for (const Label& label :
       {Label{"EXIT", 80, 120}, Label{"CONTINUE", 320, 392}, Label{"NEW GAME", 446, 520}}) {
    int left = label.x1, right = label.x0, top = 700, bottom = 670;
    double ink = 0;
    int inkPixels = 0;
    for (int y = 670; y < 700; ++y)
      for (int x = label.x0; x < label.x1; ++x) {
        const Rgba p = PixelAt(menu, x, y);
        if (std::min({p.r, p.g, p.b}) <= 200) continue;
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
        ink += Luminance(p), ++inkPixels;
      }
    ASSERT_GT(inkPixels, 15) << label.text;
    double brightestAround = 0;
    for (int y = top - 2; y <= bottom + 2; ++y)
      for (int x = left - 3; x <= right + 3; ++x)
        if (x < left - 1 || x > right + 1 || y < top || y > bottom)
          brightestAround = std::max(brightestAround, Luminance(PixelAt(menu, x, y)));
    EXPECT_GE((ink / inkPixels + 0.05) / (brightestAround + 0.05), 7.0) << label.text;
  }
}

// Virtual time of the first trace line holding `part` at or after `from` ms; -1 when none.
long FirstTraceAt(const std::string& part, long from = 0) {
  for (const std::string& line : LoadTrace()) {
    const long at = std::stol(line.substr(0, line.find(' ')));
    if (at >= from && line.find(part) != std::string::npos) return at;
  }
  return -1;
}

TEST(ReplayNewGame, OneArrowFromTheMenusStartLeadsIntoPlay) {
  const auto playing = LoadState("playing");
  EXPECT_EQ(playing.at("game_state"), "2");
  EXPECT_EQ(playing.at("level"), "0");
}

TEST(ReplayMenuIdle, WithoutAKeyNoExitIsTakenAndTheWayToExitEndsTheGame) {
  for (const char* name : {"waiting", "still-waiting"}) {
    const auto state = LoadState(name);
    EXPECT_EQ(state.at("game_state"), "1") << name;
    EXPECT_EQ(Num(state, "dying_timer"), 0) << name;
    // At the top of the NEW GAME drop, column 7, row 9.
    EXPECT_EQ(Num(state, "player_x"), 448) << name;
    EXPECT_EQ(Num(state, "player_y"), 576) << name;
  }
  const auto up = LoadState("up");
  EXPECT_EQ(Num(up, "player_x"), 448);
  EXPECT_EQ(Num(up, "player_y"), 448);
  EXPECT_FALSE(std::filesystem::exists(replay::check::OutDir() + "/never.txt"));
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

TEST(ReplayWalk, PlayShowsTheCreatureTheHudAndTheLevelTint) {
  const replay::Image shot = LoadCapture("eating");
  const auto state = LoadState("eating");
  const int cx = static_cast<int>(Num(state, "player_x") - Num(state, "view_left") + 32);
  const int cy = static_cast<int>(Num(state, "player_y") - Num(state, "view_top") + 32);
  // The creature's glowing core and shell where the state says it is, not one cell over.
  EXPECT_GT(BrightPixels(shot, cx - 24, cy - 24, 48, 48, 150), 40);
  EXPECT_LT(BrightPixels(shot, cx + 40, cy - 24, 48, 48, 150), 10);
  // Level 0's violet tint (200, 120, 255) on the walls above.
  const auto wall = MeanColour(shot, cx - 32, cy - 96, 64, 64);
  EXPECT_GT(wall.b, wall.g + 20);
  // The HUD panel sits at the bottom left; its energy bar is green where it is lit.
  const auto bar = MeanColour(shot, 14, 726, 12, 12);
  EXPECT_GT(bar.g, bar.r + 30);
  EXPECT_GT(bar.g, bar.b + 60);
}

TEST(ReplayWalk, AnEmitterFiresABoltAcrossItsTube) {
  const auto idle = LoadState("spark-idle");
  const auto firing = LoadState("spark");
  EXPECT_GE(Num(idle, "sparker0_timer"), 33);
  EXPECT_LT(Num(firing, "sparker0_timer"), 33);
  EXPECT_GT(FirstTraceAt("sound spark.wav", 5000), 0);
  const int x = static_cast<int>(Num(firing, "sparker0_x") - Num(firing, "view_left"));
  const int y = static_cast<int>(Num(firing, "sparker0_y") - Num(firing, "view_top"));
  const int before = BrightPixels(LoadCapture("spark-idle"), x - 30, y - 8, 60, 16, 180);
  const int during = BrightPixels(LoadCapture("spark"), x - 30, y - 8, 60, 16, 180);
  EXPECT_LT(before, 5);
  EXPECT_GT(during, 20);
}

TEST(ReplayWalk, TheCapsuleFliesIntoTheHudAndStartsPowerMode) {
  const replay::Image flyingShot = LoadCapture("capsule-flying");
  const replay::Image homeShot = LoadCapture("capsule-home");
  // The first capsule icon of the HUD's row lights once it has arrived.
  const auto before = MeanColour(flyingShot, 10, 743, 8, 8);
  const auto after = MeanColour(homeShot, 10, 743, 8, 8);
  EXPECT_GT(after.r + after.g + after.b, before.r + before.g + before.b + 60);
  // The countdown "0:10" beside the powered creature, in green.
  const auto flying = LoadState("capsule-flying");
  const int tx = static_cast<int>(Num(flying, "player_x") - Num(flying, "view_left") + 56);
  const int ty = static_cast<int>(Num(flying, "player_y") - Num(flying, "view_top") + 8);
  int green = 0;
  for (int y = ty; y < ty + 12; ++y)
    for (int x = tx; x < tx + 24; ++x) {
      const auto p = PixelAt(flyingShot, x, y);
      green += p.g > 180 && p.r < 160;
    }
  EXPECT_GT(green, 8);
  EXPECT_EQ(Num(flying, "capsules_delivered"), 0);
  EXPECT_GT(Num(flying, "power_timer"), 900);
  const auto home = LoadState("capsule-home");
  EXPECT_EQ(Num(home, "capsules_delivered"), 1);
  EXPECT_EQ(Num(home, "capsules_left"), 3);
  EXPECT_EQ(home.at("exit_open"), "0");
  EXPECT_TRUE(TraceHas("sound mut.wav"));
  EXPECT_FALSE(TraceHas("exit_open.wav"));
}

TEST(ReplayLevel0, FourCapsulesOpenTheExitAndItLeadsToLevelOne) {
  const auto start = LoadState("start");
  EXPECT_EQ(start.at("level"), "0");
  EXPECT_EQ(Num(start, "capsule_count"), 4);
  long delivered = 0, energy = Num(start, "energy");
  for (const char* name : {"capsule1", "capsule2", "capsule3", "all-in"}) {
    SCOPED_TRACE(name);
    const auto state = LoadState(name);
    EXPECT_EQ(Num(state, "capsules_delivered"), ++delivered);
    EXPECT_EQ(Num(state, "capsules_left"), 4 - delivered);
    EXPECT_GT(Num(state, "power_timer"), 0);
    EXPECT_GT(Num(state, "energy"), energy);  // dots all the way
    energy = Num(state, "energy");
    EXPECT_EQ(state.at("exit_open"), delivered == 4 ? "1" : "0");
  }
  // Power running out sounds its warnings; the exit opened once, after the fourth capsule.
  EXPECT_GT(FirstTraceAt("sound bonusend.wav"), 0);
  EXPECT_GT(FirstTraceAt("sound exit_open.wav"), 25000);
  const auto atExit = LoadState("at-exit");
  EXPECT_EQ(atExit.at("level"), "0");
  const auto next = LoadState("level1");
  EXPECT_EQ(next.at("level"), "1");
  EXPECT_EQ(Num(next, "capsules_delivered"), 0);
  EXPECT_EQ(Num(next, "capsule_count"), 6);
  EXPECT_GE(Num(next, "energy"), Num(atExit, "energy"));
}

TEST(ReplayLevel0, TheOpenExitAndTheFullCapsuleRowShow) {
  const replay::Image shot = LoadCapture("at-exit");
  const auto state = LoadState("at-exit");
  // Exit (11, 2): the green open hatch.
  const int x = static_cast<int>(11 * 64 + 16 - Num(state, "view_left"));
  const int y = static_cast<int>(2 * 64 + 16 - Num(state, "view_top"));
  const auto hatch = MeanColour(shot, x, y, 32, 32);
  EXPECT_GT(hatch.g, hatch.r);
  EXPECT_GT(hatch.g, hatch.b);
  // All four capsule icons lit in the HUD, and none beyond them.
  const replay::Image next = LoadCapture("level1");
  for (int i = 0; i < 4; ++i) {
    const auto lit = MeanColour(shot, 10 + 8 * i + 1, 744, 6, 6);
    const auto dim = MeanColour(next, 10 + 8 * i + 1, 744, 6, 6);  // level 1: none delivered
    EXPECT_GT(lit.r + lit.g + lit.b, dim.r + dim.g + dim.b + 60) << i;
  }
}

TEST(ReplayArena, EnemiesLeaveTheReplicatorOneByOne) {
  const auto start = LoadState("level0");
  EXPECT_EQ(start.at("roster"), "HV");
  EXPECT_EQ(Num(start, "enemies_waiting"), 2);
  const auto first = LoadState("first-out");
  EXPECT_EQ(Num(first, "enemies_waiting"), 1);
  EXPECT_EQ(Num(first, "enemy0_home_timer"), 0);
  EXPECT_GT(Num(first, "enemy1_home_timer"), 0);
  // Out of the pod and climbing the tube above it.
  EXPECT_LT(Num(first, "enemy0_y"), Num(start, "enemy0_y"));
  EXPECT_EQ(Num(first, "enemy1_y"), Num(start, "enemy1_y"));
  const auto second = LoadState("second-out");
  EXPECT_EQ(Num(second, "enemies_waiting"), 0);
  EXPECT_TRUE(TraceHas("sound replicator.wav"));
}

TEST(ReplayArena, ContactDrainsEnergyAndTheCreatureComesBack) {
  const auto before = LoadState("before-contact");
  EXPECT_EQ(Num(before, "dying_timer"), 0);
  EXPECT_GT(Num(before, "energy"), 150);
  // The hunter reaches it: 50 energy an update while they overlap, until it is gone.
  const long firstHit = FirstTraceAt("sound hit.wav", 17000);
  const long death = FirstTraceAt("sound enemyd.wav", 17000);
  ASSERT_GT(firstHit, 0);
  EXPECT_GE(death, firstHit);
  EXPECT_LT(death - firstHit, 200);
  const auto caught = LoadState("caught");
  EXPECT_LE(Num(caught, "energy"), 0);
  EXPECT_GT(Num(caught, "dying_timer"), 0);
  const auto back = LoadState("back");
  EXPECT_EQ(Num(back, "dying_timer"), 0);
  EXPECT_EQ(Num(back, "energy"), 200);
}

TEST(ReplayArena, PowerModeDestroysTheHunterWhichRacesHome) {
  const auto power = LoadState("bonus-power");
  EXPECT_GT(Num(power, "power_timer"), 900);
  EXPECT_GT(FirstTraceAt("sound bonus_enter.wav"), 0);
  const auto destroyed = LoadState("destroyed");
  EXPECT_GT(Num(destroyed, "power_timer"), 0);
  EXPECT_LT(Num(destroyed, "enemy0_health"), 1);
  EXPECT_EQ(Num(destroyed, "enemies_fleeing"), 1);
  EXPECT_GT(FirstTraceAt("sound enemyd.wav", 30600), 0);
  // Fleeing towards the replicator (at x 576 + 32): closer three seconds later.
  const auto fleeing = LoadState("fleeing");
  EXPECT_LT(Num(fleeing, "enemy0_health"), 1);
  EXPECT_LT(std::abs(Num(fleeing, "enemy0_x") - 576), std::abs(Num(destroyed, "enemy0_x") - 576));
  const auto home = LoadState("home-again");
  EXPECT_EQ(Num(home, "enemy0_health"), 10);
  EXPECT_GT(Num(home, "enemy0_home_timer"), 0);
  EXPECT_EQ(Num(home, "enemies_waiting"), 1);
  EXPECT_GT(FirstTraceAt("sound enter_replicator.wav"), FirstTraceAt("sound enemyd.wav", 30600));
}

TEST(ReplayArena, ShowsEnemiesAliveAndFleeing) {
  // The fleeing hunter is a small red glow where the state puts it.
  const replay::Image shot = LoadCapture("fleeing");
  const auto state = LoadState("fleeing");
  const int x = static_cast<int>(Num(state, "enemy0_x") - Num(state, "view_left") + 32);
  const int y = static_cast<int>(Num(state, "enemy0_y") - Num(state, "view_top") + 32);
  const auto glow = MeanColour(shot, x - 6, y - 6, 12, 12);
  EXPECT_GT(glow.r, glow.g + 60);
  EXPECT_GT(glow.r, glow.b + 60);
  // The wanderer, alive, drawn full size in its orange.
  const int vx = static_cast<int>(Num(state, "enemy1_x") - Num(state, "view_left") + 32);
  const int vy = static_cast<int>(Num(state, "enemy1_y") - Num(state, "view_top") + 32);
  const auto body = MeanColour(shot, vx - 10, vy - 10, 20, 20);
  EXPECT_GT(body.r, body.b + 40);
  EXPECT_GT(body.g, body.b);
}

TEST(ReplayArena, TheCapsuleOpensTheExitAndTheExitLeadsToLevelOne) {
  const auto open = LoadState("exit-open");
  EXPECT_EQ(Num(open, "capsules_delivered"), 1);
  EXPECT_EQ(open.at("exit_open"), "1");
  EXPECT_GT(FirstTraceAt("sound exit_open.wav"), 0);
  const auto next = LoadState("level1");
  EXPECT_EQ(next.at("level"), "1");
  EXPECT_EQ(Num(next, "grid_width"), 30);
  EXPECT_EQ(Num(next, "grid_height"), 20);
  EXPECT_EQ(Num(next, "capsules_delivered"), 0);
  EXPECT_EQ(Num(next, "power_timer"), 0);
  EXPECT_GE(Num(next, "energy"), Num(open, "energy"));  // energy carries over
  EXPECT_EQ(next.at("roster"), "VMGH");
  // The open exit's green hatch shows where the exit was.
  const replay::Image shot = LoadCapture("exit-open");
  const auto hatch = MeanColour(shot, static_cast<int>(16 * 64 + 16 - Num(open, "view_left")),
                                static_cast<int>(5 * 64 + 16 - Num(open, "view_top")), 32, 32);
  EXPECT_GT(hatch.g, hatch.r);
  EXPECT_GT(hatch.g, hatch.b);
}

TEST(ReplayTap, ArrowTapsShorterThanAFrameTurnTheCreature) {
  // Left went down and up between two frames; the update after them still saw it.
  const auto tapped = LoadState("tapped");
  EXPECT_EQ(tapped.at("held_left"), "1");
  // Then the same route as the walk replay's longer presses: into the NEW GAME drop.
  const auto turned = LoadState("turned");
  EXPECT_EQ(Num(turned, "player_x"), 448);
  EXPECT_EQ(turned.at("player_direction"), "2");
  EXPECT_GT(Num(turned, "player_y"), 384);
}

TEST(ReplayElsewhere, FindsItsArchiveAndDrawsTheSameMenu) {
  EXPECT_FALSE(TraceHas("messagebox"));
  EXPECT_FALSE(TraceHas("missing-file"));
  EXPECT_EQ(LoadState("menu").at("game_state"), "1");
  // The start replay ran from the game's own folder with the same seed and timing.
  const replay::Image here = LoadCapture("menu");
  const replay::Image home = replay::check::LoadPng(replay::check::OutDir() + "/../start/menu.png");
  ASSERT_EQ(here.width, home.width);
  ASSERT_EQ(here.height, home.height);
  EXPECT_EQ(replay::check::DifferentShare(here, home, 0), 0.0);
}

TEST(ReplayFullScreen, AltEnterSwitchesToTheDesktopSizeAndBackToTheSameWindow) {
  const auto windowed = LoadState("windowed");
  const auto full = LoadState("full");
  const auto again = LoadState("windowed-again");
  EXPECT_EQ(windowed.at("full_screen"), "0");
  EXPECT_EQ(full.at("full_screen"), "1");
  EXPECT_EQ(again.at("full_screen"), "0");
  // Full screen takes the desktop's size, which is larger than the window here.
  EXPECT_GT(Num(full, "window_width"), Num(windowed, "window_width"));
  EXPECT_GT(Num(full, "window_height"), Num(windowed, "window_height"));
  EXPECT_EQ(Num(again, "window_width"), Num(windowed, "window_width"));
  EXPECT_EQ(Num(again, "window_height"), Num(windowed, "window_height"));
  // Enter without Alt is the game's key, not the window's.
  EXPECT_EQ(LoadState("plain-enter").at("full_screen"), "0");
  EXPECT_GE(FirstTraceAt("window full-screen"), 600);
  EXPECT_GE(FirstTraceAt("window windowed"), 1100);
  EXPECT_EQ(FirstTraceAt("window full-screen", 1100), -1);
}

TEST(ReplayFullScreen, ThePictureKeepsItsOwnSizeInAnyWindow) {
  const auto resized = LoadState("resized");
  EXPECT_EQ(Num(resized, "window_width"), 800);
  EXPECT_EQ(Num(resized, "window_height"), 500);
  for (const char* name : {"full", "resized"}) {
    const replay::Image shot = LoadCapture(name);
    EXPECT_EQ(shot.width, 1024) << name;
    EXPECT_EQ(shot.height, 768) << name;
    // The whole menu is there: the labels along the bottom and the title.
    EXPECT_GT(BrightPixels(shot, 452, 680, 60, 14), 30) << name;
    EXPECT_GT(BrightPixels(shot, 200, 235, 600, 45, 180), 2000) << name;
  }
}

TEST(ReplayPause, LeavingTheWindowPausesPlayAndComingBackResumes) {
  // The menu goes on while the player is away.
  const auto menuAway = LoadState("menu-away");
  EXPECT_EQ(menuAway.at("away"), "1");
  EXPECT_EQ(menuAway.at("paused"), "0");
  const auto playing = LoadState("playing");
  const auto away = LoadState("away");
  const auto stillAway = LoadState("still-away");
  const auto back = LoadState("back");
  ASSERT_EQ(playing.at("game_state"), "2");
  EXPECT_EQ(playing.at("paused"), "0");
  EXPECT_EQ(away.at("paused"), "1");
  EXPECT_EQ(away.at("paused_by_key"), "0");
  // Nothing moves for the 800 ms away, though updates keep coming.
  for (const char* key : {"player_x", "player_y", "energy", "enemy0_x", "enemy0_y"})
    EXPECT_EQ(away.at(key), stillAway.at(key)) << key;
  EXPECT_GT(Num(stillAway, "updates"), Num(away, "updates"));
  EXPECT_EQ(back.at("paused"), "0");
  EXPECT_NE(back.at("player_x"), stillAway.at("player_x"));
  // Minimising is being away as well.
  EXPECT_EQ(LoadState("minimized").at("paused"), "1");
  EXPECT_EQ(LoadState("restored").at("paused"), "0");
}

TEST(ReplayPause, PPausesPlayUntilPressedAgain) {
  const auto paused = LoadState("p-paused");
  const auto still = LoadState("p-still");
  const auto resumed = LoadState("p-resumed");
  EXPECT_EQ(paused.at("paused_by_key"), "1");
  EXPECT_EQ(paused.at("paused"), "1");
  for (const char* key : {"player_x", "player_y", "energy", "enemy0_x", "held_left"})
    EXPECT_EQ(paused.at(key), still.at(key)) << key;
  EXPECT_EQ(resumed.at("paused"), "0");
  EXPECT_NE(resumed.at("player_x"), still.at("player_x"));
}

TEST(ReplayPause, ThePausedPictureIsDimmedAndSaysSo) {
  using replay::check::MeanColour;
  const replay::Image playing = LoadCapture("playing");
  for (const char* name : {"away", "p-paused"}) {
    SCOPED_TRACE(name);
    const replay::Image paused = LoadCapture(name);
    // The level's walls at the top left: the same view, dimmed to well under two thirds.
    EXPECT_LT(MeanColour(paused, 0, 0, 64, 64).b * 3, MeanColour(playing, 0, 0, 64, 64).b * 2);
    // "PAUSED" large and green across the middle, where play showed none of that green.
    int green = 0, before = 0;
    for (int y = 350; y < 400; ++y)
      for (int x = 420; x < 600; ++x) {
        const auto p = replay::check::PixelAt(paused, x, y),
                   q = replay::check::PixelAt(playing, x, y);
        green += p.g > 200 && p.r < 160;
        before += q.g > 200 && q.r < 160;
      }
    EXPECT_GT(green, before + 700);
  }
}

TEST(ReplayPad, TheControllerSteersPausesAndEndsTheGame) {
  EXPECT_EQ(LoadState("plugged").at("pads"), "1");
  // The d-pad and the stick took the walk's route into the game.
  const auto walking = LoadState("menu-walking");
  EXPECT_EQ(Num(walking, "player_x"), 448);
  EXPECT_EQ(walking.at("player_direction"), "2");
  EXPECT_EQ(LoadState("level0").at("game_state"), "2");
  EXPECT_EQ(LoadState("stick-held").at("held_left"), "1");
  EXPECT_EQ(LoadState("pad-paused").at("paused_by_key"), "1");
  EXPECT_EQ(LoadState("pad-resumed").at("paused"), "0");
  EXPECT_EQ(LoadState("dpad-up").at("held_up"), "1");
  EXPECT_EQ(LoadState("unplugged").at("pads"), "0");
  // B, on a controller plugged in again, ended the game before the last dump.
  EXPECT_FALSE(std::filesystem::exists(replay::check::OutDir() + "/never.txt"));
}

// A minute of play mixed on the virtual clock: the hunter's touch, the bonus, an enemy destroyed
// and level 1's enemies, over the ambient loop.
TEST(ReplayMix, AMinuteOfPlayMixesWithHeadroom) {
  EXPECT_EQ(HeadroomFaults(LoadSound(), 60.0, -1.0), "");
}

TEST(ReplayMix, ATouchThatGoesOnSoundsItsHitOnceATenthOfASecond) {
  // The hunter's touch asks for hit.wav every update or two; the trace keeps each of them, and
  // those that came while the last start was still beginning say they were dropped.
  std::vector<long> played;
  int dropped = 0;
  for (const TraceEntry& e : LoadTraceEntries()) {
    if (e.kind != "sound" || e.detail.rfind("hit.wav", 0) != 0) continue;
    if (e.detail == "hit.wav dropped")
      ++dropped;
    else
      played.push_back(e.ms);
  }
  ASSERT_GE(played.size(), 2u);
  EXPECT_GT(dropped, 0);
  for (size_t i = 1; i < played.size(); ++i)
    EXPECT_GE(played[i] - played[i - 1], 100)
        << "hit.wav started at " << played[i - 1] << " and again at " << played[i] << " ms";
}

}  // namespace
