// Options.ini as the game reads it at start-up and writes it from the settings screen.
#include "config.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "screens.h"
#include "window.h"

namespace frostmite {
namespace {

// Gives each test a folder of its own under the system's temporary directory and the path of an
// Options.ini in it, which does not exist until Write is called. A test puts text there, runs the
// config code and compares either the globals it set or the bytes left on disk. Those globals
// belong to the whole process and outlive a test, so each test first sets the ones its result
// depends on.
class ConfigFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name together keep tests that run at the same time in separate
    // processes from sharing, or removing, one another's file.
    dir_ = std::filesystem::temp_directory_path() /
           ("frostmite_config_" + std::to_string(::getpid()) +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
    path_ = (dir_ / "Options.ini").string();
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  void Write(const std::string& text) {
    // Binary here and in Read, so that line endings reach the disk and come back untouched; the
    // saving tests compare \r\n byte for byte.
    std::ofstream out(path_, std::ios::binary);
    out << text;
  }
  std::string Read() {
    std::ifstream in(path_, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Leaves every global at a value no default has, so a test sees what ReadConfig set.
  static void Scramble() {
    ScreenWidth = ScreenHeight = ScreenBits = ScreenHerz = HalfWidth = HalfHeight = -7;
    VSync = FullScreen = CenterScreen = MusicEnabled = SoundEnabled = false;
  }
  std::filesystem::path dir_;
  std::string path_;
};

TEST_F(ConfigFile, MissingFileGivesDefaults) {
  Scramble();
  ReadConfig(path_);
  EXPECT_EQ(ScreenWidth, 800);
  EXPECT_EQ(ScreenHeight, 600);
  EXPECT_EQ(HalfWidth, 400);
  EXPECT_EQ(HalfHeight, 300);
  EXPECT_EQ(ScreenBits, 32);
  EXPECT_EQ(ScreenHerz, 60);
  EXPECT_TRUE(VSync);
  EXPECT_FALSE(FullScreen);
  EXPECT_TRUE(CenterScreen);
  EXPECT_FALSE(MusicEnabled);
  EXPECT_FALSE(SoundEnabled);
}

// A number that is no number, or a size no display can show, is passed over for the default
// (so a damaged file still opens a window where it can be put right), and the log is told which
// line of which file it was.
TEST_F(ConfigFile, ValuesAsTheRulesReadThem) {
  // One file text and what must come of it. noted holds a piece of each expected log entry, in
  // order, and rows that leave it out expect none. Flags have no such entries: "yes", "true" and
  // "1 " all read as off, even for Sync, whose default is on. The rows with 205 and 204, and with
  // 8192 and 8193, sit on either side of the smallest width and the largest height accepted.
  struct Case {
    const char* text;
    int width, height, herz;
    bool vsync, fullScreen, music;
    std::vector<std::string> noted = {};
  } cases[] = {
      {"[Screen]\r\nWidth=1024\r\nHeight=768\r\n", 1024, 768, 60, true, false, false},
      {"[Screen]\r\nwidth=1024\r\n", 800, 600, 60, true, false, false},    // exact key name
      {"[screen]\r\nWidth=1024\r\n", 1024, 600, 60, true, false, false},   // section any case
      {"[Screen]\r\nWidth = 1024\r\n", 800, 600, 60, true, false, false},  // key "Width "
      {"[Screen]\r\nSync=0\r\n", 800, 600, 60, false, false, false},
      {"[Screen]\r\nFullScreen=yes\r\n", 800, 600, 60, true, false, false},
      {"[Screen]\r\nFullScreen=1\r\nSync=true\r\n", 800, 600, 60, false, true, false},
      {"[Screen]\r\nHerz=-1\r\n", 800, 600, 60, true, false, false},  // -1 reads as missing
      {"[Screen]\r\nHerz=-75\r\n", 800, 600, -75, true, false, false},
      {"[Screen]\r\nWidth= 640\r\nHeight=+480\r\n", 640, 480, 60, true, false, false},
      {"[Screen]\r\nWidth=wide\r\nHeight=480px\r\n",
       800,
       600,
       60,
       true,
       false,
       false,
       {"Width=wide", "Height=480px"}},
      {"[Screen]\r\nWidth=99999999999\r\n",
       800,
       600,
       60,
       true,
       false,
       false,
       {"Width=99999999999"}},
      {"[Screen]\r\nWidth=0\r\nHeight=0\r\n",
       800,
       600,
       60,
       true,
       false,
       false,
       {"Width=0", "Height=0"}},
      {"[Screen]\r\nWidth=-800\r\nHeight=-600\r\n",
       800,
       600,
       60,
       true,
       false,
       false,
       {"Width=-800", "Height=-600"}},
      {"[Screen]\r\nWidth=100000\r\nHeight=100000\r\n",
       800,
       600,
       60,
       true,
       false,
       false,
       {"Width=100000", "Height=100000"}},
      {"[Screen]\r\nWidth=1920\r\nHeight=1080\r\nBit=x\r\n",
       1920,
       1080,
       60,
       true,
       false,
       false,
       {"Bit=x"}},
      {"[Screen]\r\nWidth=205\r\nHeight=8192\r\n", 205, 8192, 60, true, false, false},
      {"[Screen]\r\nWidth=204\r\nHeight=8193\r\n",
       800,
       600,
       60,
       true,
       false,
       false,
       {"Width=204", "Height=8193"}},
      // The smallest int made the menu's positions overflow.
      {"[Screen]\r\nWidth=-2147483648\r\n",
       800,
       600,
       60,
       true,
       false,
       false,
       {"Width=-2147483648"}},
      {"[Media]\r\nPlayMusic=1\r\n", 800, 600, 60, true, false, true},
      {"[Media]\r\nPlayMusic=1 \r\n", 800, 600, 60, true, false, false},
  };
  for (const Case& c : cases) {
    // Write replaces the whole file, so nothing of the previous row is left in it, and Scramble
    // must run before ReadConfig or the previous row's results could pass for this one's.
    Write(c.text);
    Scramble();
    ReadConfig(path_);
    EXPECT_EQ(ScreenWidth, c.width) << c.text;
    EXPECT_EQ(ScreenHeight, c.height) << c.text;
    // The halves follow the size finally used, not the text, and round down: width 205 gives 102,
    // and a refused width of 0 gives 400.
    EXPECT_EQ(HalfWidth, c.width / 2) << c.text;
    EXPECT_EQ(HalfHeight, c.height / 2) << c.text;
    EXPECT_EQ(ScreenHerz, c.herz) << c.text;
    EXPECT_EQ(VSync, c.vsync) << c.text;
    EXPECT_EQ(FullScreen, c.fullScreen) << c.text;
    EXPECT_EQ(MusicEnabled, c.music) << c.text;
    // Stops the test on a mismatch because the loop below indexes ConfigFallbacks by the expected
    // count. It also shows that the list starts afresh with each read, since a row with two
    // entries is followed by one with a single entry.
    ASSERT_EQ(ConfigFallbacks.size(), c.noted.size()) << c.text;
    for (size_t i = 0; i < c.noted.size(); ++i) {
      // Searching backwards from position 0 can match only at the start, so this asks whether the
      // entry begins with the file's path.
      EXPECT_EQ(ConfigFallbacks[i].rfind(path_ + ": ", 0), 0u) << ConfigFallbacks[i];
      EXPECT_NE(ConfigFallbacks[i].find(c.noted[i]), std::string::npos) << ConfigFallbacks[i];
      EXPECT_NE(ConfigFallbacks[i].find("using "), std::string::npos) << ConfigFallbacks[i];
    }
  }
}

TEST_F(ConfigFile, SavingAddsMediaAndDropsComments) {
  Write("; my settings\r\n[Screen]\r\nWidth=1024\r\n# keep it\r\nHeight=768\r\n");
  // SaveMediaSettings takes no arguments: the file comes from ConfigFileName and the two values
  // from MusicEnabled and SoundEnabled, so all three must be set before the call.
  ConfigFileName = path_;
  MusicEnabled = true;
  SoundEnabled = false;
  SaveMediaSettings();
  EXPECT_EQ(Read(),
            "[Screen]\r\nWidth=1024\r\nHeight=768\r\n[Media]\r\nPlayMusic=1\r\nPlaySound=0\r\n");
}

TEST_F(ConfigFile, SavingRewritesTheGamesOwnFileInPlace) {
  const std::string full =
      "[Screen]\r\nWidth=800\r\nHeight=600\r\nBit=32\r\nHerz=60\r\nSync=1\r\nFullScreen=0\r\n"
      "CenterScreen=1\r\n[Media]\r\nPlayMusic=0\r\nPlaySound=0\r\n";
  Write(full);
  ConfigFileName = path_;
  MusicEnabled = SoundEnabled = true;
  SaveMediaSettings();
  std::string expected = full;
  // Old and new text are both 11 characters long, so two digits are the only bytes allowed to
  // change; order, sections and line endings must survive.
  expected.replace(expected.find("PlayMusic=0"), 11, "PlayMusic=1");
  expected.replace(expected.find("PlaySound=0"), 11, "PlaySound=1");
  EXPECT_EQ(Read(), expected);
}

TEST_F(ConfigFile, SavingNeverCreatesTheFile) {
  // Nothing was written to path_, so the save meets a missing file and has to leave it missing.
  ConfigFileName = path_;
  SaveMediaSettings();
  EXPECT_FALSE(std::filesystem::exists(path_));
}

TEST_F(ConfigFile, WindowsStylePathIsFound) {
  // The lookup below also spells the name options.INI, so both the backslash and the letter case
  // have to be resolved. 1000 differs from the fallback 800, which would show that the file was
  // not found.
  Write("[Screen]\r\nWidth=1000\r\n");
  // The entry builds the name with a backslash before the file name.
  EXPECT_EQ(ReadConfigValue(dir_.string() + "\\options.INI", "Screen", "Width", "800"), "1000");
}

}  // namespace
}  // namespace frostmite
