// Checks of what real runs of the game showed and wrote (run by the replay tests).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "check.h"
#include "platform.h"

namespace {

using namespace replay::check;

// Every picture the start-up loads, in order.
std::vector<std::string> StartupImages() {
  std::vector<std::string> names = {
      "data\\mylogo.png",       "data\\gfx\\Titul.png", "data\\gfx\\Titul11.png",
      "data\\gfx\\sn1.png",     "data\\gfx\\sn2.png",   "data\\gfx\\sn3.png",
      "data\\Gfx\\snow.png",    "data\\Gfx\\snow2.png", "data\\Gfx\\Point1.png",
      "data\\Gfx\\SPoint1.png", "data\\Gfx\\pack.png"};
  for (int i = 1; i <= 5; ++i) names.push_back("data\\gfx\\tree" + std::to_string(i) + ".png");
  for (int set = 1; set <= 5; ++set)
    for (int frame = 0; frame < 3; ++frame)
      names.push_back("data\\Gfx\\gh" + std::to_string(set) + std::to_string(frame) + ".png");
  for (const char* n : {"Life", "LoseLife", "LoseGame", "Win"})
    names.push_back(std::string("data\\Gfx\\") + n + ".png");
  for (int i = 1; i <= 5; ++i) names.push_back("data\\Gfx\\b" + std::to_string(i) + ".png");
  return names;
}

std::vector<std::string> LogLines(const std::string& folder) {
  std::ifstream in(folder + "/Log.txt", std::ios::binary);
  EXPECT_TRUE(in) << folder << "/Log.txt";
  std::stringstream s;
  s << in.rdbuf();
  std::vector<std::string> lines;
  const std::string text = s.str();
  size_t pos = 0, end;
  while ((end = text.find("\r\n", pos)) != std::string::npos) {
    lines.push_back(text.substr(pos, end - pos));
    pos = end + 2;
  }
  EXPECT_EQ(pos, text.size()) << "the log ends in a half line";
  return lines;
}

// The loading frame: red text at (10, 45) on white, at the configured size.
void CheckLoadingFrame(int width, int height) {
  const replay::Image frame = LoadCapture("loading");
  ASSERT_EQ(frame.width, width);
  ASSERT_EQ(frame.height, height);
  const Rgba corner = MeanColour(frame, width - 200, height - 200, 200, 200);
  EXPECT_GT(corner.r, 250);
  EXPECT_GT(corner.g, 250);
  EXPECT_GT(corner.b, 250);
  // The text: strong red pixels right of x = 10 and above the baseline at y = 45, none far away.
  int redInText = 0, redElsewhere = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const Rgba p = PixelAt(frame, x, y);
      if (p.r < 200 || p.g > 60 || p.b > 60) continue;
      if (x >= 9 && x < 200 && y >= 20 && y <= 50)
        ++redInText;
      else
        ++redElsewhere;
    }
  EXPECT_GT(redInText, 150);
  EXPECT_EQ(redElsewhere, 0);
  // Nothing left of the start of the text.
  EXPECT_GT(MeanColour(frame, 0, 20, 9, 30).g, 250);
}

// `logFolder` holds the run's Log.txt; `folder` is the game folder the run started from.
void CheckLog(const std::string& folder, const std::string& logFolder) {
  const auto lines = LogLines(logFolder);
  const auto images = StartupImages();
  ASSERT_EQ(lines.size(), images.size() + 2);
  EXPECT_EQ(lines.front().rfind("Opening Log at ", 0), 0u);
  EXPECT_EQ(lines.back().rfind("Closing Log at ", 0), 0u);
  for (size_t i = 0; i < images.size(); ++i) {
    const std::string& line = lines[i + 1];
    const std::string body = "Loading Texture " + images[i] + ": ";
    const size_t at = line.find(": Loading Texture ");
    ASSERT_NE(at, std::string::npos) << line;
    EXPECT_EQ(line.substr(at + 2, body.size()), body) << line;
    // OK exactly when the picture is there to be loaded.
    const bool present =
        frostmite::platform::FileExists(folder + "/" + frostmite::platform::ResolvePath(images[i]));
    EXPECT_EQ(line.substr(at + 2 + body.size()), present ? "OK" : "ERROR") << line;
  }
}

