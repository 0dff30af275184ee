// Checks of what the real program showed and kept under the replay harness.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "check.h"
#include "decoders.h"

namespace {

using namespace replay::check;

constexpr int kFloor = 0x11;

bool IsFloor(const Rgba& c) {
  return std::abs(c.r - kFloor) <= 2 && std::abs(c.g - kFloor) <= 2 && std::abs(c.b - kFloor) <= 2;
}
// Wall panels are bright against the dark floor.
bool IsWall(const Rgba& c) {
  return c.r + c.g + c.b > 3 * 60;
}

// Where the centre of cell (cx, cy) shows on screen, with the hero's view as the game sets it up:
// the hero at the centre, the maze turned by the view angle about it.
struct Point {
  int x, y;
};
Point CellOnScreen(const State& s, double cx, double cy) {
  const double hx = Num(s, "hero_x"), hy = Num(s, "hero_y");
  const double camX = std::nearbyint(hx * 16 - 320), camY = std::nearbyint(hy * 16 - 240);
  const double a = Num(s, "view_angle") * M_PI / 180;
  const double dx = cx * 16 - camX - 320, dy = cy * 16 - camY - 240;
  return {int(std::lround(dx * std::cos(a) - dy * std::sin(a) + 320)),
          int(std::lround(dx * std::sin(a) + dy * std::cos(a) + 240))};
}

Rgba CellColour(const replay::Image& img, const State& s, double cx, double cy) {
  const Point p = CellOnScreen(s, cx, cy);
  return MeanColour(img, p.x - 3, p.y - 3, 6, 6);
}

// Pixels of a rectangle that pass a test.
int Count(const replay::Image& img, int x, int y, int w, int h, bool (*test)(const Rgba&)) {
  int n = 0;
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i)
      if (test(PixelAt(img, i, j))) ++n;
  return n;
}
// The white of the font's letters.
bool Letter(const Rgba& c) {
  return c.r > 200 && c.g > 200 && c.b > 200;
}

TEST(MenuStart, StateNamesTheMenuMaze) {
  const State s = LoadState("menu");
  EXPECT_EQ(s.at("state"), "menu");
  EXPECT_EQ(s.at("level"), "1");
  EXPECT_GT(Num(s, "ticks"), 0);
  EXPECT_EQ(Mismatches(s, {{"map_width", "25"},
                           {"map_height", "10"},
                           {"pellets_left", "0"},
                           {"pellets_total", "0"},
                           {"ghosts", "0"},
                           {"lives", "5"},
                           {"score", "0"}}),
            "");
  // The four exits: training on the left, the three difficulties on the right.
  EXPECT_EQ(Mismatches(s, {{"portal3", "1 2 0"},
                           {"portal4", "23 2 180"},
                           {"portal5", "23 4 180"},
                           {"portal6", "23 6 180"}}),
            "");
}

void ExpectTheTrainingLabelClearOfTheWall() {
  const State s = LoadState("menu");
  const replay::Image img = LoadCapture("menu");
  // The label ends at the centre of column 0, its text over rows 1.5 to 2.5; the maze's wall
  // begins half a cell further right, with nothing drawn between them.
  const Point end = CellOnScreen(s, 0, 1.5), wall = CellOnScreen(s, 0.5, 1.5);
  for (int y = end.y; y < end.y + 16; ++y)
    for (int x = end.x + 1; x < wall.x; ++x) {
      const auto c = PixelAt(img, x, y);
      EXPECT_LT(c.r + c.g + c.b, 10) << x << "," << y;
    }
  EXPECT_TRUE(IsWall(CellColour(img, s, 1, 3)));
}

TEST(MenuStart, TheTrainingLabelStandsClearOfTheWall) {
  ExpectTheTrainingLabelClearOfTheWall();
}

TEST(MenuStart, LogicRunsAMillisecondTickForEveryMillisecond) {
  // The dump is written after the frame's update: every whole millisecond so far has run.
  const State s = LoadState("menu");
  EXPECT_GT(Num(s, "ticks"), Num(s, "time_ms") - 40);
  EXPECT_LE(Num(s, "ticks"), Num(s, "time_ms"));
}

