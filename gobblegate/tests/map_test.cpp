// The maze: colours, wall masks, fixed portals, the movement questions and the bitmap reader.
#include <gtest/gtest.h>

#include <tuple>

#include "decoders.h"
#include "forms.h"
#include "support.h"
#include "writers.h"

namespace gg {
namespace {

class MapTest : public ::testing::Test {
 protected:
  void SetUp() override { test::ResetGame(); }
};

TEST(ColourTable, EveryListedColourAndTheRestAreWalls) {
  struct Case {
    uint8_t r, g, b, kind;
  };
  const Case cases[] = {
      {255, 0, 0, ckFloor},     {0, 148, 255, ckFloor},    {255, 255, 255, ckFloor},
      {127, 51, 0, ckDoor},     {64, 64, 64, ckBadWall},   {255, 0, 110, ckEnergizer},
      {33, 0, 127, ckTutorial}, {160, 160, 160, ckPellet}, {0, 38, 255, ckFloor},
      {0, 0, 0, ckWall},        {161, 160, 160, ckWall},   {254, 255, 255, ckWall},
      {12, 200, 7, ckWall},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CellKindOfColour(c.r, c.g, c.b), c.kind)
        << int(c.r) << "," << int(c.g) << "," << int(c.b);
}

TEST_F(MapTest, LoadPlacesHeroCountsPelletsAndGhosts) {
  test::BuildFromRows(Map, {"#######", "#P..E #", "#G.TDG#", "#######"});
  EXPECT_EQ(Map.width, 7);
  EXPECT_EQ(Map.height, 4);
  EXPECT_EQ(Map.pelletsLeft, 3);
  EXPECT_EQ(Map.pelletsTotal, 3);
  EXPECT_EQ(Map.ghostCount, 2);
  EXPECT_FLOAT_EQ(Map.startX, 1);
  EXPECT_FLOAT_EQ(Map.startY, 1);
  EXPECT_FLOAT_EQ(Player.x, 1);
  EXPECT_FLOAT_EQ(Player.y, 1);
  EXPECT_EQ(Map.cells[4][1].kind, ckEnergizer);
  EXPECT_EQ(Map.cells[3][2].kind, ckTutorial);
  EXPECT_EQ(Map.cells[4][2].kind, ckDoor);
  EXPECT_EQ(Map.cells[1][2].kind, ckFloor);
  ASSERT_TRUE(Ghosts[1].active);
  ASSERT_TRUE(Ghosts[2].active);
  EXPECT_FALSE(Ghosts[3].active);
  EXPECT_FLOAT_EQ(Ghosts[1].homeX, 1);
  EXPECT_FLOAT_EQ(Ghosts[2].homeX, 5);
  EXPECT_EQ(Ghosts[1].number, 1);
  EXPECT_EQ(Ghosts[2].number, 2);
}

TEST_F(MapTest, GhostsLeaveHomeTwoSecondsApartAndOnlyFourExist) {
  test::BuildFromRows(Map, {"########", "#GGGGGP#", "########"});
  EXPECT_EQ(Map.ghostCount, 4);
  for (int i = 1; i <= 4; ++i) {
    EXPECT_TRUE(Ghosts[i].active);
    EXPECT_EQ(Ghosts[i].releaseDelay, (i - 1) * 2000);
    EXPECT_FLOAT_EQ(Ghosts[i].homeX, float(i));
  }
  // The fifth home is plain floor.
  EXPECT_EQ(Map.cells[5][1].kind, ckFloor);
}

TEST_F(MapTest, ANewMazeRetiresTheGhostsOfTheOldOne) {
  test::BuildFromRows(Map, {"#####", "#GGP#", "#####"});
  test::BuildFromRows(Map, {"#####", "#G P#", "#####"});
  EXPECT_EQ(Map.ghostCount, 1);
  EXPECT_TRUE(Ghosts[1].active);
  EXPECT_FALSE(Ghosts[2].active);
}

TEST_F(MapTest, WallMasks) {
  // A 3 x 3 block, a lone wall, and walls in the second-last column and row.
  test::BuildFromRows(Map, {"        ", " ###    ", " ###  # ", " ###    ", "      ##", "P     # ",
                            "      # ", "      ##"});
  struct Case {
    int x, y;
    uint8_t mask;
  };
  const Case cases[] = {
      {2, 2, 15},  // middle of the block
      {1, 1, 12},  // top-left corner: right and below
      {3, 3, 3},   // bottom-right corner: above and left
      {2, 1, 14},  // top edge: left, right, below
      {6, 2, 16},  // lone wall
      {6, 4, 8},   // second-last column: the wall to its right does not count
      {6, 6, 1},   // second-last row: the wall below does not count
      {7, 4, 2},   // last column looks left
      {7, 7, 2},   // last corner: only the wall to its left
      {0, 0, 16},  // a floor cell far from walls gets 16 as well
  };
  for (const Case& c : cases) EXPECT_EQ(Map.cells[c.x][c.y].mask, c.mask) << c.x << "," << c.y;
  // Doors and steel walls join walls too.
  test::BuildFromRows(Map, {"P    ", " #DX ", "     ", "     "});
  EXPECT_EQ(Map.cells[2][1].mask, 2 + 4);
}

TEST_F(MapTest, MarkersOpenFixedPortalsFacingTheirOpenSide) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    float x, y;
    int direction;
  };
  const std::vector<Case> cases = {
      {"floor below, wall above", {"#####", "##O##", "## ##", "P    ", "#####"}, 2, 0, 90},
      {"floor above, wall below", {"P    ", "## ##", "##O##", "#####", "#####"}, 2, 3, 270},
      {"walled in but floor left", {"#####", "# O##", "#####", "P   #", "#####"}, 3, 1, 180},
      {"walled in but floor right", {"#####", "##O #", "#####", "P   #", "#####"}, 1, 1, 0},
  };
  for (const Case& c : cases) {
    test::ResetGame();
    test::BuildFromRows(Map, c.rows);
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(Portals[3].open);
    EXPECT_FLOAT_EQ(Portals[3].x, c.x);
    EXPECT_FLOAT_EQ(Portals[3].y, c.y);
    EXPECT_EQ(Portals[3].direction, c.direction);
    EXPECT_FALSE(Portals[4].open);
    EXPECT_EQ(Portals[3].glow, 0);
  }
}