TEST(ReplayLoading, LoadingFrameAt800x600) {
  CheckLoadingFrame(800, 600);
}

TEST(ReplayLoading, LogListsEveryPictureInOrder) {
  CheckLog(FROSTMITE_GAME_DIR, OutDir());
}

TEST(ReplayLoading, EveryPictureLoads) {
  // The build makes every picture, so a run from the game's folder loads them all.
  const auto lines = LogLines(OutDir());
  ASSERT_EQ(lines.size(), StartupImages().size() + 2);
  for (size_t i = 1; i + 1 < lines.size(); ++i)
    EXPECT_EQ(lines[i].substr(lines[i].size() - 4), ": OK") << lines[i];
}

TEST(ReplayLoading, StateNamesTheGlobals) {
  const auto state = LoadState("start");
  for (const char* key : {"GameState", "ScreenWidth", "ScreenHeight", "HalfWidth", "HalfHeight",
                          "FullScreen", "VSync", "MusicEnabled", "SoundEnabled"})
    EXPECT_TRUE(state.count(key)) << key;
  EXPECT_EQ(Mismatches(state, {{"GameState", "0"},  // the logo comes first
                               {"WindowCaption", "Tinzelvik "},
                               {"MaxX", "27"},
                               {"MaxY", "30"}}),
            "");
  // The settings file beside the program turns both switches on.
  EXPECT_EQ(state.at("MusicEnabled"), "1");
  EXPECT_EQ(state.at("SoundEnabled"), "1");
  EXPECT_EQ(TraceLinesWith("messagebox"), std::vector<std::string>{});
}

TEST(ReplayWindow1024, FramesAndStateAt1024x768) {
  CheckLoadingFrame(1024, 768);
  const auto state = LoadState("start");
  EXPECT_EQ(Mismatches(state, {{"ScreenWidth", "1024"},
                               {"ScreenHeight", "768"},
                               {"HalfWidth", "512"},
                               {"ClientWidth", "1024"},
                               {"ClientHeight", "768"}}),
            "");
  EXPECT_EQ(LoadCapture("running").width, 1024);
  CheckLog(std::string(FROSTMITE_VARIANTS_DIR) + "/w1024",
           std::string(FROSTMITE_VARIANTS_DIR) + "/w1024");
}

TEST(ReplayFullScreen, FullScreenAtTheDesktopsResolutionWithoutAModeChange) {
  // The test display has no 800 x 600 mode: the screen keeps its 1280 x 1024 and the game's
  // 800 x 600 picture is scaled into it; no box.
  CheckLoadingFrame(800, 600);
  const auto state = LoadState("start");
  EXPECT_EQ(Mismatches(state, {{"FullScreen", "1"},
                               {"ScreenWidth", "800"},
                               {"ClientWidth", "1280"},
                               {"ClientHeight", "1024"}}),
            "");
  EXPECT_TRUE(TraceLinesWith("messagebox").empty());
}

TEST(ReplayFullScreen1280, SwitchToTheDisplaysOwnMode) {
  CheckLoadingFrame(1280, 1024);
  const auto state = LoadState("start");
  EXPECT_EQ(
      Mismatches(state, {{"FullScreen", "1"}, {"ClientWidth", "1280"}, {"ClientHeight", "1024"}}),
      "");
  EXPECT_EQ(TraceLinesWith("messagebox"), std::vector<std::string>{});
}

TEST(ReplayInput, ScriptedKeysAndMouseReachTheGame) {
  const auto held = LoadState("held");
  EXPECT_EQ(Mismatches(held, {{"KeysDown", "37,80,256"},  // Left, P, left button
                              {"MouseX", "123"},
                              {"MouseY", "45"}}),
            "");
  const auto released = LoadState("released");
  EXPECT_EQ(Mismatches(released, {{"KeysDown", ""}, {"MouseX", "700"}, {"MouseY", "580"}}), "");
}

