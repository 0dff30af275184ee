// Damaged or missing maze files: every maze the game needs either stops the game with an error
// box naming the file and the fault, or (a missing campaign maze, as after the last level)
// leaves the old maze in place and wins the campaign.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "support.h"

namespace gg {
namespace {

namespace fs = std::filesystem;

enum class Damage { Missing, Empty, CutInHalf, Corrupted };

void Apply(Damage damage, const fs::path& file) {
  std::vector<char> bytes;
  {
    std::ifstream in(file, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  switch (damage) {
    case Damage::Missing: fs::remove(file); return;
    case Damage::Empty: bytes.clear(); break;
    case Damage::CutInHalf: bytes.resize(bytes.size() / 2); break;
    case Damage::Corrupted:
      // The header stays readable; every pixel after it is scrambled.
      for (size_t i = 54; i < bytes.size(); ++i) bytes[i] = char(bytes[i] ^ 0xA5);
      break;
  }
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), bytes.size());
}

struct Entry {
  std::string maze;             // Data/Maps/<maze>.bmp
  std::function<void()> load;   // the transition that loads it
  bool missingKeepsTheOldMaze;  // where the rules let the game go on
};

TEST(DamagedMazes, StopWithAMessageNamingTheFileOrKeepTheOldMaze) {
  const std::vector<Entry> entries = {
      {"menu",
       [] {
         Level = 0;
         CompleteLevel();
       },
       false},  // back from training
      {"demo",
       [] {
         Player.x = 1;
         EnterFromMenu(Player);
       },
       false},
      {"1",
       [] {
         Player.x = 20;
         Player.y = 2;
         EnterFromMenu(Player);
       },
       false},
      {"2",
       [] {
         Level = 1;
         CompleteLevel();
       },
       true},
      {"6",
       [] {
         Level = 5;
         CompleteLevel();
       },
       true},
  };
  const std::pair<Damage, const char*> damages[] = {{Damage::Missing, "missing"},
                                                    {Damage::Empty, "empty"},
                                                    {Damage::CutInHalf, "cut in half"},
                                                    {Damage::Corrupted, "corrupted"}};
  for (const Entry& e : entries) {
    for (const auto& [damage, what] : damages) {
      SCOPED_TRACE(e.maze + ".bmp " + what);
      test::ScratchFolder folder;
      fs::create_directories("Data/Maps");
      for (const auto& f : fs::directory_iterator(std::string(GG_GAME_DIR) + "/Data/Maps"))
        fs::copy_file(f.path(), fs::path("Data/Maps") / f.path().filename());
      const std::string path = "Data/Maps/" + e.maze + ".bmp";
      Apply(damage, path);
      test::ResetGame();
      test::BuildFromRows(Map, {"#####", "#P  #", "#####"});
      Map.fileName = "before";
      e.load();
      if (damage == Damage::Missing && e.missingKeepsTheOldMaze) {
        EXPECT_TRUE(test::ErrorBoxes.empty());
        EXPECT_EQ(test::ExitCalls, 0);
        EXPECT_EQ(Map.fileName, "before");
        EXPECT_TRUE(CampaignWon);
        EXPECT_EQ(CurrentState, gsIntermission);
        continue;
      }
      ASSERT_EQ(test::ErrorBoxes.size(), 1u);
      EXPECT_EQ(test::ErrorBoxes[0].rfind(path + ": ", 0), 0u) << test::ErrorBoxes[0];
      EXPECT_GT(test::ErrorBoxes[0].size(), path.size() + 10) << "no reason given";
      EXPECT_EQ(test::ExitCalls, 1);
    }
  }
}

TEST(DamagedMazes, ACampaignMazeWithoutPelletsStops) {
  test::ScratchFolder folder;
  folder.WriteMap("1", {"#####", "#P  #", "#####"});
  test::ResetGame();
  Player.x = 20;
  EnterFromMenu(Player);
  ASSERT_EQ(test::ErrorBoxes.size(), 1u);
  EXPECT_EQ(test::ErrorBoxes[0],
            "Data/Maps/1.bmp: the maze has no pellets, so it could never be finished");
  EXPECT_EQ(test::ExitCalls, 1);
}

}  // namespace
}  // namespace gg
