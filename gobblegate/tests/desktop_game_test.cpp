// The game on a desktop: play holds while the window is away or P paused it, and the screen
// mode is remembered between runs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support.h"
#include "u_pause.h"
#include "u_settings.h"

namespace gg {
namespace {

class PauseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::ResetGame();
    CurrentState = gsIntermission;
    Player.lives = 3;
  }
  // One update of `ms` with P held or not.
  void Update(double ms, bool p = false) {
    test::HeldKeys[K_P] = p;
    GameUpdate(ms);
  }
};

TEST_F(PauseTest, AwayHoldsTimeAndTheReturnResumes) {
  Update(10);
  EXPECT_EQ(TickCount, 10);
  test::WindowActive = false;
  Update(500);
  EXPECT_TRUE(Paused);
  EXPECT_TRUE(PausedByFocus);
  EXPECT_EQ(TickCount, 10);
  EXPECT_EQ(IntermissionTimer, 10);
  test::WindowActive = true;
  Update(10);
  EXPECT_FALSE(Paused);
  EXPECT_EQ(TickCount, 20);  // the time away is not made up afterwards
}

TEST_F(PauseTest, PTogglesOnItsPressNotWhileHeld) {
  Update(5, true);
  EXPECT_TRUE(Paused);
  EXPECT_FALSE(PausedByFocus);
  Update(5, true);  // still held: still paused
  EXPECT_TRUE(Paused);
  Update(5, false);
  EXPECT_TRUE(Paused);
  EXPECT_EQ(TickCount, 0);
  Update(5, true);
  EXPECT_FALSE(Paused);
  EXPECT_EQ(TickCount, 5);
}

TEST_F(PauseTest, APauseOnPOutlastsTheWindowComingBack) {
  Update(5, true);
  Update(5, false);
  test::WindowActive = false;
  Update(5);
  test::WindowActive = true;
  Update(5);
  EXPECT_TRUE(Paused);  // the player paused it: only P ends it
  EXPECT_EQ(TickCount, 0);
}

TEST_F(PauseTest, TheMenuNeverPauses) {
  CurrentState = gsMenu;
  test::WindowActive = false;
  test::HeldKeys[K_P] = true;
  EXPECT_FALSE(UpdatePause());
  EXPECT_FALSE(Paused);
}

TEST_F(PauseTest, EscStillEndsTheGameWhilePausedInPlay) {
  CurrentState = gsPlay;
  Update(5, true);
  ASSERT_TRUE(Paused);
  test::PressedKeys[K_ESCAPE] = true;
  Update(5);
  EXPECT_EQ(test::ExitCalls, 1);
  // The chase picture never looks at Esc, paused or not.
  test::ExitCalls = 0;
  CurrentState = gsIntermission;
  Update(5);
  EXPECT_EQ(test::ExitCalls, 0);
}

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("gobblegate-settings-" + std::to_string(::getpid()));
    path_ = (dir_ / "nested" / "settings.ini").string();
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  void Write(const std::string& text) {
    std::filesystem::create_directories(dir_ / "nested");
    std::ofstream(path_) << text;
  }
  std::filesystem::path dir_;
  std::string path_;
};

TEST_F(SettingsTest, WrittenSettingsReadBackIntoAFreshFolder) {
  ASSERT_TRUE(WriteScreenSettings(path_, {false, 1000, 700, ""}));
  const TScreenSettings s = ReadScreenSettings(path_);
  EXPECT_FALSE(s.fullScreen);
  EXPECT_EQ(s.windowWidth, 1000);
  EXPECT_EQ(s.windowHeight, 700);
  EXPECT_FALSE(std::filesystem::exists(path_ + ".new"));
}