TEST(ReplayNoConfig, DefaultsWithoutASettingsFile) {
  CheckLoadingFrame(800, 600);
  const auto state = LoadState("start");
  EXPECT_EQ(Mismatches(state, {{"ScreenWidth", "800"},
                               {"ScreenHeight", "600"},
                               {"ClientWidth", "800"},
                               {"VSync", "1"},
                               {"FullScreen", "0"},
                               {"CenterScreen", "1"},
                               {"MusicEnabled", "0"},
                               {"SoundEnabled", "0"}}),
            "");
}

}  // namespace

namespace {

using namespace replay::check;

// Pixels of one colour (within 40 per channel) inside a rectangle.
int CountNear(const replay::Image& image, int x, int y, int w, int h, Rgba want) {
  int n = 0;
  for (int yy = y; yy < y + h; ++yy)
    for (int xx = x; xx < x + w; ++xx) {
      const Rgba p = PixelAt(image, xx, yy);
      if (std::abs(p.r - want.r) < 40 && std::abs(p.g - want.g) < 40 && std::abs(p.b - want.b) < 40)
        ++n;
    }
  return n;
}

const Rgba kOrangeText{236, 118, 0, 255}, kRedText{255, 0, 0, 255}, kYellow{255, 255, 9, 255};

TEST(ReplayPlay, LogoThenMenuWithTheHoverFrame) {
  const auto logo = LoadState("logo");
  EXPECT_EQ(logo.at("GameState"), "0");
  EXPECT_GT(Num(logo, "LogoAlpha"), 60);  // fading in
  // The logo shows in the middle of the white screen, not at its edge.
  const replay::Image l = LoadCapture("logo");
  EXPECT_LT(MeanColour(l, 300, 200, 200, 200).r, 245);
  EXPECT_GT(MeanColour(l, 0, 0, 100, 100).g, 250);

  EXPECT_EQ(LoadState("menu").at("GameState"), "1");
  const replay::Image menu = LoadCapture("menu"), hover = LoadCapture("menuhover");
  // Night sky over the valley: dark blue at the top.
  const Rgba sky = MeanColour(menu, 500, 0, 100, 60);
  EXPECT_LT(sky.r, 90);
  EXPECT_GT(sky.b, sky.r);
  // The frame round "Новая игра" (hit box top edge at y = 280) only under the mouse.
  EXPECT_GT(CountNear(hover, 600, 278, 190, 4, kYellow), 100);
  EXPECT_EQ(CountNear(menu, 600, 278, 190, 4, kYellow), 0);
  // The item texts in white beside the frame.
  EXPECT_GT(CountNear(menu, 598, 280, 100, 80, Rgba{255, 255, 255, 255}), 100);
}

// Crystals, big and small, in the shipped level.
constexpr int kShippedPoints = 396;

TEST(ReplayPlay, NewGameWalkingAndEating) {
  const auto game = LoadState("game");
  EXPECT_EQ(Mismatches(game,
                       {
                           {"GameState", "6"},
                           {"Score", "0"},
                           {"Lives", "2"},
                           {"PointsLeft", std::to_string(kShippedPoints)},
                           {"Player.Cell", "13,21"},
                           {"ScrollY", "308"}  // the camera at the bottom of the maze
                       }),
            "");
  const auto eating = LoadState("eating");
  EXPECT_GT(Num(eating, "Score"), 0);
  EXPECT_EQ(Num(eating, "Score"), 10 * (kShippedPoints - Num(eating, "PointsLeft")));
  EXPECT_EQ(eating.at("Player.Y"), "588");
  EXPECT_LT(Num(eating, "Player.X"), 364);

  // The status bar: white band, points left and score in red, three life icons.
  const replay::Image g = LoadCapture("game");
  EXPECT_GT(MeanColour(g, 150, 565, 200, 30).g, 250);
  EXPECT_GT(CountNear(g, 8, 570, 60, 20, kRedText), 20);
  EXPECT_GT(CountNear(g, 398, 570, 40, 20, kRedText), 5);
  EXPECT_LT(MeanColour(g, 704, 568, 96, 32).g, 230);
  EXPECT_GT(MeanColour(g, 600, 568, 96, 32).g, 250);
  // The eaten cells are bare in the picture: fewer crystal blue pixels along the corridor.
  const replay::Image e = LoadCapture("eating");
  EXPECT_GT(DifferentShare(g, e), 0.001);
}

TEST(ReplayPlay, SuperPointThenStunnedSpirits) {
  const auto f = LoadState("frightened");
  EXPECT_EQ(Num(f, "Score"), 10 * (kShippedPoints - Num(f, "PointsLeft")) + 100);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(f.at("Enemy" + std::to_string(i) + ".Frightened"), "1") << i;
  const auto s = LoadState("stunned");
  EXPECT_EQ(Num(s, "Score"), Num(f, "Score") + 3 * 500);
  EXPECT_EQ(s.at("Lives"), "2");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(s.at("Enemy" + std::to_string(i) + ".Stunned"), "1") << i;
}

TEST(ReplayPlay, PauseFreezesTheWorldAndShowsTheWord) {
  const auto p = LoadState("paused"), still = LoadState("stillpaused"), r = LoadState("resumed");
  EXPECT_EQ(p.at("Paused"), "1");
  // The player was walking right when P came: a second later he has not moved...
  EXPECT_EQ(p.at("Player.Dir"), "2");
  EXPECT_EQ(still.at("Player.X"), p.at("Player.X"));
  EXPECT_EQ(still.at("Player.Y"), p.at("Player.Y"));
  EXPECT_EQ(still.at("Enemy0.X"), p.at("Enemy0.X"));
  EXPECT_EQ(still.at("Score"), p.at("Score"));
  // ...and once P comes again he walks on the way he was going.
  EXPECT_EQ(r.at("Paused"), "0");
  EXPECT_GT(Num(r, "Player.X"), Num(still, "Player.X"));
  EXPECT_GT(CountNear(LoadCapture("paused"), 98, 565, 60, 25, kOrangeText), 20);
  EXPECT_EQ(CountNear(LoadCapture("stunned"), 98, 565, 60, 25, kOrangeText), 0);
}

// The largest level the game takes, 256 x 256 cells: a new game starts at the foot of the maze
// with the player in the middle column, and the view follows the player up it while points are
// eaten.
TEST(ReplayBigLevel, StartsScrollsAndIsPlayed) {
  const auto game = LoadState("game");
  EXPECT_EQ(Mismatches(game,
                       {
                           {"GameState", "6"},
                           {"Score", "0"},
                           {"Lives", "2"},
                           {"Player.Cell", "128,250"},
                           {"ScrollY", std::to_string((255 - 19) * 28)}  // the foot of the maze
                       }),
            "");
  const auto climbing = LoadState("climbing");
  EXPECT_EQ(Mismatches(climbing, {{"GameState", "6"}, {"RoundResult", "0"}, {"Lives", "2"}}), "");
  EXPECT_EQ(climbing.at("Player.X"), game.at("Player.X"));
  EXPECT_LT(Num(climbing, "Player.Y"), Num(game, "Player.Y") - 10 * 28);
  EXPECT_LT(Num(climbing, "ScrollY"), Num(game, "ScrollY") - 5 * 28);
  const int eaten = Num(game, "PointsLeft") - Num(climbing, "PointsLeft");
  EXPECT_GT(eaten, 10);
  EXPECT_GE(Num(climbing, "Score"), 10 * eaten);
  // The ground is drawn (the ice-block and hedge walls are far from white), and the status bar.
  for (const char* name : {"game", "climbing"}) {
    const replay::Image picture = LoadCapture(name);
    EXPECT_LT(MeanColour(picture, 0, 0, 800, 550).r, 230) << name;
    EXPECT_GT(MeanColour(picture, 150, 565, 200, 30).g, 250) << name;
  }
}

TEST(ReplayLifeLost, PictureThenEnterBringsThePlayerBack) {
  const auto lost = LoadState("lifelost");
  EXPECT_EQ(lost.at("RoundResult"), "1");
  EXPECT_EQ(lost.at("Lives"), "1");
  // The result picture covers the middle of the maze, and two life icons are left.
  const replay::Image pic = LoadCapture("lifelost");
  const Rgba middle = MeanColour(pic, 250, 100, 300, 150);
  EXPECT_LT(middle.r, 150);
  EXPECT_GT(MeanColour(pic, 672, 568, 32, 32).g, 250);
  EXPECT_LT(MeanColour(pic, 736, 568, 64, 32).g, 230);
  const auto back = LoadState("respawned");
  EXPECT_EQ(
      Mismatches(
          back,
          {{"RoundResult", "0"}, {"Lives", "1"}, {"BonusPlaced", "0"}, {"Player.Cell", "13,21"}}),
      "");  // no bonus had come yet
  EXPECT_LT(DifferentShare(LoadCapture("respawned"), pic), 0.9);
  EXPECT_GT(DifferentShare(LoadCapture("respawned"), pic), 0.2);
}

TEST(ReplayLifeLost, TheFirstBonusStillComesAfterLivesLostBeforeIt) {
  const auto again = LoadState("caught-again");
  EXPECT_EQ(again.at("RoundResult"), "1");
  EXPECT_EQ(again.at("Lives"), "0");
  // Twenty seconds after the level began, counted from the start, not from either loss.
  const auto bonus = LoadState("bonus");
  EXPECT_EQ(bonus.at("RoundResult"), "0");
  EXPECT_EQ(bonus.at("BonusPlaced"), "1");
  const long placed = std::stol(bonus.at("BonusTimer")) - std::stol(again.at("BonusTimer"));
  EXPECT_GT(placed, 20000);
  EXPECT_LT(placed, 20100);
}

// The menus worked by the keys alone, or by a controller alone: the same walk, the same result.
void CheckMenusWithoutTheMouse() {
  const auto shown = LoadState("shown");
  EXPECT_EQ(Mismatches(shown, {{"GameState", "1"}, {"MenuFocus", "0"}}), "");
  // The frame round "Новая игра", as under the mouse.
  EXPECT_GT(CountNear(LoadCapture("shown"), 600, 278, 190, 4, kYellow), 100);
  EXPECT_EQ(Mismatches(LoadState("settings"), {{"GameState", "2"}, {"MenuFocus", "2"}}), "");
  const auto on = LoadState("musicon");
  EXPECT_EQ(Mismatches(on, {{"MusicEnabled", "1"}, {"SoundEnabled", "0"}, {"MenuFocus", "0"}}), "");
  // The highlighted switch text is hover yellow.
  EXPECT_GT(CountNear(LoadCapture("musicon"), 378, 258, 100, 20, Rgba{255, 255, 17, 255}), 20);
  EXPECT_EQ(Mismatches(LoadState("menu"), {{"GameState", "1"}, {"MenuFocus", "1"}}), "");
  EXPECT_EQ(Mismatches(LoadState("quit"), {{"GameState", "5"}, {"MenuFocus", "0"}}), "");
  EXPECT_EQ(Mismatches(LoadState("no"), {{"GameState", "1"}, {"MenuFocus", "2"}}), "");
  const auto game = LoadState("game");
  EXPECT_EQ(Mismatches(game, {{"GameState", "6"}, {"Paused", "0"}, {"Score", "0"}}), "");
  EXPECT_GT(Num(LoadState("walking"), "Player.X"), Num(game, "Player.X"));
  EXPECT_EQ(LoadState("quitagain").at("GameState"), "5");
  // "Да" ended the program: the last state of the script never came.
  EXPECT_THROW(LoadState("after"), std::exception);
}

TEST(ReplayMenuKeys, EveryMenuWorksWithTheKeysAlone) {
  CheckMenusWithoutTheMouse();
}

TEST(ReplayMenuPad, EveryMenuWorksWithAControllerAlone) {
  CheckMenusWithoutTheMouse();
}

TEST(ReplayMenus, SettingsToggleAndTheQuitQuestion) {
  const auto settings = LoadState("settings");
  EXPECT_EQ(settings.at("GameState"), "2");
  EXPECT_EQ(settings.at("MusicEnabled"), "0");  // no settings file: both off
  const auto on = LoadState("musicon");
  EXPECT_EQ(on.at("MusicEnabled"), "1");
  EXPECT_EQ(on.at("SoundEnabled"), "0");
  // The switch text under the mouse is hover yellow; the veil darkens the menu behind.
  EXPECT_GT(CountNear(LoadCapture("musicon"), 378, 258, 100, 20, Rgba{255, 255, 17, 255}), 20);
  EXPECT_EQ(CountNear(LoadCapture("settings"), 378, 258, 100, 20, Rgba{255, 255, 17, 255}), 0);
  EXPECT_EQ(LoadState("menu").at("GameState"), "1");
  EXPECT_EQ(LoadState("quit").at("GameState"), "5");
  EXPECT_GT(CountNear(LoadCapture("quit"), 200, 262, 300, 22, Rgba{255, 255, 255, 255}), 100);
  EXPECT_EQ(LoadState("no").at("GameState"), "1");
  // "Да" ended the program: the last state of the script never came.
  EXPECT_THROW(LoadState("after"), std::exception);
}

}  // namespace

