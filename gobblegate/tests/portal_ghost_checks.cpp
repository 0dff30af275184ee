// Checks of the portal gun and the ghosts as the real program showed them under the replay
// harness: the training maze finished through the gun's portals, and a ghost's life in level 1.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "check.h"

namespace {

using namespace replay::check;

// The numbers of a dumped record such as "x y state heading scared release".
std::vector<double> Fields(const State& s, const std::string& key) {
  std::istringstream in(s.at(key));
  std::vector<double> out;
  for (double v; in >> v;) out.push_back(v);
  return out;
}

// Where the centre of maze cell (cx, cy) shows on screen: the hero at the centre, the maze
// turned by the view angle about him.
std::pair<int, int> OnScreen(const State& s, double cx, double cy) {
  const double hx = Num(s, "hero_x"), hy = Num(s, "hero_y");
  const double camX = std::nearbyint(hx * 16 - 320), camY = std::nearbyint(hy * 16 - 240);
  const double a = Num(s, "view_angle") * M_PI / 180;
  const double dx = cx * 16 - camX - 320, dy = cy * 16 - camY - 240;
  return {int(std::lround(dx * std::cos(a) - dy * std::sin(a) + 320)),
          int(std::lround(dx * std::sin(a) + dy * std::cos(a) + 240))};
}

Rgba Around(const std::string& capture, const State& s, double cx, double cy, int half = 6) {
  const auto [x, y] = OnScreen(s, cx, cy);
  return MeanColour(LoadCapture(capture), x - half, y - half, 2 * half, 2 * half);
}

int Sum(const Rgba& c) {
  return c.r + c.g + c.b;
}

int CountTrace(const std::string& what) {
  return int(TraceLinesWith(what).size());
}

TEST(TrainingFinish, TheGunOpensBothPortalsWhereTheShotsHit) {
  const State flying = LoadState("shot_flying");
  ASSERT_EQ(flying.at("shots"), "1");
  const auto shot = Fields(flying, "shot1");  // x y heading portal
  EXPECT_EQ(shot[0], 18);
  EXPECT_GT(shot[1], 15.5);  // on its way down the gated corridor
  EXPECT_LT(shot[1], 28);
  EXPECT_EQ(shot[3], 1);

  const State open = LoadState("portals_open");
  EXPECT_EQ(open.at("shots"), "0");
  // Orange on the end panel, facing up the corridor; blue on the room's right-hand panel.
  EXPECT_EQ(open.at("portal1"), "18 28 270");
  EXPECT_EQ(open.at("portal2"), "22 15 180");
  EXPECT_EQ(CountTrace("portalgun_shoot1.wav"), 1);
  EXPECT_EQ(CountTrace("portalgun_shoot2.wav"), 1);
  EXPECT_EQ(CountTrace("portalopen"), 2);
}

TEST(TrainingFinish, NearTheBluePortalTheHeroSeesTheCorridorInFrontOfTheOrangeOne) {
  // Two cells behind the blue portal lies wall; with the portals open the view there shows the
  // dark floor of the corridor in front of the orange portal instead.
  const State gate = LoadState("at_gate");
  const State view = LoadState("view");
  EXPECT_GT(Sum(Around("at_gate", gate, 24, 15)), 180);
  EXPECT_LT(Sum(Around("view", view, 24, 15)), 150);
  // The hero walks towards the blue portal: the orange one, its partner, glows.
  EXPECT_GT(Num(view, "portal1_glow"), 0);
  EXPECT_EQ(Num(view, "portal2_glow"), 0);
}

TEST(TrainingFinish, ThroughThePortalsBehindTheGateAndBackToTheMenu) {
  const State through = LoadState("through");
  EXPECT_EQ(Num(through, "hero_x"), 18);
  EXPECT_GT(Num(through, "hero_y"), 17);
  EXPECT_LT(Num(through, "hero_y"), 28);
  // A quarter turn between the portals: the view turned with him.
  EXPECT_EQ(through.at("view_angle"), "360");
  EXPECT_GE(CountTrace("portalexit"), 2);  // the green pair, then the gun's pair

  const State done = LoadState("finished");
  EXPECT_EQ(done.at("state"), "menu");
  EXPECT_EQ(done.at("map_file"), "Data/Maps/menu.bmp");
  // Every pellet (123 × 10) and both energizers (2 × 100) of the training maze.
  EXPECT_EQ(done.at("score"), "1430");
}

TEST(Ghosts, TheGhostLeavesItsHouseAndHunts) {
  // During the chase picture the ghost waits in its house.
  const State start = LoadState("entered");
  EXPECT_EQ(start.at("state"), "intermission");
  EXPECT_EQ(start.at("ghosts"), "1");
  const auto home = Fields(start, "ghost1");
  EXPECT_EQ(home[0], 8);
  EXPECT_EQ(home[1], 8);
  EXPECT_EQ(home[2], 0);  // hunting
  EXPECT_EQ(home[5], 0);  // the first ghost leaves at once

  const auto leaving = Fields(LoadState("leaving"), "ghost1");
  EXPECT_LT(leaving[1], 7.5);  // through the gate above the house

  auto distance = [](const State& s) {
    const auto g = Fields(s, "ghost1");
    return std::hypot(g[0] - Num(s, "hero_x"), g[1] - Num(s, "hero_y"));
  };
  const State early = LoadState("chasing_early"), later = LoadState("chasing");
  EXPECT_LT(distance(later), distance(early) - 1);  // closing in on the waiting hero

  // The hunter shows in its own orange-red colour.
  const auto g = Fields(later, "ghost1");
  const auto c = Around("chasing", later, g[0], g[1], 4);
  EXPECT_GT(c.r, c.b + 60);
}

TEST(Ghosts, AnEnergizerScaresItAndTheHeroEatsIt) {
  const State scared = LoadState("scared");
  const auto g = Fields(scared, "ghost1");
  EXPECT_EQ(g[2], 2);
  EXPECT_GT(g[4], 7000);  // scared time left
  const auto c = Around("scared", scared, g[0], g[1], 4);
  EXPECT_GT(c.b, c.r + 40);  // the scared body is blue

  const State before = LoadState("before_bite"), after = LoadState("bitten");
  EXPECT_EQ(Fields(before, "ghost1")[2], 2);
  EXPECT_EQ(Fields(after, "ghost1")[2], 1);  // eaten: only the eyes are left
  EXPECT_EQ(Num(after, "score") - Num(before, "score"), 500);

  // The eyes alone: no orange body where the ghost is.
  const State eyes = LoadState("eyes");
  const auto e = Fields(eyes, "ghost1");
  EXPECT_EQ(e[2], 1);
  const auto ec = Around("eyes", eyes, e[0], e[1], 6);
  EXPECT_LT(ec.r, ec.b + 30);
}

TEST(Ghosts, TheEyesGoHomeTheGhostHuntsAgainAndCatchesTheHero) {
  const auto home = Fields(LoadState("home_again"), "ghost1");
  EXPECT_EQ(home[2], 0);
  EXPECT_LT(std::hypot(home[0] - 8, home[1] - 8), 1.5);

  const State before = LoadState("about_to_catch");
  EXPECT_EQ(before.at("lives"), "5");
  EXPECT_EQ(before.at("state"), "play");
  const State caught = LoadState("caught");
  EXPECT_EQ(caught.at("lives"), "4");
  EXPECT_EQ(caught.at("state"), "intermission");
  EXPECT_EQ(caught.at("ghost1").substr(0, 4), "8 8 ");  // back in its house
  EXPECT_EQ(Num(caught, "hero_x"), 10);                 // and the hero at his start
  EXPECT_EQ(Num(caught, "hero_y"), 13);
}

}  // namespace
