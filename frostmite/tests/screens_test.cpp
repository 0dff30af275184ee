// The screens: logo fade, menu, settings, quit question, snow, and the way between them.
#include "screens.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "config.h"
#include "map.h"
#include "platform.h"
#include "random.h"
#include "sound.h"
#include "window.h"
#include "world.h"

namespace frostmite {
namespace {

// Drives the logo, menu, settings, quit question and snow through UpdateStep under a clock that
// moves only when a test moves it. A test sets GameState and the input globals, advances time with
// Step and reads the same globals back. Those globals outlive a test, so the fixture resets the
// shared ones before each case and puts the real clock and sound hooks back afterwards. A derived
// fixture adds a temporary settings file, so that saving can be checked byte for byte.
uint32_t fakeNow = 0;
constexpr int kSpace = 0x20, kEscape = 0x1B;

class Screens : public ::testing::Test {
 protected:
  void SetUp() override {
    fakeNow = 10'000'000;
    // The lambda captures nothing, so it reads the current fakeNow on each call, and advancing
    // that variable is enough to move the game's time.
    TickCount = [] { return fakeNow; };
    PlayEffect = [](int) {};
    // Clears input a previous test may have left held, which would otherwise act on the first step
    // here.
    std::fill(std::begin(Keys), std::end(Keys), false);
    ScreenWidth = 800;
    ScreenHeight = 600;
    HalfWidth = 400;
    HalfHeight = 300;
    Paused = false;
    // A fixed seed gives the random snow the same values on every run.
    Randomize(3);
  }
  // Without this, later tests in the same program would keep a frozen clock and silent effects.
  void TearDown() override {
    TickCount = platform::GetTickCount;
    PlayEffect = PlaySoundEffect;
  }
  // The clock moves before the update, so code run in a step sees the new time. 25 ms is above the
  // logo's 10 ms wait, so each step also counts as one logo step.
  static void Step(int n = 1) {
    for (int i = 0; i < n; ++i) {
      fakeNow += 25;
      UpdateStep();
    }
  }
  // A left click in the middle of a box.
  static void ClickIn(const THitBox& b) {
    // The middle is used because the hit test is strict and a point on the border misses. The
    // click stays set until the game consumes it, so callers must Step afterwards.
    MouseX = static_cast<int32_t>(b.Left + b.Width / 2);
    MouseY = static_cast<int32_t>(b.Top + b.Height / 2);
    Keys[kMouseLeft] = true;
  }
};

// The box runs from (10, 20) to (30, 48), since the last two arguments are width and height.
// Points exactly on 10, 30, 20 or 48 count as outside.
TEST(PointInRect, StrictOnEverySide) {
  struct Case {
    float x, y;
    bool inside;
  } cases[] = {
      {15, 25, true},       {10, 25, false},      {30, 25, false}, {15, 20, false}, {15, 48, false},
      {10.5f, 20.5f, true}, {29.9f, 47.9f, true}, {9, 25, false},  {15, 49, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PointInRect(c.x, c.y, 10, 20, 20, 28), c.inside) << c.x << "," << c.y;
}

TEST_F(Screens, LogoFadesInAndOutThenTheMenu) {
  GameState = stLogo;
  LogoAlpha = 0;
  LogoPhase = 0;
  StartLogoTimer();
  Keys[kSpace] = Keys[kEscape] = Keys[kMouseLeft] = true;  // no key skips it
  // The alpha rises by 3 a step, so 85 steps give exactly 255, which is not yet over the top.
  Step(85);
  EXPECT_EQ(LogoPhase, 0);
  EXPECT_EQ(LogoAlpha, 255);
  Step();  // 258: over the top, and down again in the same step
  EXPECT_EQ(LogoPhase, 1);
  EXPECT_EQ(LogoAlpha, 255);
  // 81 steps down from 255 leave 255 - 243 = 12, the last value still shown. The next step would
  // give 9, and there the logo ends with its alpha set to 0.
  Step(81);
  EXPECT_EQ(GameState, stLogo);
  EXPECT_EQ(LogoAlpha, 12);
  Step();
  EXPECT_EQ(GameState, stMenu);
  EXPECT_EQ(LogoPhase, 2);
  EXPECT_EQ(LogoAlpha, 0);
}

TEST_F(Screens, LogoWaitsMoreThanTenMilliseconds) {
  GameState = stLogo;
  LogoAlpha = 0;
  LogoPhase = 0;
  StartLogoTimer();
  // Exactly 10 ms is still too early; the eleventh millisecond lets the step through. LogoStep is
  // called directly because Step would jump 25 ms.
  fakeNow += 10;
  LogoStep();
  EXPECT_EQ(LogoAlpha, 0);
  fakeNow += 1;
  LogoStep();
  EXPECT_EQ(LogoAlpha, 3);
}

TEST_F(Screens, MenuItemsLeadToTheirScreens) {
  struct Case {
    int item;
    uint8_t state;
  } cases[] = {{1, stSettings}, {2, stQuitQuestion}};
  // Item 0 is left to the next test, since it loads a level and needs the game folder.
  for (const Case& c : cases) {
    GameState = stMenu;
    ClickIn(MenuItemBox(c.item));
    Step();
    EXPECT_EQ(GameState, c.state) << c.item;
    EXPECT_FALSE(Keys[kMouseLeft]);
  }
  // A click on the box's edge, or beside the items, does nothing (and is used up).
  GameState = stMenu;
  const THitBox b = MenuItemBox(1);
  // x equal to the left edge is outside under the strict test, although y is well within the box.
  MouseX = static_cast<int32_t>(b.Left);
  MouseY = static_cast<int32_t>(b.Top + 10);
  Keys[kMouseLeft] = true;
  Step();
  EXPECT_EQ(GameState, stMenu);
  EXPECT_FALSE(Keys[kMouseLeft]);
  MouseX = 100;
  MouseY = 300;
  Keys[kMouseLeft] = true;
  Step();
  EXPECT_EQ(GameState, stMenu);
}

TEST_F(Screens, NewGameStartsAFreshLevel) {
  const auto before = std::filesystem::current_path();
  // The level is found relative to the working directory. The old directory comes back before the
  // checks, so other tests are not affected.
  std::filesystem::current_path(FROSTMITE_GAME_DIR);
  GameState = stMenu;
  Score = 1234;
  Lives = -1;
  RoundResult = 2;
  ClickIn(MenuItemBox(0));
  Step();
  std::filesystem::current_path(before);
  EXPECT_EQ(GameState, stGame);
  EXPECT_EQ(Score, 0);
  EXPECT_EQ(Lives, 2);
  EXPECT_EQ(RoundResult, 0);
  EXPECT_EQ(TheMap.PointsLeft, 396);  // every crystal of the shipped level
  // Step advanced the clock before the level began, so the bonus timer must equal the present
  // fakeNow.
  EXPECT_EQ(BonusTimer, static_cast<int32_t>(fakeNow));
}

TEST_F(Screens, EscapeInTheMenuResumesOnlyAPausedGame) {
  GameState = stMenu;
  Keys[kEscape] = true;
  Step();
  EXPECT_EQ(GameState, stMenu);
  EXPECT_FALSE(Keys[kEscape]);

  // Leave a game with Escape, look at the settings, come back, and Escape resumes it.
  GameState = stGame;
  // A bare map with only bounds and one bonus spot stands in for a loaded level, enough for the
  // game step that handles Escape.
  TheMap = TOGameMap{};
  TheMap.MaxX = 27;
  TheMap.MaxY = 30;
  TheMap.BonusSpots = {{1, 1}};
  BonusTimer = static_cast<int32_t>(fakeNow);
  RoundResult = 0;
  // 144 is 4 pixels past a cell boundary, so a restart that put the player back on a cell would
  // show in the last check.
  Player.X = 5 * 28 + 4;
  Keys[kEscape] = true;
  Step();
  EXPECT_EQ(GameState, stMenu);
  EXPECT_TRUE(Paused);
  ClickIn(MenuItemBox(1));
  Step();
  EXPECT_EQ(GameState, stSettings);
  Keys[kSpace] = true;
  Step();
  EXPECT_EQ(GameState, stMenu);
  Keys[kEscape] = true;
  Step();
  EXPECT_EQ(GameState, stGame);
  EXPECT_FALSE(Paused);
  EXPECT_EQ(Player.X, 5 * 28 + 4);
}

class Settings : public Screens {
 protected:
  void SetUp() override {
    Screens::SetUp();
    // The process id keeps test processes running at the same time from sharing one file.
    path_ = ::testing::TempDir() + "frostmite_settings_" + std::to_string(getpid()) + ".ini";
    std::ofstream(path_, std::ios::binary) << "[Screen]\r\nWidth=800\r\n[Media]\r\nPlayMusic=1\r\n"
                                              "PlaySound=1\r\n";
    ConfigFileName = path_;
    MusicEnabled = SoundEnabled = true;
    GameState = stSettings;
  }
  void TearDown() override {
    std::filesystem::remove(path_);
    Screens::TearDown();
  }
  std::string File() const {
    std::ifstream in(path_, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::string path_;
};

TEST_F(Settings, SwitchesToggleAndOnlyApplySaves) {
  const std::string original = File();
  ClickIn(MusicSwitchBox());
  Step();
  EXPECT_FALSE(MusicEnabled);
  EXPECT_TRUE(SoundEnabled);
  ClickIn(SoundSwitchBox());
  Step();
  EXPECT_FALSE(SoundEnabled);
  ClickIn(SoundSwitchBox());
  Step();
  EXPECT_TRUE(SoundEnabled);
  // The third click on this switch leaves sound off, so both switches now differ from the file's 1
  // and an early save would show.
  ClickIn(SoundSwitchBox());
  Step();
  EXPECT_EQ(GameState, stSettings);
  // "Назад": back to the menu; the switches hold for this run, the file is untouched.
  ClickIn(BackBox());
  Step();
  EXPECT_EQ(GameState, stMenu);
  EXPECT_FALSE(MusicEnabled);
  EXPECT_FALSE(SoundEnabled);
  EXPECT_EQ(File(), original);
  // "Применить" writes them.
  GameState = stSettings;
  ClickIn(ApplyBox());
  Step();
  EXPECT_EQ(GameState, stMenu);
  EXPECT_EQ(File(), "[Screen]\r\nWidth=800\r\n[Media]\r\nPlayMusic=0\r\nPlaySound=0\r\n");
}

TEST_F(Settings, SpaceOrEscapeGoBackAndClearBothKeys) {
  for (int key : {kSpace, kEscape}) {
    GameState = stSettings;
    // Only one key is pressed per round, while both are checked afterwards.
    Keys[key] = true;
    Step();
    EXPECT_EQ(GameState, stMenu) << key;
    EXPECT_FALSE(Keys[kSpace]);
    EXPECT_FALSE(Keys[kEscape]);
  }
  // The same on the quit question.
  GameState = stQuitQuestion;
  Keys[kSpace] = Keys[kEscape] = true;
  Step();
  EXPECT_EQ(GameState, stMenu);
  EXPECT_FALSE(Keys[kSpace] || Keys[kEscape]);
}

// A key and a click in the same step: the key takes the screen back to the menu and the click
// still does what it was aimed at.
TEST_F(Settings, KeyAndClickInOneStepBothCount) {
  struct Case {
    uint8_t screen;
    // Holds the function rather than its result, so each box is worked out inside the loop.
    THitBox (*box)();
    int key;
    bool music, sound;
  } cases[] = {
      {stSettings, MusicSwitchBox, kSpace, false, true},
      {stSettings, SoundSwitchBox, kEscape, true, false},
  };
  for (const Case& c : cases) {
    MusicEnabled = SoundEnabled = true;
    GameState = c.screen;
    Keys[c.key] = true;
    ClickIn(c.box());
    Step();
    EXPECT_EQ(GameState, stMenu);
    EXPECT_EQ(MusicEnabled, c.music);
    EXPECT_EQ(SoundEnabled, c.sound);
    EXPECT_FALSE(Keys[kMouseLeft]);
    EXPECT_FALSE(Keys[c.key]);
  }
  // "Применить" with Escape: saved and back.
  GameState = stSettings;
  // Both off differs from the file's initial 1 and 1, so the text below can only match if the
  // click really saved.
  MusicEnabled = SoundEnabled = false;
  Keys[kEscape] = true;
  ClickIn(ApplyBox());
  Step();
  EXPECT_EQ(GameState, stMenu);
  EXPECT_EQ(File(), "[Screen]\r\nWidth=800\r\n[Media]\r\nPlayMusic=0\r\nPlaySound=0\r\n");
  // On the quit question "Да" with Space still ends the game.
  platform::Msg msg;
  // Empties the queue first, so a quit message found later must come from the click on "Да".
  while (platform::PeekMessage(msg)) {
  }
  GameState = stQuitQuestion;
  Keys[kSpace] = true;
  ClickIn(YesBox());
  Step();
  bool quit = false;
  while (platform::PeekMessage(msg)) quit = quit || msg.message == platform::WM_QUIT;
  EXPECT_TRUE(quit);
  EXPECT_FALSE(Keys[kMouseLeft]);
}

TEST_F(Screens, QuitQuestion) {
  GameState = stQuitQuestion;
  ClickIn(NoBox());
  Step();
  EXPECT_EQ(GameState, stMenu);
  GameState = stQuitQuestion;
  ClickIn(YesBox());
  Step();
  platform::Msg msg;
  bool quit = false;
  while (platform::PeekMessage(msg))
    if (msg.message == platform::WM_QUIT) {
      quit = true;
      EXPECT_EQ(msg.wParam, 0u);
    }
  EXPECT_TRUE(quit);
}

TEST_F(Screens, SnowFallsOnlyInTheMenuAndComesBackFromAbove) {
  ScatterSnowflakes();
  for (const TSnowflake& f : Snowflakes) {
    EXPECT_TRUE(f.X >= 0 && f.X < 800 && f.Y >= 0 && f.Y < 600);
    EXPECT_TRUE(f.VY >= 1 && f.VY <= 3);
    EXPECT_TRUE(f.Size >= 10 && f.Size <= 63);
    EXPECT_TRUE(f.Image >= 0 && f.Image <= 2);
    EXPECT_GE(f.Alpha, 150);
    EXPECT_EQ(f.VX, 0);
  }
  // With speed 3 this flake reaches 601, past the 600-pixel screen, in a single menu step. It must
  // then restart at -64, fully above the view even at the largest size of 63.
  Snowflakes[0].Y = 598;
  Snowflakes[0].VY = 3;
  // A copy, not a reference, so it keeps the position from before the steps.
  const TSnowflake second = Snowflakes[1];
  GameState = stSettings;
  Step(5);
  EXPECT_EQ(Snowflakes[1].Y, second.Y);  // it stands still behind the settings
  GameState = stMenu;
  Step();
  EXPECT_EQ(Snowflakes[1].Y, second.Y + second.VY);
  const TSnowflake& f = Snowflakes[0];
  EXPECT_EQ(f.Y, -64);
  EXPECT_TRUE(f.X >= 0 && f.X < 800);
  EXPECT_TRUE(f.VY >= 1 && f.VY <= 3);
  EXPECT_TRUE(f.Size >= 10 && f.Size <= 63);
  EXPECT_GE(f.Alpha, 120);
  EXPECT_LE(f.Alpha, 224);
}

}  // namespace
}  // namespace frostmite