TEST_F(MapTest, MarkersNumberInReadingOrderAndPairUp) {
  test::BuildFromRows(Map, {"#########", "#O#####O#", "# ##P## #", "#       #", "#########"});
  EXPECT_TRUE(Portals[3].open);
  EXPECT_TRUE(Portals[4].open);
  EXPECT_FLOAT_EQ(Portals[3].x, 1);  // the left one first
  EXPECT_FLOAT_EQ(Portals[4].x, 7);
  EXPECT_FALSE(Portals[5].open);
  EXPECT_FALSE(Portals[1].open);
  EXPECT_TRUE(PairOpen(3));
  EXPECT_TRUE(PairOpen(4));
  // The marker cell itself stays floor.
  EXPECT_EQ(Map.cells[1][1].kind, ckFloor);
}

TEST_F(MapTest, ExtraMarkersAndMarkersAtTheEdgeStayInsideTheGrid) {
  // Eight markers. The four on the outer row have floor below, so their portals would lie
  // above them, outside the grid: they open nothing. The next four take portals 3 to 6.
  test::BuildFromRows(Map, {"#O#O#O#O#", "#       #", "#O#O#O#O#", "#P      #", "#########"});
  int open = 0;
  for (int i = 3; i <= 6; ++i) {
    if (!Portals[i].open) continue;
    ++open;
    EXPECT_NE(CellAt(Map, RoundI(Portals[i].x), RoundI(Portals[i].y)), nullptr);
  }
  EXPECT_EQ(open, 4);
  EXPECT_FLOAT_EQ(Portals[3].x, 1);
  EXPECT_FLOAT_EQ(Portals[3].y, 1);
  EXPECT_FLOAT_EQ(Portals[6].x, 7);
}

TEST_F(MapTest, IsPassableAtTheEdgeAndByKind) {
  test::BuildFromRows(Map, {"P D#X", "     "});
  EXPECT_FALSE(IsPassable(Map, 0, true, -0.01f, 0));
  EXPECT_TRUE(IsPassable(Map, 0, true, 0, 0));
  EXPECT_FALSE(IsPassable(Map, 0, true, 0, -0.01f));
  EXPECT_FALSE(IsPassable(Map, 0, true, 4.01f, 1));
  EXPECT_TRUE(IsPassable(Map, 0, true, 4, 1));
  EXPECT_FALSE(IsPassable(Map, 0, true, 0, 1.01f));
  EXPECT_FALSE(IsPassable(Map, 0, true, 2, 0));  // the hero is kept out of doors
  EXPECT_TRUE(IsPassable(Map, 0, false, 2, 0));  // ghosts and shots are not
  EXPECT_FALSE(IsPassable(Map, 0, false, 3, 0));
  EXPECT_FALSE(IsPassable(Map, 0, false, 4, 0));
  // The cell of a point is its rounded position, ties to even.
  EXPECT_TRUE(IsPassable(Map, 0, true, 0.5f, 0));   // rounds to column 0
  EXPECT_FALSE(IsPassable(Map, 0, true, 1.5f, 0));  // rounds to column 2: the door
  EXPECT_FALSE(IsPassable(Map, 0, true, 2.5f, 0));  // rounds to column 2 as well
}