TEST(MenuStart, EveryFileOfTheResourceTableOpens) {
  EXPECT_EQ(TraceLinesWith("missing-file"), std::vector<std::string>{});
}

TEST(MenuStart, TheMazeIsDrawnAroundTheHeroWithJoinedWalls) {
  const State s = LoadState("menu");
  const replay::Image img = LoadCapture("menu");
  ASSERT_EQ(img.width, 640);
  ASSERT_EQ(img.height, 480);
  // The hero at the centre of the screen, on his start cell.
  EXPECT_FALSE(IsFloor(MeanColour(img, 316, 236, 8, 8)));
  EXPECT_EQ(CellOnScreen(s, Num(s, "hero_x"), Num(s, "hero_y")).x, 320);
  // Floor two cells above him, the top wall four above, black outside the maze.
  EXPECT_TRUE(IsFloor(CellColour(img, s, 12, 2)));
  EXPECT_TRUE(IsWall(CellColour(img, s, 12, 0)));
  EXPECT_TRUE(IsWall(CellColour(img, s, 5, 3)));  // steel wall inside the maze
  const auto outside = PixelAt(img, 20, 20);
  EXPECT_LT(outside.r + outside.g + outside.b, 10);
  // Joined walls: the seam between two wall cells of the top wall is wall, not floor.
  for (int cx = 1; cx < 23; ++cx) {
    const Point p = CellOnScreen(s, cx + 0.5, 0);
    EXPECT_TRUE(IsWall(MeanColour(img, p.x - 1, p.y - 3, 2, 6))) << cx;
  }
}

bool Orange(const Rgba& c) {
  return c.r > 180 && c.g > 90 && c.g < 190 && c.b < 80;
}
bool LightBlue(const Rgba& c) {
  return c.b > 180 && c.r < 120 && c.g > 90;
}

// The first screen names the game above the menu maze, "Gobbler" in the orange of the gun's
// left portal and "Portal" in the blue of its right one, and says how to choose below the maze;
// both stand clear of the maze, and both go once the hero moves.
// The game's name above the menu maze and a hint of `letters` letters below it.
void ExpectTheNameAndAHintOf(int letters) {
  const State s = LoadState("menu");
  EXPECT_EQ(s.at("menu_hint"), "1");
  const replay::Image img = LoadCapture("menu");
  // Fourteen letters twice the font's size, centred: from x 222, 20 high at y 108.
  EXPECT_GT(Count(img, 222, 108, 98, 20, Orange), 80);
  EXPECT_EQ(Count(img, 320, 108, 98, 20, Orange), 0);
  EXPECT_GT(Count(img, 334, 108, 84, 20, LightBlue), 70);
  // The maze's top wall starts below the title, its bottom wall ends above the hint.
  const Point top = CellOnScreen(s, 12, 0), bottom = CellOnScreen(s, 12, 8);
  EXPECT_GT(top.y - 8, 128 + 8);
  EXPECT_LT(bottom.y + 8, 348 - 8);
  // The hint centred on the line at y 344; nothing of it beyond its letters' cells.
  const int left = 320 - letters * 7 / 2 + 1;
  EXPECT_GT(Count(img, left, 348, letters * 7, 10, Letter), letters * 5);
  EXPECT_EQ(Count(img, left, 330, letters * 7, 12, Letter), 0);
  EXPECT_EQ(Count(img, 0, 344, left - 1, 20, Letter), 0);
  EXPECT_EQ(Count(img, left + letters * 7 + 1, 344, 640 - left - letters * 7 - 1, 20, Letter), 0);
}

TEST(MenuStart, TheFirstScreenNamesTheGameAndSaysHowToChoose) {
  // "Войдите в выход, чтобы выбрать режим (W A S D или стрелки)"
  ExpectTheNameAndAHintOf(58);
}

