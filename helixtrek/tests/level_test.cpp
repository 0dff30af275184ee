// Building levels from their text: header, grid, dots, capsules, emitters, enemies, the flow
// field, and the shipped level texts themselves.
#include "level.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>

#include "archive.h"
#include "enemies.h"
#include "game.h"
#include "player.h"
#include "random.h"
#include "scd_writer.h"

namespace helixtrek {
namespace {

// Seeds the generator with 7 before each build, so the random parts of a level (dot places and
// colours, capsule spins, bonus timer) come out the same on every run. `n` is the level number: 0
// builds a play level, -1 the menu.
void Build(std::vector<std::string> lines, int n = 0) {
  SeedRandom(7);
  BuildLevelFromLines(std::move(lines), n);
}

// Sums the `active` flags over all the dot slots of the cell. Slots come in blocks of six, so a
// cell with its centre and one arm filled gives 12.
int ActiveDots(const Cell& cell) {
  int n = 0;
  for (const Dot& d : cell.dots) n += d.active;
  return n;
}

// The expected names follow the C++ remainder, which takes the sign of the dividend: 5 % 4 is 1,
// -5 % 4 is -1 and gives "level-1" like the menu, while -4 % 4 is plain 0.
TEST(LevelText, EntryNamesWrapEveryFourLevelsAndKeepTheSign) {
  const std::pair<int, const char*> cases[] = {{-1, "level-1"}, {0, "level0"}, {3, "level3"},
                                               {4, "level0"},   {5, "level1"}, {11, "level3"},
                                               {-5, "level-1"}, {-4, "level0"}};
  for (auto [n, name] : cases) EXPECT_EQ(LevelEntryName(n), name) << n;
}

// "\r\n" has to count as one break, or each line of such a file would be followed by an empty one
// and the map would shift. An empty line in the middle is kept, because the second line is the
// roster and may be blank; a break at the very end adds no line.
TEST(LevelText, SplitsAtEveryKindOfLineBreak) {
  EXPECT_EQ(SplitLines("a\r\nb\nc\rd"), (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_EQ(SplitLines("a\n\nb\n"), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_EQ(SplitLines("a\r\n"), (std::vector<std::string>{"a"}));
  EXPECT_TRUE(SplitLines("").empty());
}

TEST(BuildLevel, FetchesTheTextOfLevelNModFour) {
  // Five lines: tint, roster with one enemy, and a map of 5 by 3. The two texts differ in size and
  // roster, so the checks below tell which entry was fetched.
  const std::string level1 = "000000000\nV\nxxxxx\nxi.ex\nxxxxx\n";
  const std::string menu = "000000000\n\nxxx\nxix\nx.x\nxxx\n";
  auto bytes = [](const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); };
  const std::vector<uint8_t> file =
      tools::WriteArchive({{"level1", bytes(level1)}, {"level-1", bytes(menu)}});
  UseArchive(ParseArchive(file.data(), file.size(), "t"));
  // 5 % 4 is 1, so this has to find "level1" in the archive.
  BuildLevel(5);
  EXPECT_EQ(Grid.width, 5);
  EXPECT_EQ(Grid.height, 3);
  EXPECT_EQ(Enemies.size(), 1u);
  EXPECT_EQ(LevelLines.size(), 5u);
  BuildLevel(-1);
  EXPECT_EQ(Grid.width, 3);
  EXPECT_EQ(Grid.height, 4);
  EXPECT_TRUE(Enemies.empty());
  // The archive in use is global state; an empty one takes its place so that no later test finds
  // these entries.
  UseArchive({});
}

// The shipped level texts, each missing, empty, cut in half or scrambled: a level that is
// missing or has nothing to play stops the game with a box naming the entry; one that still has
// its map, entrance and exit is built and played.
TEST(BuildLevel, DamagedLevelTextsStopWithABoxNamingTheEntry) {
  // Thrown by the handlers below to leave `BuildLevel` at the point where it reports the entry,
  // carrying the text of the box out to the test.
  struct Stop : std::runtime_error {
    using std::runtime_error::runtime_error;
  };
  auto stop = [](const std::string& text) { throw Stop(text); };
  // Each setter hands back the handler it replaces; both are put back at the end of the test.
  const auto missing = SetMissingResourceHandler(stop);
  const auto damaged = SetDamagedResourceHandler(stop);
  // `CutInHalf` keeps the first half of the bytes. `Corrupted` flips bit 0x40 in every byte from
  // the first quarter on: a line feed (0x0A) becomes 'J', '.' becomes 'n' and 'x' becomes '8', so
  // the lines after that point also run together.
  enum Damage { Missing, Empty, CutInHalf, Corrupted };
  for (const int n : {-1, 0, 1, 2, 3}) {
    const std::string entry = LevelEntryName(n);
    std::ifstream in(std::string(HELIXTREK_ASSETS_DIR) + "/" + entry, std::ios::binary);
    const std::vector<uint8_t> good((std::istreambuf_iterator<char>(in)), {});
    ASSERT_FALSE(good.empty()) << entry;
    for (const Damage damage : {Missing, Empty, CutInHalf, Corrupted}) {
      SCOPED_TRACE(entry + " damage " + std::to_string(damage));
      std::vector<uint8_t> bytes = good;
      if (damage == Empty) bytes.clear();
      if (damage == CutInHalf) bytes.resize(bytes.size() / 2);
      // Every map character turned into another one the level text knows nothing of.
      if (damage == Corrupted)
        for (size_t i = bytes.size() / 4; i < bytes.size(); ++i)
          bytes[i] = uint8_t(bytes[i] ^ 0x40);
      // For `Missing` the archive is still a valid one, only with no entries, so the lookup fails
      // and not the parsing.
      std::vector<tools::ArchiveEntry> entries;
      if (damage != Missing) entries.push_back({entry, bytes});
      const std::vector<uint8_t> file = tools::WriteArchive(entries);
      UseArchive(ParseArchive(file.data(), file.size(), "t"));
      // Stays empty when `BuildLevel` returns normally, which is how the checks below tell a built
      // level from a stopped one.
      std::string box;
      try {
        BuildLevel(n);
      } catch (const Stop& e) {
        box = e.what();
      }
      // A missing or empty text leaves nothing to play.
      if (damage == Missing || damage == Empty) {
        EXPECT_FALSE(box.empty());
      }
      // Half a text or a scrambled one may go either way. When it stopped, the box must name the
      // entry, and the grid isn't looked at, since no finished level stands behind it.
      if (!box.empty()) {
        EXPECT_NE(box.find(entry), std::string::npos) << box;
        continue;
      }
      // Built: a map with a way in and, in play, a way out.
      auto has = [](uint8_t kind) {
        return std::any_of(Grid.cells.begin(), Grid.cells.end(),
                           [kind](const Cell& c) { return c.kind == kind; });
      };
      EXPECT_GT(Grid.width * Grid.height, 0);
      EXPECT_TRUE(has(kdEntrance));
      // The menu (-1) is built without needing an exit cell; only play levels must have one.
      if (n >= 0) {
        EXPECT_TRUE(has(kdExit));
      }
    }
  }
  SetMissingResourceHandler(missing);
  SetDamagedResourceHandler(damaged);
  UseArchive({});
}

// The line is read as three fields of three characters. A field with anything but a number in it
// counts as 0 in whole ("2a5", "1 2"), a leading space or sign is accepted, and a missing field is
// 0. The value then wraps: 999 - 3 * 256 = 231, 300 - 256 = 44, and -1 becomes 255.
TEST(BuildLevel, TintFieldsReadAsNumbersModulo256) {
  struct Case {
    const char* line;
    int r, g, b;
  };
  const Case cases[] = {
      {"255064000", 255, 64, 0}, {"2a5064000", 0, 64, 0}, {"255064x00", 255, 64, 0},
      {"999256300", 231, 0, 44}, {"12", 12, 0, 0},        {"", 0, 0, 0},
      {" 12-01+05", 12, 255, 5}, {"1 2003004", 0, 3, 4},
  };
  for (const Case& c : cases) {
    Build({c.line, "", "x"});
    EXPECT_EQ(LevelData.tintRed, c.r) << c.line;
    EXPECT_EQ(LevelData.tintGreen, c.g) << c.line;
    EXPECT_EQ(LevelData.tintBlue, c.b) << c.line;
  }
}

// Mask bits say which neighbours are not walls: 1 up, 2 right, 4 down, 8 left. The '.' at (1, 1)
// has a one-way tube to its right and a capsule below, hence 2 | 4. A class 3 neighbour counts as
// open too: the sparker at (3, 1) has bit 2 because of the 'b' beside it.
TEST(BuildLevel, ClassesKindsAndMasksFromTheMap) {
  Build({"000000000", "",  // tint, roster
         "xxxxxx",         //
         "x.2sbx",         //
         "xo486x",         //
         "xxxxxx"});
  ASSERT_EQ(Grid.width, 6);
  ASSERT_EQ(Grid.height, 4);
  struct Case {
    int c, r;
    uint8_t cls, kind, mask;
  };
  const Case cases[] = {
      {0, 0, 0, 255, 0},       {1, 1, 1, 1, 2 | 4},   {2, 1, 2, 0, 2 | 4 | 8},
      {3, 1, 1, 6, 2 | 4 | 8}, {4, 1, 3, 7, 4 | 8},   {1, 2, 1, 2, 1 | 2},
      {2, 2, 4, 0, 1 | 2 | 8}, {3, 2, 8, 0, 15 & ~4}, {4, 2, 6, 0, 1 | 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.c) + "," + std::to_string(c.r));
    const Cell& cell = Grid.At(c.c, c.r);
    EXPECT_EQ(cell.cls, c.cls);
    EXPECT_EQ(cell.kind, c.kind);
    EXPECT_EQ(cell.mask, c.mask);
    EXPECT_LE(cell.variant, 3);
  }
  // Outside the grid is a wall; distance 0 is the cell itself.
  EXPECT_EQ(NeighbourCell(0, 0, 1, 8).cls, 0);
  // The arguments are column, row, distance and direction, with directions laid out as on a
  // numeric keypad: 8 up, 6 right, 2 down, 4 left. This asks for the cell right of the bottom
  // right corner, which is (6, 3) and off the grid.
  EXPECT_EQ(NeighbourCell(5, 3, 1, 6).cls, 0);
  EXPECT_EQ(NeighbourCell(2, 1, 0, 8).cls, 2);
  EXPECT_EQ(NeighbourCell(1, 1, 1, 2).kind, kdCapsule);
  EXPECT_EQ(NeighbourCell(1, 1, 2, 6).cls, 1);           // (3, 1)
  EXPECT_EQ(NeighbourCell(3, 2, 2, 4).kind, kdCapsule);  // (1, 2)
  EXPECT_EQ(NeighbourCell(3, 2, 3, 4).cls, 0);           // (0, 2)
  EXPECT_EQ(NeighbourCell(1, 1, 5, 2).cls, 0);           // below the grid
}

// Angles turn clockwise from up, in degrees, with left as -90 rather than 270. A number that is no
// direction gives 0, the same as up.
TEST(BuildLevel, DirectionAngles) {
  const std::pair<int, int> cases[] = {{2, 180}, {4, -90}, {6, 90}, {8, 0}, {0, 0}, {5, 0}};
  for (auto [d, a] : cases) EXPECT_EQ(DirectionAngle(d), a) << d;
}

TEST(BuildLevel, DotsFillTheCentreAndTheArmsTowardsOtherDotCells) {
  Build({"000000000", "",  //
         "xxxxxxx",        //
         "xx.xxxx",        //
         "x.o.x.x",        //
         "xxxxxxx"});
  const Cell& capsule = Grid.At(2, 2);
  EXPECT_EQ(ActiveDots(capsule), 24);  // centre, up, left, right: no dots below
  // The dot slots are fixed blocks of six: 0 centre, 6 up, 12 right, 18 down, 24 left. The cell
  // below the capsule is a wall, so its block stays unused instead of the left arm moving up into
  // it.
  for (int i = 18; i < 24; ++i) EXPECT_FALSE(capsule.dots[i].active) << i;
  EXPECT_EQ(ActiveDots(Grid.At(5, 2)), 6);   // a lone '.'
  EXPECT_EQ(ActiveDots(Grid.At(1, 2)), 12);  // centre and its right arm
  EXPECT_EQ(ActiveDots(Grid.At(4, 2)), 0);   // walls have none

  // Where the six dots starting at slot `first` may lie, in pixels from the corner of their
  // 64-pixel cell, both ends included. The arms stop short of the centre square: up ends at y 22
  // and the centre begins at 24.
  struct Range {
    int first;
    int x0, x1, y0, y1;
  };
  const Range ranges[] = {
      {0, 24, 38, 24, 38}, {6, 24, 38, 0, 22}, {12, 40, 62, 24, 38}, {24, 0, 22, 24, 38}};
  std::set<std::tuple<int, int, int>> colours;
  for (const Range& r : ranges)
    for (int i = r.first; i < r.first + 6; ++i) {
      const Dot& d = capsule.dots[i];
      ASSERT_TRUE(d.active) << i;
      EXPECT_GE(d.homeX, r.x0) << i;
      EXPECT_LE(d.homeX, r.x1) << i;
      EXPECT_GE(d.homeY, r.y0) << i;
      EXPECT_LE(d.homeY, r.y1) << i;
      EXPECT_EQ(static_cast<int>(d.homeX) % 2, 0);
      EXPECT_EQ(static_cast<int>(d.homeY) % 2, 0);
      // A new dot is shown exactly at its home place.
      EXPECT_EQ(d.shownX, d.homeX);
      EXPECT_EQ(d.shownY, d.homeY);
      EXPECT_EQ(d.jitterState, 5);
      colours.insert({d.red, d.green, d.blue});
    }
  const std::set<std::tuple<int, int, int>> allowed = {
      {255, 0, 0}, {0, 255, 0}, {0, 178, 255}, {255, 255, 0}};
  for (const auto& c : colours) EXPECT_TRUE(allowed.count(c));
  EXPECT_GE(colours.size(), 3u);  // 24 draws from four colours

  // The capsule itself.
  ASSERT_EQ(Capsules.size(), 1u);
  EXPECT_EQ(LevelData.capsuleCount, 1);
  const Capsule& c = Capsules[0];
  EXPECT_EQ(c.x, 2 * 64 + 31);
  EXPECT_EQ(c.y, 2 * 64 + 31);
  EXPECT_EQ(c.vy, 0);
  EXPECT_GE(c.angle, 0);
  EXPECT_LT(c.angle, 360);
  // Spins are multiples of 0.2 from 0.2 to 2.0 in either sense, so five times the size is a whole
  // number from 1 to 10; a spin of -0.6 gives 3. The tolerance is there because 0.2 has no exact
  // float value.
  const float spin = std::abs(c.spin) * 5;
  EXPECT_NEAR(spin, std::round(spin), 1e-4);
  EXPECT_GE(spin, 1);
  EXPECT_LE(spin, 10);
}

// There are ten sizes of spin and two senses, so twenty values in all, and more than ten different
// ones can't come from one sense alone. Sixty capsules give enough draws to see that. The set is
// sorted, so its first and last elements are the extremes.
TEST(BuildLevel, CapsuleSpinsVaryInSpeedAndSense) {
  std::string row = "x";
  for (int i = 0; i < 60; ++i) row += 'o';
  Build({"000000000", "", row + "x"});
  ASSERT_EQ(LevelData.capsuleCount, 60);
  std::set<float> spins;
  for (const Capsule& c : Capsules) spins.insert(c.spin);
  EXPECT_GT(spins.size(), 10u);
  EXPECT_LT(*spins.begin(), 0);
  EXPECT_GT(*spins.rbegin(), 0);
}

// Distance in steps from every tube to `goal` walking through enterable cells, found here
// independently of the game's flood.
std::map<std::pair<int, int>, int> Distances(int gc, int gr) {
  // Doubles as the record of visited cells: a cell with no entry was not reached. The queue is
  // first in, first out, so the first distance written for a cell is already its shortest.
  std::map<std::pair<int, int>, int> dist;
  std::deque<std::pair<int, int>> queue = {{gc, gr}};
  dist[{gc, gr}] = 0;
  while (!queue.empty()) {
    auto [c, r] = queue.front();
    queue.pop_front();
    for (auto [dc, dr] : {std::pair{0, -1}, {0, 1}, {1, 0}, {-1, 0}}) {
      const int nc = c + dc, nr = r + dr;
      if (!Grid.Inside(nc, nr) || dist.count({nc, nr})) continue;
      const uint8_t cls = Grid.At(nc, nr).cls;
      // Walls and class 3 cells are closed. One-way tubes are entered from any side here, because
      // the flow field ignores their direction as well.
      if (cls == 0 || cls == 3) continue;
      dist[{nc, nr}] = dist[{c, r}] + 1;
      queue.push_back({nc, nr});
    }
  }
  return dist;
}

TEST(BuildLevel, FlowLeadsEveryReachedTubeHomeAlongAShortestPath) {
  Build({"000000000", "V",  //
         "xxxxxxxxxx",      //
         "x....x...x",      //
         "x.xx.x.x.x",      //
         "x.xp.8.x.x",      //
         "x.x...xx.x",      //
         "x.....x..x",      //
         "xxxxxxx22x",      //
         "x.  .xx..x",      //
         "xxxxxxxxxx"});
  // The flood starts below the replicator, and that cell's own flow points up into it, so an enemy
  // following the flow ends at home.
  const int gc = 3, gr = 4;  // the cell below the replicator at (3, 3)
  EXPECT_EQ(Grid.At(gc, gr).flow, dirUp);
  const auto dist = Distances(gc, gr);
  int followed = 0;
  for (int c = 0; c < Grid.width; ++c)
    for (int r = 0; r < Grid.height; ++r) {
      const Cell& cell = Grid.At(c, r);
      if (cell.cls == 0 || cell.cls == 3) {
        EXPECT_EQ(cell.flow, 0) << c << "," << r;
        continue;
      }
      if (!dist.count({c, r})) {
        EXPECT_EQ(cell.flow, 0) << "unreached " << c << "," << r;
        continue;
      }
      // Walks from the cell along the flow, one cell at a time, until it stands at the goal. The
      // limit of 200 is more than the 90 cells of this map, so a flow that ran in a circle would
      // fail the step count below instead of hanging the test.
      int x = c, y = r, steps = 0;
      while (!(x == gc && y == gr) && steps < 200) {
        switch (Grid.At(x, y).flow) {
          case dirUp: --y; break;
          case dirDown: ++y; break;
          case dirLeft: --x; break;
          case dirRight: ++x; break;
          default: FAIL() << "no flow at " << x << "," << y;
        }
        ++steps;
      }
      // Equal step counts mean the route is a shortest one; where several are equally short, any
      // of them passes.
      EXPECT_EQ(steps, dist.at({c, r})) << "from " << c << "," << r;
      ++followed;
    }
  // Guards against the loop passing without having followed any real number of cells.
  EXPECT_GT(followed, 20);
  // The pocket at the bottom left is walled off from the replicator.
  EXPECT_EQ(Grid.At(1, 7).flow, 0);
  EXPECT_EQ(Grid.At(2, 7).flow, 0);
  // One-way tubes are flooded too, whatever their direction.
  EXPECT_NE(Grid.At(7, 6).flow, 0);
  EXPECT_NE(Grid.At(8, 6).flow, 0);
  EXPECT_NE(Grid.At(5, 3).flow, 0);
}

TEST(BuildLevel, RosterMakesEnemiesThatLeaveOneByOne) {
  Build({"000000000", "VVH",  //
         "xxxxx",             //
         "x...x",             //
         "xxpxx",             //
         "x...x",             //
         "xxxxx"});
  ASSERT_EQ(Enemies.size(), 3u);
  EXPECT_EQ(LevelData.enemiesWaiting, 3);
  // Each enemy waits 100 longer than the one before it in the roster.
  const int timers[] = {100, 200, 300};
  for (int k = 0; k < 3; ++k) {
    const Enemy& e = Enemies[k];
    EXPECT_EQ(e.homeTimer, timers[k]);
    // The replicator's cell is (2, 2), so its centre is at 160, 160. The enemy's corner lies 32
    // left of that and 38 above it, at 128, 122.
    EXPECT_EQ(e.x, 2 * 64 + 32 - 32);
    EXPECT_EQ(e.y, 2 * 64 + 32 - 38);
    EXPECT_EQ(e.fx, e.x);
    EXPECT_EQ(e.fy, e.y);
    EXPECT_EQ(e.direction, dirUp);
    EXPECT_EQ(e.speed, 1.0f);
    EXPECT_EQ(e.health, 10);
    // The starting frame is drawn at random, so only its range is checked.
    EXPECT_GE(e.frame, 0);
    EXPECT_LE(e.frame, 7);
  }
  EXPECT_EQ(Enemies[0].behaviour, 0);
  EXPECT_EQ(Enemies[0].textureBase, 50);
  EXPECT_EQ(Enemies[2].behaviour, 4);
  EXPECT_EQ(Enemies[2].textureBase, 90);
  EXPECT_EQ(std::tie(Enemies[2].red, Enemies[2].green, Enemies[2].blue),
            std::make_tuple(uint8_t{248}, uint8_t{0}, uint8_t{16}));
}

// Eight characters give five enemies, in roster order. Texture bases go up by ten with the
// behaviour number, from 50 to 90.
TEST(BuildLevel, EveryRosterLetterAndTheOnesThatNameNoEnemy) {
  Build({"000000000", "VM?GzB H", "xxx", "xpx", "x.x", "xxx"});
  ASSERT_EQ(Enemies.size(), 5u);
  const uint8_t behaviours[] = {0, 1, 2, 3, 4};
  const uint8_t bases[] = {50, 60, 70, 80, 90};
  const uint8_t greens[] = {176, 240, 176, 128, 0};
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(Enemies[k].behaviour, behaviours[k]);
    EXPECT_EQ(Enemies[k].textureBase, bases[k]);
    EXPECT_EQ(Enemies[k].green, greens[k]);
    EXPECT_EQ(Enemies[k].homeTimer, 100 * (k + 1));  // skipped letters leave no gap
  }
}

// The map has a 'p' at (1, 2), (5, 2) and (5, 3). The last of these comes last whether the grid is
// scanned by rows or by columns, so both enemies must start at 320, 186.
TEST(BuildLevel, WithTwoReplicatorsEnemiesStartAtTheLastOneMet) {
  Build({"000000000", "VV",  //
         "xxxxxxx",          //
         "x.xxx.x",          //
         "xpx.xpx",          //
         "x.x.xpx",          //
         "x.....x",          //
         "xxxxxxx"});
  for (const Enemy& e : Enemies) {
    EXPECT_EQ(e.x, 5 * 64);
    EXPECT_EQ(e.y, 3 * 64 + 32 - 38);
  }
  EXPECT_EQ(Grid.At(1, 3).flow, dirUp);  // both seed the flood
  EXPECT_EQ(Grid.At(5, 4).flow, dirUp);
  // The cell halfway along the bottom corridor is reached by the flood and so has a direction too.
  EXPECT_NE(Grid.At(3, 4).flow, 0);
}

TEST(BuildLevel, EntranceAndExitFaceTheirLastOpenNeighbour) {
  Build({"000000000", "",  //
         "xxxxxxx",        //
         "x...x.x",        //
         "x.i.xex",        //
         "x2x.x.x",        //
         "xxxxxxx"});
  // Up, right and left of the entrance are open tubes; below is one-way (class 2), not 1.
  EXPECT_EQ(EntranceCorner.x, 128);
  EXPECT_EQ(EntranceCorner.y, 128);
  // The centre is 32 pixels in from the cell's corner on both axes: 2 * 64 + 32 = 160.
  EXPECT_EQ(EntranceCentre.x, 160);
  EXPECT_EQ(EntranceCentre.y, 160);
  // Up, right and left all qualify, and left is the one that stays. The player is then placed on
  // the entrance's corner, facing the same way.
  EXPECT_EQ(EntranceDirection, dirLeft);
  EXPECT_EQ(EntranceAngle, -90);
  EXPECT_EQ(PlayerState.direction, dirLeft);
  EXPECT_EQ(PlayerState.angle, -90);
  EXPECT_EQ(PlayerState.x, 128);
  EXPECT_EQ(PlayerState.y, 128);
  EXPECT_EQ(PlayerState.dyingTimer, 0);
  EXPECT_EQ(ExitCentre.x, 5 * 64 + 32);
  EXPECT_EQ(ExitCentre.y, 2 * 64 + 32);
  EXPECT_EQ(ExitAngle, 180);  // up, then down: the later wins
  EXPECT_EQ(Grid.At(5, 2).cls, 3);
}

// The first sparker, at (1, 1), has the top border above it and is turned; the second, at (2, 2),
// has a tube above it and is not. A sparker's cell is still class 1, so it can be passed through.
TEST(BuildLevel, SparkersKnowWhetherAWallIsAbove) {
  Build({"000000000", "", "xxxx", "xs.x", "x.sx", "xxxx"});
  ASSERT_EQ(Sparkers.size(), 2u);
  EXPECT_EQ(Sparkers[0].x, 64 + 32);
  EXPECT_EQ(Sparkers[0].y, 64 + 32);
  EXPECT_TRUE(Sparkers[0].turned);
  EXPECT_EQ(Sparkers[0].timer, 100);
  EXPECT_FALSE(Sparkers[1].turned);
  EXPECT_EQ(Grid.At(1, 1).cls, 1);
}

TEST(BuildLevel, MenuOpensItsTwoMarkedCells) {
  std::vector<std::string> menu = {"000000000", ""};
  for (int r = 0; r < 11; ++r) menu.push_back("x..............x");
  // This is row 11, with a 'b' in columns 1, 5 and 7. Built as the menu, columns 1 and 7 become
  // open tubes and column 5 stays closed; built as a play level, the same text keeps all three
  // closed.
  menu.push_back("xbxxxbxbxxxxxxxx");
  Build(menu, -1);
  EXPECT_EQ(Grid.At(1, 11).cls, 1);
  EXPECT_EQ(Grid.At(7, 11).cls, 1);
  EXPECT_EQ(Grid.At(5, 11).cls, 3);
  Build(menu, 3);
  EXPECT_EQ(Grid.At(1, 11).cls, 3);
  EXPECT_EQ(Grid.At(7, 11).cls, 3);
}

TEST(BuildLevel, RebuildingEmptiesTheListsAndResetsTheBonusClock) {
  Build({"000000000", "VV", "xxxx", "xoox", "xspx", "x..x", "xxxx"});
  EXPECT_EQ(Capsules.size(), 2u);
  // Set by hand, so that the check after the second build shows the build itself clearing it.
  RoamingBonus.out = true;
  Build({"000000000", "", "xxx", "x.x", "xxx"});
  EXPECT_TRUE(Capsules.empty());
  EXPECT_TRUE(Sparkers.empty());
  EXPECT_TRUE(Enemies.empty());
  EXPECT_EQ(LevelData.capsuleCount, 0);
  EXPECT_EQ(LevelData.enemiesWaiting, 0);
  EXPECT_FALSE(RoamingBonus.out);
  std::set<int> timers;
  // Calls `BuildLevelFromLines` directly, since `Build` would seed with 7 each time and give one
  // timer value only. Forty seeds are enough for all three values to turn up.
  for (uint32_t seed = 0; seed < 40; ++seed) {
    SeedRandom(seed);
    BuildLevelFromLines({"000000000", "", "x"}, 0);
    timers.insert(RoamingBonus.timer);
  }
  EXPECT_EQ(timers, (std::set<int>{2000, 2100, 2200}));
}

TEST(BuildLevel, TextsTheGameLeavesOpenNeverReadOutsideTheGrid) {
  // Short lines are walled off where they end; longer ones are cut at the first line's width.
  Build({"000000000", "", "x...x", "x.", "x...x..."});
  ASSERT_EQ(Grid.width, 5);
  EXPECT_EQ(Grid.At(1, 1).cls, 1);
  EXPECT_EQ(Grid.At(2, 1).cls, 0);
  EXPECT_EQ(Grid.At(4, 1).cls, 0);
  // Bit 4 is the neighbour below: (1, 1) is a tube, while (2, 1) lies past the end of the short
  // line and counts as a wall.
  EXPECT_EQ(Grid.At(1, 0).mask & 4, 4);
  EXPECT_EQ(Grid.At(2, 0).mask & 4, 0);
  // A replicator in the bottom row seeds nothing.
  Build({"000000000", "V", "x.x", "xpx"});
  // The enemy is still made, but the cell the flood would start from, (1, 2), is below the grid,
  // so the tube above keeps no flow.
  EXPECT_EQ(Enemies.size(), 1u);
  EXPECT_EQ(Grid.At(1, 0).flow, 0);
  // A text far larger than any level is cut to 256 cells a side.
  std::vector<std::string> huge = {"000000000", "", std::string(5000, '.')};
  // The first map line is 5000 tubes and sets the width; the resize adds wall lines up to 3000 in
  // all, so both sides go far over the limit.
  huge.resize(3000, std::string(5000, 'x'));
  Build(huge);
  EXPECT_EQ(Grid.width, kMaxLevelSide);
  EXPECT_EQ(Grid.height, kMaxLevelSide);
  EXPECT_EQ(Grid.cells.size(), size_t{kMaxLevelSide} * kMaxLevelSide);
  // Nothing but a header, or nothing at all.
  for (const auto& lines : std::vector<std::vector<std::string>>{{}, {"123"}, {"1", "VV"}}) {
    Build(lines);
    EXPECT_EQ(Grid.width, 0);
    // Even with no cells at all, a lookup gives a wall, and the caller needs no check of its own.
    EXPECT_EQ(NeighbourCell(0, 0, 0, 8).cls, 0);
  }
}

// ---- The level texts the game ships.

std::vector<std::string> ReadLevel(const std::string& name) {
  std::ifstream f(std::string(HELIXTREK_ASSETS_DIR) + "/" + name, std::ios::binary);
  // Does not end the function: a file that can't be opened marks the test failed and yields no
  // lines.
  EXPECT_TRUE(f) << name;
  std::stringstream ss;
  ss << f.rdbuf();
  return SplitLines(ss.str());
}

// Cells the player can reach from the entrance, moving as the player may: out of the entrance
// the way it faces, then into class 1 cells, or a one-way cell in its own direction.
std::set<std::pair<int, int>> PlayerReach() {
  std::set<std::pair<int, int>> seen;
  std::deque<std::pair<int, int>> queue;
  // The corner is in pixels, and dividing by the cell size of 64 gives the column and row.
  const int ec = EntranceCorner.x / 64, er = EntranceCorner.y / 64;
  queue.push_back({ec, er});
  seen.insert({ec, er});
  while (!queue.empty()) {
    auto [c, r] = queue.front();
    queue.pop_front();
    for (auto [d, dc, dr] : {std::tuple{8, 0, -1}, {6, 1, 0}, {2, 0, 1}, {4, -1, 0}}) {
      const int nc = c + dc, nr = r + dr;
      if (!Grid.Inside(nc, nr) || seen.count({nc, nr})) continue;
      // From the entrance itself, only the step in the direction it faces is allowed.
      if (c == ec && r == er && d != EntranceDirection) continue;
      const Cell& cell = Grid.At(nc, nr);
      // One-way cells have the number of their direction as their class, so a class 6 cell opens
      // only to a step to the right. The exit is class 3 and has to be let in by its kind.
      const bool open = cell.cls == 1 || cell.cls == d || cell.kind == kdExit;
      if (!open) continue;
      seen.insert({nc, nr});
      queue.push_back({nc, nr});
    }
  }
  return seen;
}

TEST(ShippedLevels, PlayLevelsAreLargeAndUseEveryRule) {
  for (const char* name : {"level0", "level1", "level2", "level3"}) {
    SCOPED_TRACE(name);
    const std::vector<std::string> lines = ReadLevel(name);
    ASSERT_GT(lines.size(), 3u);
    for (size_t i = 3; i < lines.size(); ++i) EXPECT_EQ(lines[i].size(), lines[2].size()) << i;
    Build(lines, 0);
    EXPECT_GT(Grid.width, 16);
    EXPECT_GT(Grid.height, 12);
    std::map<int, int> kinds, classes;
    for (const Cell& cell : Grid.cells) ++kinds[cell.kind], ++classes[cell.cls];
    EXPECT_EQ(kinds[kdEntrance], 1);
    EXPECT_EQ(kinds[kdExit], 1);
    EXPECT_EQ(kinds[kdReplicator], 1);
    EXPECT_GE(kinds[kdCapsule], 3);
    EXPECT_GE(kinds[kdSparker], 1);
    EXPECT_GE(kinds[kdDots], 100);
    EXPECT_GE(classes[2] + classes[4] + classes[6] + classes[8], 2);
    EXPECT_GE(Enemies.size(), 2u);
    // A roster letter that names no enemy is skipped, which would leave the list shorter than the
    // roster.
    EXPECT_EQ(Enemies.size(), LevelData.roster.size());  // no stray letters
    // The border is wall all round, so nothing walks off the grid.
    for (int c = 0; c < Grid.width; ++c)
      EXPECT_TRUE(Grid.At(c, 0).cls == 0 && Grid.At(c, Grid.height - 1).cls == 0) << c;
    for (int r = 0; r < Grid.height; ++r)
      EXPECT_TRUE(Grid.At(0, r).cls == 0 && Grid.At(Grid.width - 1, r).cls == 0) << r;
    // The player can reach every capsule and the exit; enemies can come out and go home.
    EXPECT_NE(EntranceDirection, 0);
    const auto reach = PlayerReach();
    // A capsule's position lies 31 pixels into its cell, so the whole-number division gives the
    // cell it is in.
    for (const Capsule& cap : Capsules)
      EXPECT_TRUE(reach.count({cap.x / 64, cap.y / 64})) << cap.x / 64 << "," << cap.y / 64;
    EXPECT_TRUE(reach.count({ExitCentre.x / 64, ExitCentre.y / 64}));
    const int pc = ReplicatorCentre.x / 64, pr = ReplicatorCentre.y / 64;
    // Enemies start facing up, so the cell above the replicator is their way out; the one below is
    // where the flow field leads them back in.
    EXPECT_EQ(Grid.At(pc, pr - 1).cls, 1);
    EXPECT_EQ(Grid.At(pc, pr + 1).cls, 1);
    EXPECT_TRUE(reach.count({pc, pr + 1}));
    EXPECT_NE(Grid.At(EntranceCorner.x / 64, EntranceCorner.y / 64).kind, kdPlain);
  }
}

TEST(ShippedLevels, MenuIsOneScreenWithItsExitsInTheBottomRow) {
  Build(ReadLevel("level-1"), -1);
  EXPECT_EQ(Grid.width, 16);
  EXPECT_EQ(Grid.height, 12);
  EXPECT_EQ(Grid.At(1, 11).cls, 1);
  EXPECT_EQ(Grid.At(7, 11).cls, 1);
  EXPECT_EQ(Grid.At(5, 11).cls, 3);
  const auto reach = PlayerReach();
  EXPECT_TRUE(reach.count({1, 11}));
  EXPECT_TRUE(reach.count({7, 11}));
  // The cell in column 5 of the bottom row is class 3, which `PlayerReach` doesn't enter, so the
  // check is for the cell just above it.
  EXPECT_TRUE(reach.count({5, 10}));
  // Enemies roam a part of their own, away from the player.
  const int pc = ReplicatorCentre.x / 64, pr = ReplicatorCentre.y / 64;
  EXPECT_FALSE(reach.count({pc, pr - 1}));
  EXPECT_EQ(Enemies.size(), 5u);
}

}  // namespace
}  // namespace helixtrek