TEST_F(MapTest, APortalLetsMoversInOnlyHeadingIntoIt) {
  test::BuildFromRows(Map, {"#####", "##O##", "## ##", "P  O#", "#####"});
  ASSERT_EQ(Portals[3].direction, 90);
  ASSERT_EQ(Portals[4].direction, 180);
  ASSERT_TRUE(PairOpen(3));
  for (int heading = 0; heading < 360; ++heading) {
    const bool expected = heading >= 46 && heading <= 134;
    EXPECT_EQ(IsPassable(Map, heading, true, 2, 0), expected) << heading;
  }
  EXPECT_TRUE(IsPassable(Map, 90 - 360, true, 2, 0));  // any sign
  // Without an open partner the wall is a wall.
  Portals[4].open = false;
  EXPECT_FALSE(IsPassable(Map, 90, true, 2, 0));
}

TEST(TouchesWall, BandsAlongTheWallsArms) {
  TMap map;
  struct Case {
    uint8_t mask;
    float x, y;
    bool touches;
  };
  const Case cases[] = {
      {9, 5.0f, 5.0f, true},   {9, 5.2f, 5.4f, true},   {9, 5.21f, 5.0f, false},
      {9, 4.81f, 4.6f, true},  {1, 5.1f, 5.3f, true},  // a lone arm counts as a straight piece
      {6, 5.4f, 5.2f, true},   {6, 5.0f, 5.21f, false}, {2, 5.45f, 4.9f, true},
      {3, 5.0f, 4.7f, true},   {3, 4.7f, 5.0f, true},   {3, 5.3f, 5.0f, false},
      {3, 5.0f, 5.3f, false},  {12, 5.3f, 5.0f, true},  {12, 5.0f, 5.3f, true},
      {12, 4.7f, 5.0f, false}, {16, 5.0f, 5.0f, false}, {15, 5.0f, 5.0f, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TouchesWall(map, c.mask, c.x, c.y), c.touches)
        << "mask " << int(c.mask) << " at " << c.x << "," << c.y;
}

TEST(Angles, NormalizeAndCentre) {
  const std::pair<int32_t, int32_t> cases[] = {{0, 0},    {359, 359}, {360, 0},   {-1, 359},
                                               {-360, 0}, {725, 5},   {-725, 355}};
  for (auto [in, out] : cases) {
    int32_t a = in;
    NormalizeAngle(a);
    EXPECT_EQ(a, out) << in;
  }
  TMap map;
  EXPECT_TRUE(IsAtCellCentre(map, 3.0f, 4.0f));
  EXPECT_TRUE(IsAtCellCentre(map, 3.0079f, 3.9921f));
  EXPECT_FALSE(IsAtCellCentre(map, 3.0081f, 4.0f));
  EXPECT_FALSE(IsAtCellCentre(map, 3.0f, 4.5f));
}

TEST_F(MapTest, ResetActorsPutsEveryoneHomeAndKeepsTheirTimers) {
  test::BuildFromRows(Map, {"#####", "#G P#", "#####"});
  Player.x = 2.5f;
  Player.moving = true;
  Player.viewAngle = 90;
  Player.score = 40;
  Ghosts[1].x = 3;
  Ghosts[1].scaredTime = 77;
  ResetActors(Map);
  EXPECT_FLOAT_EQ(Player.x, 3);
  EXPECT_FALSE(Player.moving);
  EXPECT_EQ(Player.viewAngle, 0);
  EXPECT_EQ(Player.score, 40);
  EXPECT_FLOAT_EQ(Ghosts[1].x, 1);
  EXPECT_EQ(Ghosts[1].scaredTime, 77);
}

TEST_F(MapTest, LoadMapFromFilesAndAMissingFileKeepsEverything) {
  test::ScratchFolder folder;
  folder.WriteMap("one", {"#####", "#P..#", "#####"});
  LoadMap(Map, "Data/Maps/one.bmp");
  ASSERT_EQ(Map.width, 5);
  EXPECT_EQ(Map.fileName, "Data/Maps/one.bmp");
  Map.pelletsLeft = 0;  // the level was finished
  Player.x = 2;
  LoadMap(Map, "Data/Maps/two.bmp");
  EXPECT_EQ(Map.pelletsLeft, 0);
  EXPECT_EQ(Map.pelletsTotal, 2);
  EXPECT_EQ(Map.fileName, "Data/Maps/one.bmp");
  EXPECT_FLOAT_EQ(Player.x, 2);
  // Windows-style paths and another letter case find the same file.
  LoadMap(Map, "data\\maps\\ONE.bmp");
  EXPECT_EQ(Map.pelletsLeft, 2);
}

// What a maze built from a bitmap holds: every cell, the counts, where everyone starts, the fixed
// portals.
struct BuiltMaze {
  std::vector<std::pair<int, int>> cells;  // kind and wall mask, column by column
  int width, height, pellets, ghosts;
  float startX, startY;
  std::vector<std::pair<float, float>> homes;
  std::vector<std::tuple<bool, float, float, int>> portals;
  bool operator==(const BuiltMaze&) const = default;
};

BuiltMaze Built() {
  BuiltMaze b{{},         Map.width, Map.height, Map.pelletsTotal, Map.ghostCount, Map.startX,
              Map.startY, {},        {}};
  for (const auto& column : Map.cells)
    for (const TCell& cell : column) b.cells.emplace_back(cell.kind, cell.mask);
  for (int i = 1; i <= 4; ++i)
    if (Ghosts[i].active) b.homes.emplace_back(Ghosts[i].homeX, Ghosts[i].homeY);
  for (int i = 3; i <= 6; ++i)
    b.portals.emplace_back(Portals[i].open, Portals[i].x, Portals[i].y, Portals[i].direction);
  return b;
}

TEST_F(MapTest, AMazeFileInAnyFormBuildsTheSameMaze) {
  // Every kind of cell, walls of every mask, five ghost homes (the fifth is floor), two marker
  // pairs and one more marker, a row and a column of padding.
  const std::vector<std::string> rows = {
      "##X#O###D##", "#P..E T#GG#", "#.##D##.#G#", "#. O  .  G#",
      "#X#.#.#O#G#", "# ..E.  O #", "###########",
  };
  test::BuildFromRows(Map, rows);
  const BuiltMaze expected = Built();
  ASSERT_EQ(expected.homes.size(), 4u);
  const TBitmap bmp = test::BitmapFromRows(rows);
  std::vector<forms::BmpForm> all = forms::AllBmpForms();
  for (int header : {108, 124}) {
    forms::BmpForm form;
    form.bits = 24;
    form.header = header;
    all.push_back(form);
  }
  test::ScratchFolder folder;
  for (const forms::BmpForm& form : all) {
    SCOPED_TRACE(form.name + " " + std::to_string(form.header));
    writers::WriteFile(folder.Path() + "/Data/Maps/m.bmp",
                       forms::EncodeBmp(form, bmp.width, bmp.height, bmp.rgb.data()));
    test::ResetGame();
    ASSERT_EQ(LoadMap(Map, "Data/Maps/m.bmp"), "");
    EXPECT_EQ(Built(), expected);
  }
}

TEST_F(MapTest, AnUnreadableBitmapKeepsEverythingToo) {
  test::ScratchFolder folder;
  folder.WriteMap("one", {"#####", "#P..#", "#####"});
  LoadMap(Map, "Data/Maps/one.bmp");
  writers::WriteFile(folder.Path() + "/Data/Maps/bad.bmp", {'B', 'M', 1, 2, 3});
  LoadMap(Map, "Data/Maps/bad.bmp");
  EXPECT_EQ(Map.fileName, "Data/Maps/one.bmp");
  EXPECT_EQ(Map.width, 5);
}

TEST(BmpReader, RowOrdersAndPalettes) {
  // A 3 x 2 picture: red green blue / white black grey.
  const uint8_t rgb[] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255, 0, 0, 0, 9, 9, 9};
  for (bool topDown : {false, true}) {
    const auto bytes = writers::EncodeBmp24(3, 2, rgb, topDown);
    const auto bmp = DecodeBmp(bytes.data(), bytes.size());
    ASSERT_TRUE(bmp) << topDown;
    EXPECT_EQ(bmp->width, 3);
    EXPECT_EQ(bmp->height, 2);
    EXPECT_EQ(std::vector<uint8_t>(rgb, rgb + 18), bmp->rgb) << topDown;
  }
  const std::vector<writers::Rgb> palette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {9, 9, 9}};
  const uint8_t indices[] = {0, 1, 2, 3, 3, 0};
  for (bool topDown : {false, true}) {
    const auto bytes = writers::EncodeBmp8(3, 2, indices, palette, topDown);
    const auto bmp = DecodeBmp(bytes.data(), bytes.size());
    ASSERT_TRUE(bmp);
    const std::vector<uint8_t> expected = {255, 0, 0, 0, 255, 0, 0,   0, 255,
                                           9,   9, 9, 9, 9,   9, 255, 0, 0};
    EXPECT_EQ(bmp->rgb, expected) << topDown;
  }
}

