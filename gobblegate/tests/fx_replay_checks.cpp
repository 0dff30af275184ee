// What a player sees over the maze and hears: menu labels and cursor, the chase picture, a
// tutorial line with its voice, the score pop and the HUD, the music.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>
#include <string>

#include "check.h"

namespace {

using namespace replay::check;

// Pixels of a rectangle that pass a test.
int Count(const replay::Image& img, int x, int y, int w, int h,
          const std::function<bool(const Rgba&)>& test) {
  int n = 0;
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i)
      if (i >= 0 && j >= 0 && i < img.width && j < img.height && test(PixelAt(img, i, j))) ++n;
  return n;
}
bool White(const Rgba& c) {
  return c.r > 220 && c.g > 220 && c.b > 220;
}
bool NotBlack(const Rgba& c) {
  return c.r + c.g + c.b > 60;
}
bool Orange(const Rgba& c) {
  return c.r > 200 && c.g > 80 && c.g < 200 && c.b < 90;
}
bool Blue(const Rgba& c) {
  return c.b > 180 && c.r < 100;
}

// Where a map point shows, with the hero at the centre of an unturned view.
int ScreenX(const State& s, double column) {
  return int(std::lround((column - Num(s, "hero_x")) * 16 + 320));
}
int ScreenY(const State& s, double row) {
  return int(std::lround((row - Num(s, "hero_y")) * 16 + 240));
}

// The menu's exit labels, the training's of `trainingLetters` letters, and the cursor.
void ExpectTheExitLabelsAndTheCursor(int trainingLetters) {
  const State s = LoadState("menu");
  ASSERT_EQ(s.at("state"), "menu");
  ASSERT_EQ(Num(s, "view_angle"), 0);
  const replay::Image img = LoadCapture("menu");
  // "Легко", "Норма", "Тяжело" left-aligned just right of the last column, rows 1.5, 3.5, 5.5.
  const int right = ScreenX(s, Num(s, "map_width") - 1);
  for (double row : {1.5, 3.5, 5.5}) {
    const int y = ScreenY(s, row);
    EXPECT_GE(Count(img, right + 2, y + 4, 35, 10, White), 20) << "row " << row;
    // Nothing drawn a line below the label.
    EXPECT_EQ(Count(img, right + 2, y + 16, 35, 10, White), 0) << "row " << row;
  }
  // The training's label right-aligned at column 0: its letters end at the maze's left wall,
  // and nothing of it shows left of them.
  const int left = ScreenX(s, 0), y = ScreenY(s, 1.5), width = 7 * trainingLetters;
  EXPECT_GE(Count(img, left - width - 1 + 2, y + 4, width - 14, 10, White), 3 * trainingLetters);
  EXPECT_EQ(Count(img, left - width - 40, y, 40, 16, White), 0);
  // The cursor: a ring centred on the mouse at (400, 300), orange on the right, blue on the left.
  EXPECT_GE(Count(img, 401, 270, 31, 60, Orange), 15);
  EXPECT_GE(Count(img, 368, 270, 31, 60, Blue), 15);
  EXPECT_EQ(Count(img, 160, 270, 64, 60, Orange), 0);
}

TEST(Overlay, MenuShowsTheExitLabelsAndTheCursor) {
  ExpectTheExitLabelsAndTheCursor(10);  // "Тренировка"
}

TEST(OverlayEnglish, MenuShowsTheExitLabelsAndTheCursor) {
  ExpectTheExitLabelsAndTheCursor(8);  // "Training"
}

