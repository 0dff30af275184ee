// Checks of runs that treat the game as a desktop program: quick taps, another window taking the
// focus, full screen and resized windows, and a start from another folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "check.h"

namespace {

using namespace replay::check;

int Num(const std::map<std::string, std::string>& state, const std::string& key) {
  return std::stoi(state.at(key));
}

TEST(ReplayTap, PressAndReleaseWithinOneFrameActOnce) {
  // The click held 5 ms started the game; the 5 ms Left set the player walking.
  const auto game = LoadState("game");
  EXPECT_EQ(game.at("GameState"), "6");
  const auto paused = LoadState("paused"), still = LoadState("stillpaused");
  EXPECT_LT(Num(paused, "Player.X"), 364);
  EXPECT_EQ(paused.at("Paused"), "1");
  EXPECT_EQ(still.at("Player.X"), paused.at("Player.X"));
  // The second tap of P resumed: one action per tap, not two (which would leave it paused).
  const auto resumed = LoadState("resumed");
  EXPECT_EQ(resumed.at("Paused"), "0");
  EXPECT_LT(Num(resumed, "Player.X"), Num(still, "Player.X"));
  EXPECT_EQ(resumed.at("KeysDown"), "");
}

TEST(ReplayPad, ControllerSteersPausesAndLeaves) {
  const auto left = LoadState("left"), right = LoadState("right"), paused = LoadState("paused");
  EXPECT_EQ(left.at("Player.Dir"), "8");  // the d-pad's left
  EXPECT_LT(Num(left, "Player.X"), 364);
  EXPECT_EQ(right.at("Player.Dir"), "2");  // the stick pushed right
  EXPECT_GT(Num(right, "Player.X"), Num(left, "Player.X"));
  EXPECT_EQ(paused.at("Paused"), "1");  // Back
  const auto down = LoadState("down");
  EXPECT_EQ(down.at("Paused"), "0");            // Back again
  EXPECT_EQ(down.at("Player.WantedDir"), "4");  // the stick pushed down
  EXPECT_GT(Num(down, "Player.X"), Num(paused, "Player.X"));
  const auto menu = LoadState("menu");  // Start: to the menu, the game kept paused
  EXPECT_EQ(menu.at("GameState"), "1");
  EXPECT_EQ(menu.at("Paused"), "1");
  EXPECT_EQ(LoadState("unplugged").at("KeysDown"), "");
}

TEST(ReplayAway, PlayPausesWhileAwayAndGoesOnOnReturn) {
  // In the menu nothing pauses.
  const auto menu = LoadState("menuaway");
  EXPECT_EQ(menu.at("GameState"), "1");
  EXPECT_EQ(menu.at("Paused"), "0");
  // Focus lost while walking: paused, the world stands still and the pause word shows.
  const auto walking = LoadState("walking"), away = LoadState("away"),
             stillAway = LoadState("stillaway");
  EXPECT_EQ(walking.at("Paused"), "0");
  EXPECT_EQ(away.at("Paused"), "1");
  EXPECT_EQ(away.at("GameState"), "6");
  EXPECT_EQ(stillAway.at("Player.X"), away.at("Player.X"));
  EXPECT_EQ(stillAway.at("Enemy0.Y"), away.at("Enemy0.Y"));
  EXPECT_EQ(stillAway.at("Score"), away.at("Score"));
  const replay::Image pic = LoadCapture("away");
  int orange = 0;
  for (int y = 565; y < 590; ++y)
    for (int x = 98; x < 158; ++x) {
      const Rgba p = PixelAt(pic, x, y);
      if (p.r > 200 && p.g > 80 && p.g < 160 && p.b < 60) ++orange;
    }
  EXPECT_GT(orange, 20);
  // Back: walking on.
  const auto back = LoadState("back");
  EXPECT_EQ(back.at("Paused"), "0");
  EXPECT_LT(Num(back, "Player.X"), Num(stillAway, "Player.X"));
  // Minimised and restored: the same.
  const auto minimised = LoadState("minimised"), stillMin = LoadState("stillminimised");
  EXPECT_EQ(minimised.at("Paused"), "1");
  EXPECT_EQ(stillMin.at("Player.X"), minimised.at("Player.X"));
  EXPECT_EQ(stillMin.at("Player.Y"), minimised.at("Player.Y"));
  EXPECT_EQ(LoadState("restored").at("Paused"), "0");
  // Paused with P before leaving: coming back does not unpause it.
  EXPECT_EQ(LoadState("keptpaused").at("Paused"), "1");
}

TEST(ReplayAltEnter, FullScreenAndBackToTheSameWindow) {
  const auto window = LoadState("window"), full = LoadState("full"),
             again = LoadState("windowagain");
  EXPECT_EQ(window.at("FullScreen"), "0");
  EXPECT_EQ(window.at("ClientWidth"), "800");
  EXPECT_EQ(full.at("FullScreen"), "1");
  EXPECT_EQ(full.at("ClientWidth"), "1280");  // the display's own size
  EXPECT_EQ(full.at("ClientHeight"), "1024");
  EXPECT_EQ(full.at("ScreenWidth"), "800");  // the picture keeps its size
  EXPECT_EQ(again.at("FullScreen"), "0");
  EXPECT_EQ(again.at("ClientWidth"), window.at("ClientWidth"));
  EXPECT_EQ(again.at("ClientHeight"), window.at("ClientHeight"));
  // Captures are the game's own picture, whatever the window.
  EXPECT_EQ(LoadCapture("full").width, 800);
  EXPECT_EQ(LoadCapture("full").height, 600);
}

TEST(ReplayAltEnter, ResizedWindowScalesThePictureAndMapsTheMouse) {
  const auto resized = LoadState("resized");
  EXPECT_EQ(resized.at("ClientWidth"), "1200");
  EXPECT_EQ(resized.at("ClientHeight"), "900");
  EXPECT_EQ(resized.at("MouseX"), "650");  // 975 * 800 / 1200
  EXPECT_EQ(resized.at("MouseY"), "294");  // 442 * 600 / 900
  const replay::Image pic = LoadCapture("resized");
  EXPECT_EQ(pic.width, 800);
  EXPECT_EQ(pic.height, 600);
  // The click there was on "Новая игра".
  EXPECT_EQ(LoadState("game").at("GameState"), "6");
}

TEST(ReplayAltEnter, TheLastModeIsRemembered) {
  EXPECT_EQ(LoadState("fullagain").at("FullScreen"), "1");
  std::ifstream in(OutDir() + "/Options.ini", std::ios::binary);
  ASSERT_TRUE(in);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("FullScreen=1\r\n"), std::string::npos) << text.str();
  EXPECT_NE(text.str().find("Width=800\r\n"), std::string::npos) << text.str();
}