TEST(BmpReader, EveryFormOfAMazeGivesTheSameColours) {
  // Every maze colour and a plain black wall, 4 x 3: a 16-bit file stores them rounded down to
  // its bits, and the reader must still find each in the maze table.
  const uint8_t rgb[] = {0,   0,   0,   64,  64,  64,  127, 51,  0,   255, 255, 255,
                         160, 160, 160, 255, 0,   110, 33,  0,   127, 255, 0,   0,
                         0,   38,  255, 0,   148, 255, 160, 160, 160, 0,   0,   0};
  const auto twin = DecodeBmp(writers::EncodeBmp24(4, 3, rgb).data(), 54 + 3 * 12);
  ASSERT_TRUE(twin);
  EXPECT_EQ(twin->rgb, std::vector<uint8_t>(rgb, rgb + sizeof rgb));
  for (const forms::BmpForm& form : forms::AllBmpForms()) {
    const auto bytes = forms::EncodeBmp(form, 4, 3, rgb);
    std::string error;
    const auto bmp = DecodeBmp(bytes.data(), bytes.size(), &error);
    ASSERT_TRUE(bmp) << form.name << ": " << error;
    EXPECT_EQ(bmp->rgb, twin->rgb) << form.name;
  }
}

TEST(BmpReader, TwentyFourBitFilesGiveWhatTheSharedReaderGives) {
  // The maze maker's form is read straight from the file's bytes: rows padded to four bytes,
  // either row order, behind any Windows header; everything else goes to the shared reader.
  struct Case {
    int header;
    bool topDown;
    int width, height;
  };
  const Case cases[] = {
      {40, false, 1, 1},  {40, false, 2, 3}, {40, false, 3, 2},  {40, false, 4, 4},
      {40, false, 5, 3},  {40, true, 1, 2},  {40, true, 3, 3},   {40, true, 5, 2},
      {108, false, 3, 2}, {108, true, 2, 3}, {124, false, 5, 4}, {124, true, 3, 1},
      {56, false, 3, 2},  {64, true, 2, 2},  {12, false, 3, 3},
  };
  for (const Case& c : cases) {
    forms::BmpForm form;
    form.bits = 24;
    form.header = c.header;
    form.topDown = c.topDown;
    std::vector<uint8_t> rgb(size_t(c.width) * c.height * 3);
    for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = uint8_t(i * 37 + 11);
    const auto bytes = forms::EncodeBmp(form, c.width, c.height, rgb.data());
    SCOPED_TRACE(testing::Message()
                 << c.header << (c.topDown ? " top-down " : " ") << c.width << " x " << c.height);
    decoders::Picture shared;
    std::string error;
    ASSERT_TRUE(decoders::ReadBmp(bytes.data(), bytes.size(), {}, shared, error)) << error;
    std::vector<uint8_t> expected;
    for (size_t i = 0; i < shared.rgba.size(); i += 4)
      expected.insert(expected.end(), &shared.rgba[i], &shared.rgba[i] + 3);
    const auto bmp = DecodeBmp(bytes.data(), bytes.size());
    ASSERT_TRUE(bmp);
    EXPECT_EQ(bmp->width, c.width);
    EXPECT_EQ(bmp->height, c.height);
    EXPECT_EQ(bmp->rgb, expected);
    EXPECT_EQ(bmp->rgb, rgb);
  }
}

TEST(BmpReader, RefusesWhatItCannotReadSafely) {
  const uint8_t rgb[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  auto good = writers::EncodeBmp24(2, 2, rgb);
  ASSERT_TRUE(DecodeBmp(good.data(), good.size()));
  // Cut short anywhere: never a read past the end.
  for (size_t n = 0; n < good.size(); ++n) EXPECT_FALSE(DecodeBmp(good.data(), n)) << n;
  auto wrongMagic = good;
  wrongMagic[0] = 'X';
  EXPECT_FALSE(DecodeBmp(wrongMagic.data(), wrongMagic.size()));
  auto huge = good;
  huge[18] = 0xFF;
  huge[19] = 0xFF;
  huge[20] = 0xFF;
  huge[21] = 0x7F;  // width 2^31 - 1
  EXPECT_FALSE(DecodeBmp(huge.data(), huge.size()));
  auto compressed = good;
  compressed[30] = 1;
  EXPECT_FALSE(DecodeBmp(compressed.data(), compressed.size()));
}

}  // namespace
}  // namespace gg