// The first screen for a player whose desktop speaks English: the same places, English words.
TEST(MenuStartEnglish, TheNameTheHintAndTheTrainingLabelFit) {
  // "Walk into an exit to choose a mode (W A S D or arrow keys)"
  ExpectTheNameAndAHintOf(58);
  ExpectTheTrainingLabelClearOfTheWall();
}

TEST(MenuWalk, TheNameAndTheHintGoOnceTheHeroMoves) {
  EXPECT_EQ(LoadState("walk0").at("menu_hint"), "1");
  EXPECT_GT(Count(LoadCapture("walk0"), 222, 108, 98, 20, Orange), 80);
  // Up two cells the maze has slid down under where the title stood: no title over it.
  const State moved = LoadState("walk1");
  EXPECT_EQ(moved.at("menu_hint"), "0");
  EXPECT_EQ(Count(LoadCapture("walk1"), 222, 108, 98, 20, Orange), 0);
}

TEST(MenuWalk, TheHeroMovesAndTheViewStaysOnHim) {
  const State s0 = LoadState("walk0"), s1 = LoadState("walk1"), s2 = LoadState("walk2");
  EXPECT_EQ(s1.at("moving"), "1");
  EXPECT_LT(Num(s1, "hero_y"), Num(s0, "hero_y"));  // up first
  EXPECT_LT(Num(s2, "hero_x"), Num(s1, "hero_x"));  // then left
  EXPECT_NEAR(Num(s2, "hero_y"), 2, 0.01);
  const replay::Image a = LoadCapture("walk0"), b = LoadCapture("walk1"), c = LoadCapture("walk2");
  // The maze slides under him: the pictures differ, the hero stays at the centre.
  EXPECT_GT(DifferentShare(a, b), 0.02);
  EXPECT_GT(DifferentShare(b, c), 0.02);
  for (const replay::Image* img : {&a, &b, &c})
    EXPECT_FALSE(IsFloor(MeanColour(*img, 316, 236, 8, 8)));
  // A wall cell shows where the moved view puts it.
  EXPECT_TRUE(IsWall(CellColour(c, s2, 1, 1)));
  EXPECT_TRUE(IsFloor(CellColour(c, s2, 4, 2)));
}

TEST(MenuWalk, TheLeftPortalLeadsToTraining) {
  const State s = LoadState("entered");
  EXPECT_EQ(Mismatches(s, {{"state", "intermission"},
                           {"level", "0"},
                           {"map_file", "Data/Maps/demo.bmp"},
                           {"difficulty", "1"},
                           {"lives", "5"}}),
            "");
  EXPECT_TRUE(TraceHas("premenu.wav"));
}

TEST(Training, PelletsRaiseTheScore) {
  const State start = LoadState("train_start"), before = LoadState("before_portal");
  EXPECT_EQ(start.at("state"), "play");
  EXPECT_EQ(start.at("score"), "0");
  EXPECT_GT(Num(before, "score"), 0);
  EXPECT_EQ(Num(before, "score"), 10 * (Num(start, "pellets_left") - Num(before, "pellets_left")));
  // The welcome, the green-portal lines and "walk through the portal" before he reaches it.
  EXPECT_EQ(Num(before, "tutorial_step"), 5);
}

TEST(Training, TheGreenPortalsTurnTheViewSoTheHeroKeepsHisDirection) {
  const State before = LoadState("before_portal"), after = LoadState("after_portal");
  EXPECT_EQ(before.at("view_angle"), "0");
  EXPECT_EQ(before.at("hero_heading"), "180");  // right on screen
  EXPECT_EQ(after.at("view_angle"), "270");
  EXPECT_EQ(after.at("hero_heading"), "270");  // down in the maze ...
  // ... and still right on screen: heading plus view.
  EXPECT_EQ(int(Num(after, "hero_heading") + Num(after, "view_angle")) % 360, 180);
  EXPECT_NEAR(Num(after, "hero_x"), 18, 0.01);
  EXPECT_GT(Num(after, "tutorial_step"), Num(before, "tutorial_step"));  // the room's cell spoke
}

