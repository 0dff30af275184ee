// The maze-forms replay: one hand-made maze saved as 4-bit, RLE8, 16-bit 565 and 24-bit BMP, each
// in its own copy of the game folder. The game must build the same maze from every form.
#include <gtest/gtest.h>

#include "check.h"

namespace {

using replay::check::LoadCapture;
using replay::check::LoadState;

const char* const kForms[] = {"4-bit", "rle8", "565", "24-bit"};

TEST(MazeForms, EveryFormGivesTheSameMaze) {
  const auto twin = LoadState("24-bit/maze");
  // The layout in replays/maze_forms/menu.txt.
  EXPECT_EQ(twin.at("map_file"), "Data/Maps/menu.bmp");
  EXPECT_EQ(twin.at("map_width"), "19");
  EXPECT_EQ(twin.at("map_height"), "8");
  EXPECT_EQ(twin.at("pellets_total"), "20");
  EXPECT_EQ(twin.at("ghosts"), "2");
  EXPECT_EQ(twin.at("hero_x"), "9");
  EXPECT_EQ(twin.at("hero_y"), "5");
  const auto picture = LoadCapture("24-bit/maze");
  for (const char* form : kForms) {
    SCOPED_TRACE(form);
    const auto state = LoadState(std::string(form) + "/maze");
    for (const auto& [key, value] : twin) EXPECT_EQ(state.at(key), value) << key;
    EXPECT_EQ(state.size(), twin.size());
    EXPECT_EQ(replay::check::DifferentShare(LoadCapture(std::string(form) + "/maze"), picture, 0),
              0.0);
  }
}

}  // namespace