TEST_F(SettingsTest, MissingOrDamagedLinesKeepTheDefaults) {
  const struct {
    const char* text;
    bool fullScreen;
    int w, h;
  } cases[] = {
      {"", true, 0, 0},
      {"fullscreen=0\n", false, 0, 0},
      {"fullscreen=2\nwindow_width=-5\nwindow_height=abc\n", true, 0, 0},
      {"# a comment=0\nwindow_width=800\nwindow_height=600x\n", true, 800, 0},
      {"window_width=99999\nfullscreen=1\n", true, 0, 0},
      // A file kept by a Windows editor, or tidied by hand.
      {"fullscreen=0\r\nwindow_width=1000\r\nwindow_height=700\r\n", false, 1000, 700},
      {"fullscreen = 0\n window_width= 1000\n", false, 1000, 0},
  };
  for (const auto& c : cases) {
    Write(c.text);
    const TScreenSettings s = ReadScreenSettings(path_);
    EXPECT_EQ(s.fullScreen, c.fullScreen) << c.text;
    EXPECT_EQ(s.windowWidth, c.w) << c.text;
    EXPECT_EQ(s.windowHeight, c.h) << c.text;
  }
  const TScreenSettings none = ReadScreenSettings((dir_ / "absent.ini").string());
  EXPECT_TRUE(none.fullScreen);
}

TEST_F(SettingsTest, ASaveKeepsTheOtherLinesAndNeverWritesOverWhatItCouldNotRead) {
  Write("# mine\r\nfullscreen = 1\r\nvolume=7\r\n");
  ASSERT_TRUE(WriteScreenSettings(path_, {false, 1000, 700, ""}));
  std::stringstream saved;
  saved << std::ifstream(path_, std::ios::binary).rdbuf();
  EXPECT_EQ(saved.str(),
            "# mine\r\nfullscreen=0\r\nvolume=7\r\nwindow_width=1000\r\nwindow_height=700\r\n");
  // A folder where the file should be: nothing read, nothing written, and it is said.
  std::filesystem::remove(path_);
  std::filesystem::create_directories(path_);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(WriteScreenSettings(path_, {false, 1000, 700, ""}));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("is not a file"), std::string::npos);
  EXPECT_TRUE(std::filesystem::is_directory(path_));
}

// The language is a line a player writes: read as written, whatever the key's case, and kept
// by the game's own saves, which never write one.
TEST_F(SettingsTest, ALanguageLineIsReadAndKeptBySaves) {
  const struct {
    const char* text;
    const char* language;
  } cases[] = {
      {"", ""},
      {"fullscreen=0\n", ""},
      {"Language=en\n", "en"},
      {"language = ru\r\nfullscreen=0\r\n", "ru"},
      {"LANGUAGE=English\n", "English"},
      {"# Language=en\n", ""},
  };
  for (const auto& c : cases) {
    Write(c.text);
    EXPECT_EQ(ReadScreenSettings(path_).language, c.language) << c.text;
  }
  Write("# mine\nLanguage=en\nfullscreen=1\n");
  ASSERT_TRUE(WriteScreenSettings(path_, {false, 1000, 700, ""}));
  std::stringstream saved;
  saved << std::ifstream(path_, std::ios::binary).rdbuf();
  EXPECT_EQ(saved.str(),
            "# mine\nLanguage=en\nfullscreen=0\nwindow_width=1000\nwindow_height=700\n");
  EXPECT_EQ(ReadScreenSettings(path_).language, "en");
}

TEST_F(SettingsTest, AFolderThatCannotBeWrittenIsNoFailure) {
  Write("");
  // A file where the folder should be: nothing can be created under it.
  EXPECT_FALSE(WriteScreenSettings(path_ + "/settings.ini", {true, 0, 0, ""}));
  EXPECT_FALSE(WriteScreenSettings("", {true, 0, 0, ""}));
}

TEST(SettingsPath, LivesInTheUsersConfigFolder) {
  const char* old = std::getenv("XDG_CONFIG_HOME");
  const std::string saved = old ? old : "";
  setenv("XDG_CONFIG_HOME", "/somewhere/config", 1);
  EXPECT_EQ(SettingsPath(), "/somewhere/config/gobblegate/settings.ini");
  if (old)
    setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
  else
    unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
}  // namespace gg