TEST(Overlay, ChasePictureRunsBetweenTheBands) {
  const State s = LoadState("chase");
  ASSERT_EQ(s.at("state"), "intermission");
  ASSERT_EQ(s.at("intermission_kind"), "0");
  const double t = Num(s, "intermission_timer");
  ASSERT_GT(t, 500);
  ASSERT_LT(t, 1500);
  const replay::Image img = LoadCapture("chase");
  const int b = int(std::nearbyint((1 - t / 2000) * 640 * 0.6 + 64));
  // The hero runs ahead, the four ghosts behind him, each in its own colour.
  EXPECT_GE(Count(img, b, 240, 16, 16, NotBlack), 30);
  EXPECT_EQ(Count(img, b + 16, 240, 16, 16, NotBlack), 0);  // the gap before the ghosts
  for (int i = 1; i <= 4; ++i)
    EXPECT_GE(Count(img, b + 16 * (i + 1), 240, 16, 16, NotBlack), 40) << "ghost " << i;
  auto reddish = [](const Rgba& c) { return c.r > 150 && c.b < 100; };
  auto bluish = [](const Rgba& c) { return c.b > 150 && c.r < 100; };
  EXPECT_GE(Count(img, b + 32, 240, 16, 16, reddish), 20);
  EXPECT_GE(Count(img, b + 80, 240, 16, 16, bluish), 20);
  // Black bands either side with a white line at their inner edges, from 120 to 360.
  EXPECT_EQ(Count(img, 0, 0, 159, 480, NotBlack), 0);
  EXPECT_EQ(Count(img, 482, 0, 158, 480, NotBlack), 0);
  EXPECT_GE(Count(img, 159, 125, 3, 230, White), 230);
  EXPECT_GE(Count(img, 479, 125, 3, 230, White), 230);
  EXPECT_EQ(Count(img, 159, 370, 3, 100, White), 0);
  // The music stopped with the choice of the training.
  EXPECT_EQ(s.at("music_track"), "-1");
}

// The first tutorial line, of `letters` letters, shown on its band and spoken from `voice`.
void ExpectTheFirstLineShownAndSpoken(int letters, const std::string& voiceFile) {
  const State s = LoadState("tutorial");
  ASSERT_EQ(s.at("state"), "play");
  EXPECT_EQ(s.at("tutorial_step"), "1");
  EXPECT_EQ(s.at("messages"), "1");
  const replay::Image img = LoadCapture("tutorial");
  // Centred at 320 on the line at y 400: 47 letters have glyphs from x 156 to 485.
  const int left = int(std::nearbyint(320 - 7 * letters / 2.0 - 1)) + 2, width = 7 * letters;
  EXPECT_GE(Count(img, left, 404, width, 10, White), 250 * letters / 47);
  // On its dark band, over the black beside the maze and over the white wall alike: nothing
  // bright just above or below the letters, nor left of the first or right of the last.
  auto bright = [](const Rgba& c) { return c.r + c.g + c.b > 3 * 120; };
  EXPECT_EQ(Count(img, left - 2, 401, width + 4, 3, bright), 0);
  EXPECT_EQ(Count(img, left - 2, 414, width + 4, 3, bright), 0);
  EXPECT_EQ(Count(img, left - 4, 401, 4, 16, bright), 0);
  EXPECT_EQ(Count(img, left + width, 401, 4, 16, bright), 0);
  // No older line above it: there the white wall shows, not another band.
  EXPECT_GE(Count(img, 270, 388, 200, 10, White), 300);
  // The chime and the spoken line, together, after the intermission's music started again.
  long chime = -1, voice = -1, music = -1;
  for (const TraceEntry& t : LoadTraceEntries()) {
    if (t.kind == "sound" && t.detail == "Data/Sound/newmsg.wav") chime = t.ms;
    if (t.kind == "sound" && t.detail == voiceFile) voice = t.ms;
    if (t.kind == "music" && t.ms > 0 && music < 0) music = t.ms;
  }
  ASSERT_GE(chime, 0);
  EXPECT_EQ(voice, chime);
  EXPECT_GT(chime, music);
  EXPECT_LE(chime, 6000);
}

TEST(Overlay, TutorialLineIsShownAndSpoken) {
  // "Добро пожаловать в центр исследования порталов!"
  ExpectTheFirstLineShownAndSpoken(47, "Data/Voice/1.wav");
}

TEST(OverlayEnglish, TutorialLineIsShownAndSpoken) {
  // "Welcome to the Portal Research Center!"
  ExpectTheFirstLineShownAndSpoken(38, "Data/Voice/en/1.wav");
}