namespace {

using namespace replay::check;

TEST(ReplayGameLost, FourTouchesEndTheGameAndEnterGoesToTheMenu) {
  EXPECT_EQ(LoadState("start").at("Lives"), "2");
  const auto last = LoadState("lastlife");
  EXPECT_EQ(last.at("Lives"), "-1");
  EXPECT_EQ(last.at("RoundResult"), "1");
  // Playing the last life: the status bar shows no life icon at all.
  const replay::Image lastPic = LoadCapture("lastlife");
  EXPECT_GT(MeanColour(lastPic, 700, 568, 100, 32).g, 250);
  const auto lost = LoadState("gamelost");
  EXPECT_EQ(Mismatches(lost, {{"Lives", "-2"}, {"RoundResult", "2"}, {"GameState", "6"}}), "");
  // A different picture from the lost life's.
  EXPECT_GT(DifferentShare(LoadCapture("gamelost"), lastPic), 0.2);
  const auto menu = LoadState("menu");
  EXPECT_EQ(Mismatches(menu,
                       {
                           {"GameState", "1"},
                           {"RoundResult", "0"},
                           {"Paused", "0"}  // a finished game is not one to come back to
                       }),
            "");
}

}  // namespace

namespace {

using namespace replay::check;

TEST(ReplayResume, EscapeLeavesTheGameAndEscapeInTheMenuResumesIt) {
  const auto left = LoadState("left");
  EXPECT_EQ(left.at("GameState"), "1");
  EXPECT_EQ(left.at("Paused"), "1");
  EXPECT_LT(std::stoi(left.at("Player.X")), 364);  // it had walked
  EXPECT_EQ(LoadState("settings").at("GameState"), "2");
  const auto menu = LoadState("menu");
  EXPECT_EQ(menu.at("GameState"), "1");
  EXPECT_EQ(menu.at("Player.X"), left.at("Player.X"));
  const auto resumed = LoadState("resumed");
  EXPECT_EQ(resumed.at("GameState"), "6");
  EXPECT_EQ(resumed.at("Paused"), "0");
  EXPECT_EQ(menu.at("Score"), left.at("Score"));  // nothing moved while it was left
  EXPECT_GE(std::stoi(resumed.at("Score")), std::stoi(left.at("Score")));
  // It goes on walking left from where it stood.
  const auto walking = LoadState("walking");
  EXPECT_LT(std::stoi(walking.at("Player.X")), std::stoi(left.at("Player.X")));
  // The menu picture while it was left, the maze again after.
  EXPECT_LT(MeanColour(LoadCapture("left"), 500, 0, 100, 60).r, 90);
  EXPECT_GT(MeanColour(LoadCapture("resumed"), 150, 565, 200, 30).g, 250);
}

TEST(ReplayResume, ANewGameAfterEscapeIsNotPaused) {
  EXPECT_EQ(Mismatches(LoadState("leftagain"), {{"GameState", "1"}, {"Paused", "1"}}), "");
  const auto fresh = LoadState("newgame");
  EXPECT_EQ(Mismatches(fresh, {{"GameState", "6"}, {"Paused", "0"}, {"Score", "0"}}), "");
  // Right moves the player off the start cell within a second.
  const auto moving = LoadState("newgamemoving");
  EXPECT_EQ(moving.at("Paused"), "0");
  EXPECT_GT(std::stoi(moving.at("Player.X")), std::stoi(fresh.at("Player.X")));
  EXPECT_GT(std::stoi(moving.at("Score")), 0);
}

}  // namespace