TEST(Training, TheTurnedCameraPutsTheRoomsPanelAboveTheHero) {
  const State s = LoadState("after_portal");
  const replay::Image img = LoadCapture("after_portal");
  // The room's right-hand wall in the maze (column 22) shows above the hero on screen, its floor
  // between them.
  for (int row = 10; row <= 13; ++row) {
    const Point p = CellOnScreen(s, 22, row);
    EXPECT_LT(p.y, 240 - 50) << row;
    EXPECT_TRUE(IsWall(CellColour(img, s, 22, row))) << row;
    EXPECT_TRUE(IsFloor(CellColour(img, s, 20, row))) << row;
  }
  // In the unturned picture before the portal the corridor runs left-right through the centre.
  const State b = LoadState("before_portal");
  const replay::Image bi = LoadCapture("before_portal");
  EXPECT_TRUE(IsWall(CellColour(bi, b, 10, 4)));
  EXPECT_TRUE(IsWall(CellColour(bi, b, 10, 6)));
}

// How long a spoken line lasts, from its file in the game's folder.
double Seconds(const std::string& file) {
  std::ifstream in(std::string(GG_GAME_DIR) + "/" + file, std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  decoders::Sound sound;
  std::string error;
  if (!decoders::ReadWav(bytes.data(), bytes.size(), sound, error) || sound.channels < 1)
    throw std::runtime_error(file + ": " + error);
  return double(sound.samples.size()) / sound.channels / sound.rate;
}

// A player walking the training at the hero's pace and doing what the lines ask when they ask:
// every line is heard whole before the next one starts, and each asks before he does it. The
// voices are the files of `folder`, in order.
void ExpectEachLineStartsAfterTheOneBeforeHasEnded(const std::string& folder) {
  std::vector<TraceEntry> voices;
  std::vector<long> portalExits, blueShots, orangeShots;
  for (const TraceEntry& t : LoadTraceEntries()) {
    if (t.kind != "sound") continue;
    if (t.detail.rfind("Data/Voice/", 0) == 0) voices.push_back(t);
    if (t.detail.find("portalexit") != std::string::npos) portalExits.push_back(t.ms);
    if (t.detail == "Data/Sound/portalgun_shoot2.wav") blueShots.push_back(t.ms);
    if (t.detail == "Data/Sound/portalgun_shoot1.wav") orangeShots.push_back(t.ms);
  }
  ASSERT_EQ(voices.size(), 16u);
  std::vector<long> start(17);
  for (int n = 1; n <= 16; ++n) {
    SCOPED_TRACE("line " + std::to_string(n));
    ASSERT_EQ(voices[n - 1].detail, folder + std::to_string(n) + ".wav");
    start[n] = voices[n - 1].ms;
    if (n == 1) continue;
    const double previousEnds = start[n - 1] + 1000 * Seconds(voices[n - 2].detail);
    EXPECT_GT(start[n], previousEnds);
  }
  ASSERT_EQ(portalExits.size(), 2u);  // the green pair, then the gun's
  ASSERT_EQ(blueShots.size(), 1u);
  ASSERT_EQ(orangeShots.size(), 1u);
  EXPECT_LT(start[5], portalExits[0]);   // "walk through the portal"
  EXPECT_GT(start[6], portalExits[0]);   // "good!", once through
  EXPECT_LT(start[13], blueShots[0]);    // "shoot the blue portal ..."
  EXPECT_LT(start[14], orangeShots[0]);  // "... and the orange one"
  EXPECT_LT(start[15], portalExits[1]);  // "then walk through the portals"
  EXPECT_GT(start[16], portalExits[1]);  // "wonderful!"
}

TEST(Training, EachLineStartsAfterTheOneBeforeHasEnded) {
  ExpectEachLineStartsAfterTheOneBeforeHasEnded("Data/Voice/");
}

// The same walk for a player whose desktop speaks English: the English voices, which say other
// words at other lengths, still each end before the next line starts.
TEST(TrainingEnglish, EachEnglishLineStartsAfterTheOneBeforeHasEnded) {
  ExpectEachLineStartsAfterTheOneBeforeHasEnded("Data/Voice/en/");
}

// Relative luminance of a pixel, 0 black to 1 white.
double Luminance(const Rgba& c) {
  auto linear = [](uint8_t v) {
    const double x = v / 255.0;
    return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

// A line of 49 letters over the white panels below the corridor: every letter stands out from
// the ground right around it, though the wall beside the line is as bright as the letters.
TEST(Training, AMessageOverTheWhiteWallsStaysReadable) {
  const State s = LoadState("corridor_lines");
  ASSERT_EQ(s.at("messages"), "1");
  const replay::Image img = LoadCapture("corridor_lines");
  // The line's letters: 49 glyphs centred at 320, 10 high at y 404.
  const int left = 320 - 49 * 7 / 2 + 1, width = 49 * 7;
  // The maze under the line's ends is white wall.
  EXPECT_GT(Luminance(MeanColour(img, left - 26, 404, 20, 10)), 0.6);
  EXPECT_GT(Luminance(MeanColour(img, left + width + 6, 404, 20, 10)), 0.6);
  for (int letter = 0; letter < 49; ++letter) {
    std::vector<double> l;
    for (int y = 402; y < 416; ++y)
      for (int x = left + 7 * letter; x < left + 7 * letter + 7; ++x)
        l.push_back(Luminance(PixelAt(img, x, y)));
    std::sort(l.begin(), l.end());
    const double ground = l[l.size() / 2], ink = l.back();
    // A space has no ink to look at.
    if (ink < 0.3) continue;
    EXPECT_GE((ink + 0.05) / (ground + 0.05), 4.5) << "letter " << letter;
  }
}

TEST(Campaign, TheEasyExitStartsTheFirstLevel) {
  const State chosen = LoadState("chosen"), level = LoadState("level1");
  EXPECT_EQ(chosen.at("state"), "intermission");
  EXPECT_EQ(chosen.at("difficulty"), "1");
  EXPECT_EQ(
      Mismatches(
          level,
          {{"state", "play"}, {"level", "1"}, {"map_file", "Data/Maps/1.bmp"}, {"ghosts", "1"}}),
      "");
  EXPECT_EQ(level.at("pellets_left"), level.at("pellets_total"));
  const replay::Image img = LoadCapture("level1");
  // Pellets on the floor around the hero's start: the cells left and right of him.
  EXPECT_FALSE(IsFloor(CellColour(img, level, Num(level, "hero_x") - 1, Num(level, "hero_y"))));
  EXPECT_TRUE(IsWall(CellColour(img, level, Num(level, "hero_x"), Num(level, "hero_y") + 1)));
}

TEST(Campaign, ArrowKeysSteerAndEatingScores) {
  const State level = LoadState("level1"), walking = LoadState("walking");
  EXPECT_LT(Num(walking, "hero_x"), Num(level, "hero_x"));
  EXPECT_EQ(walking.at("hero_heading"), "0");
  EXPECT_GE(Num(walking, "score"), 30);
  EXPECT_EQ(Num(walking, "score"),
            10 * (Num(level, "pellets_left") - Num(walking, "pellets_left")));
}

// A campaign of one maze: its last pellet wins the campaign. The chase picture says so with the
// final score, then a fresh game starts in the menu, as after the last life.
TEST(CampaignWon, TheLastMazeWinsAndTheMenuFollows) {
  const State level = LoadState("level1");
  ASSERT_EQ(level.at("state"), "play");
  ASSERT_EQ(level.at("pellets_total"), "3");

  const State won = LoadState("won"), later = LoadState("won_later");
  EXPECT_EQ(Mismatches(won, {{"state", "intermission"},
                             {"campaign_won", "1"},
                             {"pellets_left", "0"},
                             {"score", "30"},
                             {"lives", "5"}}),
            "");
  EXPECT_EQ(later.at("state"), "intermission");  // longer than the 2 s between mazes
  EXPECT_TRUE(TraceHas("missing-file Data/Maps/2.bmp"));

  // "Победа! Все лаборатории пройдены. Счёт: 30", 42 letters centred where messages stand, on
  // a dark band between the chase picture's black sides.
  const replay::Image img = LoadCapture("won");
  const int left = 320 - 42 * 7 / 2 + 1, width = 42 * 7;
  int ink = 0;
  for (int y = 404; y < 414; ++y)
    for (int x = left; x < left + width; ++x) {
      const Rgba c = PixelAt(img, x, y);
      ink += c.r > 200 && c.g > 200 && c.b > 200;
    }
  EXPECT_GT(ink, 42 * 6);
  EXPECT_LT(Luminance(MeanColour(img, left, 402, width, 2)), 0.02);
  // The last glyph, "0" of the score, shows where the text ends.
  EXPECT_GE(Count(img, left + width - 7, 404, 7, 10, Letter), 8);

  const State menu = LoadState("menu");
  EXPECT_EQ(Mismatches(menu, {{"state", "menu"},
                              {"campaign_won", "0"},
                              {"level", "1"},
                              {"map_file", "Data/Maps/menu.bmp"},
                              {"score", "0"},
                              {"lives", "5"}}),
            "");
  // The menu's music plays again, as after a game over.
  long stopped = -1, again = -1;
  for (const TraceEntry& t : LoadTraceEntries()) {
    if (t.kind == "music-stop" && t.ms > 5000 && stopped < 0) stopped = t.ms;
    if (t.kind == "music" && stopped >= 0 && t.ms > stopped) again = t.ms;
  }
  EXPECT_GE(stopped, 0);
  EXPECT_GE(again - stopped, 4400);
}

TEST(ChaseEscape, EscDuringTheChasePictureDoesNotEndTheGameButEscInPlayDoes) {
  EXPECT_EQ(LoadState("chase").at("state"), "intermission");
  // Esc was pressed during the picture; five seconds into the level the game still runs.
  const State played = LoadState("played");
  EXPECT_EQ(played.at("state"), "play");
  EXPECT_EQ(played.at("level"), "1");
  // The press in play ended it before the last dump.
  EXPECT_THROW(LoadState("after-escape"), std::exception);
}

// The engine probe draws one fixed scene; each call shows in its own place.
struct Expect {
  int x, y;
  int r, g, b;
  const char* what;
};

void ExpectPixels(const replay::Image& img, const std::vector<Expect>& cases) {
  for (const Expect& e : cases) {
    const auto p = PixelAt(img, e.x, e.y);
    EXPECT_NEAR(p.r, e.r, 2) << e.what;
    EXPECT_NEAR(p.g, e.g, 2) << e.what;
    EXPECT_NEAR(p.b, e.b, 2) << e.what;
  }
}

TEST(EngineProbe, SpritesPrimitivesBlendingAndTargets) {
  const replay::Image img = LoadCapture("held");
  ASSERT_EQ(img.width, 640);
  ASSERT_EQ(img.height, 480);
  ExpectPixels(img, {
                        {30, 30, 255, 0, 0, "filled rectangle"},
                        {80, 30, 0, 0, 255, "frame 3: second row, first column"},
                        {130, 30, 0, 255, 0, "frame 2"},
                        {163, 13, 0x60, 0x60, 0x60, "colour key: the rectangle below shows"},
                        {180, 30, 255, 255, 0, "colour key: the rest stays"},
                        {230, 15, 255, 0, 0, "turned 90: the left half at the top"},
                        {230, 45, 0, 255, 0, "turned 90: the right half at the bottom"},
                        {280, 30, 0, 255, 0, "tinted by fx2d_SetColor"},
                        {330, 30, 255, 255, 255, "not tinted without the colour flag"},
                        {380, 30, 128, 128, 128, "alpha 128 over black"},
                        {430, 30, 0, 255, 0, "clip rectangle"},
                        {480, 30, 255, 255, 0, "filled circle"},
                        {30, 80, 128, 128, 128, "multiply: grey over white"},
                        {532, 20, 255, 0, 0, "render target, top half"},
                        {532, 60, 0, 0, 0, "render target, bottom half left clear"},
                        {320, 320, 0, 255, 255, "camera turned a quarter about the centre"},
                        {400, 240, 0, 0, 0, "nothing where the unturned camera would draw"},
                        {15, 305, 255, 128, 0, "camera shifted"},
                        {320, 240, 0, 0, 0, "a missing texture draws nothing"},
                    });
}

TEST(EngineProbe, KeysAndMouse) {
  ExpectPixels(LoadCapture("held"), {
                                        {20, 410, 255, 255, 255, "W held"},
                                        {50, 410, 255, 255, 255, "D pressed"},
                                        {80, 410, 255, 255, 255, "left button held"},
                                        {200, 300, 255, 0, 255, "mouse in frame pixels"},
                                    });
  ExpectPixels(LoadCapture("released"), {
                                            {20, 410, 0, 0, 0, "W released"},
                                            {50, 410, 255, 255, 255, "a press stays until cleared"},
                                            {80, 410, 0, 0, 0, "left button released"},
                                            {600, 450, 255, 0, 255, "mouse moved"},
                                            {200, 300, 0, 0, 0, "not where it was"},
                                        });
}

TEST(EngineProbe, ClockSoundAndMissingFiles) {
  const State s = LoadState("released");
  EXPECT_NEAR(Num(s, "elapsed_total"), Num(s, "time_ms"), 16);
  EXPECT_GT(Num(s, "updates"), 10);
  EXPECT_EQ(s.at("missing_is_null"), "1");
  EXPECT_EQ(Num(s, "cos90"), 0);
  bool sound = false, missing = false, music = false, musicStop = false;
  for (const std::string& line : LoadTrace()) {
    sound = sound || line.find("sound probe/blip.wav") != std::string::npos;
    missing = missing || line.find("missing-file probe/nothing-here.tga") != std::string::npos;
    music = music ||
            (line.find(" music ") != std::string::npos && line.find(".ogg") != std::string::npos);
    musicStop = musicStop || line.find(" music-stop ") != std::string::npos;
  }
  EXPECT_TRUE(sound);
  EXPECT_TRUE(missing);
  // The Ogg decoder: a looping track plays and stops.
  if (s.at("ogg_found") == "1") {
    EXPECT_EQ(s.at("ogg_loaded"), "1");
    EXPECT_TRUE(music);
    EXPECT_TRUE(musicStop);
  }
}

// A minute of play mixed on the virtual clock: the training maze with its narrator, portals and
// pellets over the music, and a burst of clicks on the gun.
TEST(Mix, AMinuteOfPlayMixesWithHeadroom) {
  EXPECT_EQ(HeadroomFaults(LoadSound(), 60.0, -1.0), "");
}

TEST(Mix, NoSoundStartsAgainWhileItsLastStartIsBeginning) {
  // The trace keeps every play the game asked for; those that came while the same sound's last
  // start was still in its first tenth of a second say they were dropped.
  std::map<std::string, long> lastHeard;
  int dropped = 0;
  for (const TraceEntry& e : LoadTraceEntries()) {
    if (e.kind != "sound") continue;
    const size_t mark = e.detail.rfind(" dropped");
    if (mark != std::string::npos && mark + 8 == e.detail.size()) {
      ++dropped;
      continue;
    }
    const auto last = lastHeard.find(e.detail);
    if (last != lastHeard.end()) {
      EXPECT_GE(e.ms - last->second, 100) << e.detail << " at " << last->second << " and " << e.ms;
    }

    lastHeard[e.detail] = e.ms;
  }
  EXPECT_GT(lastHeard.size(), 5u) << "the minute plays many sounds";
  // The training's lines no longer come in quick succession, and the gun fires one shot at a
  // time, so this minute may drop nothing; the rule itself is held by the engine's own tests.
  RecordProperty("dropped", dropped);
}

}  // namespace