// The score's pop, the lives, the score and the bar with its label of `labelLetters` letters
// centred on it.
void ExpectThePopAndTheHud(int labelLetters) {
  const State s = LoadState("pop");
  ASSERT_EQ(s.at("state"), "play");
  EXPECT_EQ(s.at("score"), "10");
  EXPECT_EQ(s.at("lives"), "5");
  EXPECT_GE(Num(s, "particles"), 1);
  const replay::Image img = LoadCapture("pop");
  // The "+10" rises from the pellet's cell (4, 1), left of the hero who walked on.
  const int px = ScreenX(s, 4), py = ScreenY(s, 1);
  ASSERT_LT(px + 4, ScreenX(s, Num(s, "hero_x")) - 7);
  auto pale = [](const Rgba& c) { return c.b > 150 && c.r > 90 && c.b >= c.r; };
  EXPECT_GE(Count(img, px - 15, py - 12, 18, 14, pale), 12);
  // It stays inside the one-cell corridor, between the walls drawn over it: most of "+1" shows
  // in the pellet's own row of cells.
  EXPECT_GE(Count(img, px - 15, py - 8, 18, 16, pale), 36);
  // Five life icons from x 10 at y 36, then the score "10" at 5 x 16 + 10 = 90.
  for (int i = 0; i < 5; ++i)
    EXPECT_GE(Count(img, 10 + 16 * i, 36, 16, 16, NotBlack), 40) << "icon " << i;
  EXPECT_GE(Count(img, 92, 40, 14, 10, White), 10);
  EXPECT_EQ(Count(img, 108, 36, 40, 16, NotBlack), 0);
  // The bar from x 10 to 116, 17 high at y 10, with "Собрано" centred on it at 60.
  EXPECT_GE(Count(img, 11, 12, 103, 13, NotBlack), 103 * 13 * 9 / 10);
  // One pellet of 67: the filled part is a pixel and a half of lab blue after the left cap.
  EXPECT_GE(Count(img, 13, 14, 1, 10, [](const Rgba& c) { return c.b > 150 && c.r < 90; }), 5);
  EXPECT_EQ(Count(img, 20, 14, 80, 10, [](const Rgba& c) { return c.b > 150 && c.r < 90; }), 0);
  EXPECT_EQ(Count(img, 117, 10, 20, 17, NotBlack), 0);
  const int labelLeft = int(std::nearbyint(60 - 7 * labelLetters / 2.0 - 1)) + 2;
  EXPECT_GE(labelLeft, 13);
  EXPECT_GE(Count(img, labelLeft, 14, 7 * labelLetters, 10, White), 30 * labelLetters / 7);
  // The pellet's blip is in the trace before the capture.
  bool blip = false;
  for (const TraceEntry& t : LoadTraceEntries())
    blip = blip || (t.kind == "sound" && t.detail == "Data/Sound/wk.wav" && t.ms <= 6350);
  EXPECT_TRUE(blip);
}

TEST(Overlay, ScorePopAndHudAfterThePellet) {
  ExpectThePopAndTheHud(7);  // "Собрано"
}

TEST(OverlayEnglish, ScorePopAndHudAfterThePellet) {
  ExpectThePopAndTheHud(9);  // "Collected"
}

TEST(Overlay, MusicPlaysInTheMenuAndAgainAfterTheIntermission) {
  std::vector<TraceEntry> music, stops;
  long premenu = -1;
  for (const TraceEntry& t : LoadTraceEntries()) {
    if (t.kind == "music") music.push_back(t);
    if (t.kind == "music-stop") stops.push_back(t);
    if (t.kind == "sound" && t.detail == "Data/Sound/premenu.wav") premenu = t.ms;
  }
  ASSERT_EQ(music.size(), 2u);
  EXPECT_LE(music[0].ms, 100);
  EXPECT_EQ(music[0].detail.rfind("Data/Music/", 0), 0u);
  EXPECT_EQ(music[0].detail.substr(music[0].detail.size() - 4), ".ogg");
  // Choosing the training stops it; the chase picture's 2000 ticks later a new pick starts.
  ASSERT_EQ(stops.size(), 1u);
  EXPECT_EQ(stops[0].detail, music[0].detail);
  EXPECT_EQ(stops[0].ms, premenu);
  EXPECT_NEAR(double(music[1].ms - premenu), 2000, 20);
  EXPECT_EQ(LoadState("menu").at("music_track") != "-1", true);
}

}  // namespace
