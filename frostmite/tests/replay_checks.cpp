// Checks of what real runs of the game showed and wrote (run by the replay tests).
#include <gtest/gtest.h>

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

void CheckLog(const std::string& folder) {
  const auto lines = LogLines(folder);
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
  CheckLog(FROSTMITE_GAME_DIR);
}

TEST(ReplayLoading, EveryPictureLoads) {
  // The build makes every picture, so a run from the game's folder loads them all.
  const auto lines = LogLines(FROSTMITE_GAME_DIR);
  ASSERT_EQ(lines.size(), StartupImages().size() + 2);
  for (size_t i = 1; i + 1 < lines.size(); ++i)
    EXPECT_EQ(lines[i].substr(lines[i].size() - 4), ": OK") << lines[i];
}

TEST(ReplayLoading, StateNamesTheGlobals) {
  const auto state = LoadState("start");
  for (const char* key : {"GameState", "ScreenWidth", "ScreenHeight", "HalfWidth", "HalfHeight",
                          "FullScreen", "VSync", "MusicEnabled", "SoundEnabled"})
    EXPECT_TRUE(state.count(key)) << key;
  EXPECT_EQ(state.at("GameState"), "0");  // the logo comes first
  EXPECT_EQ(state.at("WindowCaption"), "Tinzelvik ");
  EXPECT_EQ(state.at("MaxX"), "27");
  EXPECT_EQ(state.at("MaxY"), "30");
  // The settings file beside the program turns both switches on.
  EXPECT_EQ(state.at("MusicEnabled"), "1");
  EXPECT_EQ(state.at("SoundEnabled"), "1");
  for (const std::string& line : LoadTrace())
    EXPECT_EQ(line.find("messagebox"), std::string::npos) << line;
}

TEST(ReplayWindow1024, FramesAndStateAt1024x768) {
  CheckLoadingFrame(1024, 768);
  const auto state = LoadState("start");
  EXPECT_EQ(state.at("ScreenWidth"), "1024");
  EXPECT_EQ(state.at("ScreenHeight"), "768");
  EXPECT_EQ(state.at("HalfWidth"), "512");
  EXPECT_EQ(state.at("ClientWidth"), "1024");
  EXPECT_EQ(state.at("ClientHeight"), "768");
  EXPECT_EQ(LoadCapture("running").width, 1024);
  CheckLog(std::string(FROSTMITE_VARIANTS_DIR) + "/w1024");
}

TEST(ReplayFullScreen, FailedSwitchLeavesAWindowOfTheRequestedSize) {
  // The test display has no 800 x 600 mode: one box, then a borderless window.
  CheckLoadingFrame(800, 600);
  const auto state = LoadState("start");
  EXPECT_EQ(state.at("FullScreen"), "0");
  EXPECT_EQ(state.at("ClientWidth"), "800");
  EXPECT_EQ(state.at("ClientHeight"), "600");
  int boxes = 0;
  for (const std::string& line : LoadTrace()) {
    if (line.find("messagebox") == std::string::npos) continue;
    ++boxes;
    EXPECT_NE(line.find("Error: Unable to switch to fullscreen!"), std::string::npos) << line;
  }
  EXPECT_EQ(boxes, 1);
}

TEST(ReplayFullScreen1280, SwitchToTheDisplaysOwnMode) {
  CheckLoadingFrame(1280, 1024);
  const auto state = LoadState("start");
  EXPECT_EQ(state.at("FullScreen"), "1");
  EXPECT_EQ(state.at("ClientWidth"), "1280");
  EXPECT_EQ(state.at("ClientHeight"), "1024");
  for (const std::string& line : LoadTrace())
    EXPECT_EQ(line.find("messagebox"), std::string::npos) << line;
}

TEST(ReplayInput, ScriptedKeysAndMouseReachTheGame) {
  const auto held = LoadState("held");
  EXPECT_EQ(held.at("KeysDown"), "37,80,256");  // Left, P, left button
  EXPECT_EQ(held.at("MouseX"), "123");
  EXPECT_EQ(held.at("MouseY"), "45");
  const auto released = LoadState("released");
  EXPECT_EQ(released.at("KeysDown"), "");
  EXPECT_EQ(released.at("MouseX"), "700");
  EXPECT_EQ(released.at("MouseY"), "580");
}

TEST(ReplayNoConfig, DefaultsWithoutASettingsFile) {
  CheckLoadingFrame(800, 600);
  const auto state = LoadState("start");
  EXPECT_EQ(state.at("ScreenWidth"), "800");
  EXPECT_EQ(state.at("ScreenHeight"), "600");
  EXPECT_EQ(state.at("ClientWidth"), "800");
  EXPECT_EQ(state.at("VSync"), "1");
  EXPECT_EQ(state.at("FullScreen"), "0");
  EXPECT_EQ(state.at("CenterScreen"), "1");
  EXPECT_EQ(state.at("MusicEnabled"), "0");
  EXPECT_EQ(state.at("SoundEnabled"), "0");
}

}  // namespace