TEST(ReplayBadSize, UnusableSizesOpenTheDefaultWindowAndAreLogged) {
  const auto state = LoadState("start");
  EXPECT_EQ(state.at("ScreenWidth"), "800");
  EXPECT_EQ(state.at("ScreenHeight"), "600");
  EXPECT_EQ(state.at("ClientWidth"), "800");
  EXPECT_EQ(state.at("GLReady"), "1");
  for (const std::string& line : LoadTrace())
    EXPECT_EQ(line.find("messagebox"), std::string::npos) << line;
  std::ifstream in(OutDir() + "/Log.txt", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  for (const char* logged : {"Options.ini: [Screen] Width=0 cannot be used; using 800\r\n",
                             "Options.ini: [Screen] Height=100000 cannot be used; using 600\r\n"})
    EXPECT_NE(text.str().find(logged), std::string::npos) << text.str();
}

TEST(ReplayElsewhere, StartedFromAnotherFolderDrawsTheMenu) {
  const auto menu = LoadState("menu");
  EXPECT_EQ(menu.at("GameState"), "1");
  EXPECT_EQ(menu.at("TexturesLoaded"), "40");
  // Night sky over the valley and the white item texts: the pictures were found.
  const replay::Image pic = LoadCapture("menu");
  const Rgba sky = MeanColour(pic, 500, 0, 100, 60);
  EXPECT_LT(sky.r, 90);
  EXPECT_GT(sky.b, sky.r);
  for (const std::string& line : LoadTrace())
    EXPECT_EQ(line.find("missing-file"), std::string::npos) << line;
  // Nothing was written into the folder it was started from.
  EXPECT_FALSE(std::filesystem::exists(OutDir() + "/Log.txt"));
}

}  // namespace
