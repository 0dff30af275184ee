// Where a run keeps its settings and its log: beside the program when it may write there, in the
// player's own folders when it may not, and never a reason to refuse to start.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "config.h"
#include "gamelog.h"
#include "screens.h"
#include "window.h"

namespace frostmite {
namespace {

namespace fs = std::filesystem;

class Places : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("frostmite_places_" + std::to_string(::getpid()) +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(root_ / "game");
    savedLog_ = LogFileName;
    savedFallback_ = LogFallbackFileName;
  }
  void TearDown() override {
    LogFileName = savedLog_;
    LogFallbackFileName = savedFallback_;
    fs::remove_all(root_);
  }
  static void Write(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
  }
  static std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::string Game() const { return (root_ / "game").string(); }
  std::string Config() const { return (root_ / "config" / "frostmite").string(); }
  std::string State() const { return (root_ / "state" / "frostmite").string(); }
  fs::path root_;
  std::string savedLog_, savedFallback_;
};

TEST_F(Places, WritableFolderKeepsEverythingBesideTheProgram) {
  Write(root_ / "game" / "Options.ini", "[Screen]\r\nWidth=1024\r\n");
  const GamePlaces p = ChooseGamePlaces(Game(), true, Config(), State());
  EXPECT_EQ(p.configFile, Game() + "/Options.ini");
  EXPECT_EQ(p.logFile, Game() + "/Log.txt");
  EXPECT_EQ(p.logFallback, State() + "/Log.txt");
  EXPECT_FALSE(fs::exists(Config()));  // nothing made in the player's folders
}

TEST_F(Places, ReadOnlyFolderUsesThePlayersCopyMadeFromTheShippedFile) {
  const std::string shipped = "[Screen]\r\nWidth=1024\r\n[Media]\r\nPlayMusic=1\r\n";
  Write(root_ / "game" / "Options.ini", shipped);
  fs::permissions(root_ / "game" / "Options.ini", fs::perms::owner_read | fs::perms::group_read);
  GamePlaces p = ChooseGamePlaces(Game(), false, Config(), State());
  EXPECT_EQ(p.configFile, Config() + "/Options.ini");
  EXPECT_EQ(p.logFile, State() + "/Log.txt");
  EXPECT_EQ(Read(p.configFile), shipped);
  // The copy can be saved into although the shipped file could not.
  ReadConfig(p.configFile);
  EXPECT_EQ(ScreenWidth, 1024);
  ConfigFileName = p.configFile;
  MusicEnabled = false;
  SoundEnabled = true;
  SaveMediaSettings();
  EXPECT_EQ(Read(p.configFile),
            "[Screen]\r\nWidth=1024\r\n[Media]\r\nPlayMusic=0\r\nPlaySound=1\r\n");
  // The next start reads the player's copy, not the shipped file again.
  p = ChooseGamePlaces(Game(), false, Config(), State());
  EXPECT_NE(Read(p.configFile).find("PlaySound=1"), std::string::npos);
  EXPECT_EQ(Read(root_ / "game" / "Options.ini"), shipped);
}

TEST_F(Places, ReadOnlyFolderWithoutSettingsOrUserFolders) {
  // Nothing shipped: defaults, and no copy made of nothing.
  GamePlaces p = ChooseGamePlaces(Game(), false, Config(), State());
  EXPECT_FALSE(fs::exists(Config() + "/Options.ini"));
  EXPECT_EQ(p.configFile, Game() + "/Options.ini");
  // No HOME and no XDG folders: the shipped file is read, the log has nowhere to go.
  Write(root_ / "game" / "Options.ini", "[Screen]\r\nWidth=1024\r\n");
  p = ChooseGamePlaces(Game(), false, "", "");
  EXPECT_EQ(p.configFile, Game() + "/Options.ini");
  EXPECT_EQ(p.logFile, "");
}

TEST_F(Places, ALogThatCannotBeWrittenNeverStopsTheGame) {
  // A path through a plain file can be written by nobody, not even root.
  Write(root_ / "blocker", "");
  const std::string nowhere = (root_ / "blocker" / "Log.txt").string();

  // The first start from a read-only folder: the state folder is made for the log.
  LogFileName = State() + "/Log.txt";
  LogFallbackFileName = "";
  OpenLog();
  CloseLog();
  EXPECT_EQ(Read(State() + "/Log.txt").rfind("Opening Log at ", 0), 0u);

  // Beside the program cannot be written: the log goes to the state folder.
  fs::remove_all(root_ / "state");
  LogFileName = nowhere;
  LogFallbackFileName = State() + "/Log.txt";
  OpenLog();
  LogWrite("Loading Texture x.png: ", false, false);
  LogWrite("OK", true, false);
  CloseLog();
  EXPECT_EQ(LogFileName, State() + "/Log.txt");
  const std::string text = Read(LogFileName);
  EXPECT_EQ(text.rfind("Opening Log at ", 0), 0u);
  EXPECT_NE(text.find("Loading Texture x.png: OK\r\n"), std::string::npos);

  // Nowhere at all: the game goes on, writing nothing.
  LogFileName = nowhere;
  LogFallbackFileName = "";
  OpenLog();
  LogWrite("still running", true, true);
  CloseLog();
  EXPECT_TRUE(fs::is_regular_file(root_ / "blocker"));
}

}  // namespace
}  // namespace frostmite
