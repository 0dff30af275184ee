// What the game screen draws where: scrolled rows, actors only in visible cells, the status bar,
// untextured slots. Drawn with a real GL context (needs a display; skipped without).
#include "render.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "map.h"
#include "textures.h"
#include "window.h"
#include "world.h"

namespace frostmite {
namespace {

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};

// Every tile of the test atlas has its own colour.
Rgb TileColour(int col, int row) {
  return {40 + col * 60, 20 + row * 30, 200};
}
const Rgb kPlayerColour{250, 0, 250}, kEnemyColour{0, 250, 0}, kLifeColour{250, 120, 0};

uint32_t Solid(int w, int h, Rgb c) {
  std::vector<uint8_t> px;
  for (int i = 0; i < w * h; ++i)
    px.insert(px.end(), {static_cast<uint8_t>(c.r), static_cast<uint8_t>(c.g),
                         static_cast<uint8_t>(c.b), 255});
  return UploadTexture(static_cast<uint16_t>(w), static_cast<uint16_t>(h), GL_RGBA, px.data());
}

uint32_t Atlas() {
  // 4 x 8 tiles of 16 pixels; the texture's first row is the picture's bottom row.
  const int w = 64, h = 128;
  std::vector<uint8_t> px;
  for (int ty = 0; ty < h; ++ty)
    for (int x = 0; x < w; ++x) {
      const Rgb c = TileColour(x / 16, (h - 1 - ty) / 16);
      px.insert(px.end(), {static_cast<uint8_t>(c.r), static_cast<uint8_t>(c.g),
                           static_cast<uint8_t>(c.b), 255});
    }
  return UploadTexture(w, h, GL_RGBA, px.data());
}

class GameScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY") || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
      GTEST_SKIP() << "no display";
    window_ =
        SDL_CreateWindow("render test", 0, 0, 800, 600, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window_) context_ = SDL_GL_CreateContext(window_);
    if (!context_) GTEST_SKIP() << "no GL context: " << SDL_GetError();
    ScreenWidth = 800;
    ScreenHeight = 600;
    HalfWidth = 400;
    HalfHeight = 300;
    glViewport(0, 0, 800, 600);
    glClearColor(0, 0, 0, 1);

    // 28 x 31 cells, tile (x mod 4, y mod 8) of slot 1, nothing on them.
    TheMap = TOGameMap{};
    TheMap.MaxX = 27;
    TheMap.MaxY = 30;
    TheMap.OffsetX = 8;
    TheMap.Cells.assign(28, std::vector<TMapCell>(31));
    TheMap.Objects.assign(28, std::vector<uint8_t>(31, 0));
    for (int x = 0; x < 28; ++x)
      for (int y = 0; y < 31; ++y) {
        TMapCell& c = TheMap.Cells[x][y];
        c.TexSlot = 1;
        c.TileCol = static_cast<uint8_t>(x % 4);
        c.TileRow = static_cast<uint8_t>(y % 8);
      }
    TheMap.Tex[1] = Atlas();
    TheMap.Tex[14] = Solid(64, 64, kPlayerColour);
    for (auto& set : EnemyImages)
      for (uint32_t& frame : set) frame = Solid(32, 32, kEnemyColour);
    LifeImage = Solid(32, 32, kLifeColour);
    Lives = 2;
    RoundResult = 0;
    Paused = false;
    Player.X = Player.Y = -10000;
    for (TEnemy& e : Enemies) e.X = e.Y = -10000;
  }
  void TearDown() override {
    for (auto& set : EnemyImages)
      for (uint32_t& frame : set) frame = 0;
    LifeImage = 0;
    TheMap = TOGameMap{};
    if (context_) {
      ReleaseTextures();
      SDL_GL_DeleteContext(context_);
    }
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  // Draws the game screen and reads the frame back, rows top to bottom.
  void Draw() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_TEXTURE_2D);
    Enter2D();
    DrawGameScreen();
    Leave2D();
    glFinish();
    frame_.assign(800 * 600 * 4, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, 800, 600, GL_RGBA, GL_UNSIGNED_BYTE, frame_.data());
  }
  Rgb At(int x, int y) const {
    const uint8_t* p = &frame_[((599 - y) * 800 + x) * 4];
    return {p[0], p[1], p[2]};
  }
  static bool Near(Rgb a, Rgb b) {
    return std::abs(a.r - b.r) < 12 && std::abs(a.g - b.g) < 12 && std::abs(a.b - b.b) < 12;
  }
  int Count(Rgb c) const {
    int n = 0;
    for (int y = 0; y < 600; ++y)
      for (int x = 0; x < 800; ++x) n += Near(At(x, y), c);
    return n;
  }

  // A map of `columns` x `rows` cells centred in the window, with pictures that have detail in
  // every texel and items strewn over it, over a white clear colour.
  void NoisyGround(int columns, int rows);
  // Draws the frame at `scroll` cell by cell and then from the caches; says where they differ.
  ::testing::AssertionResult CachedLikeCellByCell(const char* what, int scroll) {
    TheMap.ScrollY = scroll;
    UseDrawingCaches = false;
    Draw();
    const std::vector<uint8_t> cellByCell = frame_;
    UseDrawingCaches = true;
    Draw();
    int differ = 0, firstX = -1, firstY = -1;
    for (size_t i = 0; i < frame_.size(); i += 4)
      if (std::memcmp(&frame_[i], &cellByCell[i], 3) != 0 && differ++ == 0) {
        firstX = static_cast<int>(i / 4 % 800);
        firstY = 599 - static_cast<int>(i / 4 / 800);
      }
    if (differ == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << what << " at scroll " << scroll << ": " << differ << " pixels differ, the first at ("
           << firstX << ", " << firstY << ")";
  }

  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  std::vector<uint8_t> frame_;
};

TEST_F(GameScreen, ScrolledRowsStartAboveTheScreen) {
  TheMap.ScrollY = 30;  // first row 1, drawn at y = -2
  Draw();
  for (int x : {0, 5, 27}) {
    const int sx = x * 28 + 8 + 14;
    EXPECT_TRUE(Near(At(sx, 10), TileColour(x % 4, 1))) << x;
    EXPECT_TRUE(Near(At(sx, 40), TileColour(x % 4, 2))) << x;
    // Row 21 is the 21st row drawn, at y = 558, just above the status bar.
    EXPECT_TRUE(Near(At(sx, 560), TileColour(x % 4, 21 % 8))) << x;
  }
  // Left of column 0 lies the snowfield: the level's plain ground tile, on the maze's grid.
  EXPECT_EQ(At(3, 300), TileColour(0, 4));
  // The status bar: white from y = 562 down, over the whole width.
  EXPECT_EQ(At(300, 563), (Rgb{255, 255, 255}));
  EXPECT_EQ(At(1, 599), (Rgb{255, 255, 255}));
}

// A window larger than the maze shows the snowfield round it, in both drawing paths, and where
// the ground has no tile to take nothing is put there.
TEST_F(GameScreen, TheMazeStandsInASnowfield) {
  TheMap.ScrollY = 11 * 28;  // the last rows: the maze ends at y = 560, the status bar at 562
  for (bool cached : {false, true}) {
    UseDrawingCaches = cached;
    Draw();
    EXPECT_EQ(At(400, 561), TileColour(0, 4)) << cached;
    EXPECT_EQ(At(797, 100), TileColour(0, 4)) << cached;
  }
  UseDrawingCaches = true;
  TheMap.Cells[0][0].TexSlot = 0;
  Draw();
  EXPECT_EQ(At(400, 561), (Rgb{0, 0, 0}));
}

TEST_F(GameScreen, AnUnfilledSlotDrawsAWhiteQuad) {
  TheMap.Cells[3][2].TexSlot = 5;
  Draw();
  EXPECT_EQ(At(3 * 28 + 8 + 14, 2 * 28 + 14), (Rgb{255, 255, 255}));
  EXPECT_TRUE(Near(At(4 * 28 + 8 + 14, 2 * 28 + 14), TileColour(0, 2)));
}

TEST_F(GameScreen, ActorsShowOnlyInVisibleCells) {
  // Just wrapped out past the left edge: X = (MaxX + 1) * 28 is no cell, so no player.
  Player.X = 28 * 28;
  Player.Y = 5 * 28;
  Draw();
  EXPECT_EQ(Count(kPlayerColour), 0);
  // One step on, in the last column: drawn 16 left and 44 above its box, 64 x 64, cut off by
  // the window's right edge after 26 columns.
  Player.X = 28 * 28 - 2;
  Draw();
  EXPECT_NEAR(Count(kPlayerColour), 26 * 64, 64);
  EXPECT_TRUE(Near(At(27 * 28 + 26 + 8 - 16 + 2, 5 * 28 - 44 + 2), kPlayerColour));
  // A spirit half out to the left counts as column 0 and is drawn partly left of the maze.
  Enemies[1].X = -14;
  Enemies[1].Y = 7 * 28;
  Draw();
  EXPECT_TRUE(Near(At(2, 7 * 28 - 10 + 14), kEnemyColour));
  EXPECT_TRUE(Near(At(20, 7 * 28 - 10 + 14), kEnemyColour));
  // Scrolled so that row 7 is above the view: not drawn at all.
  TheMap.ScrollY = 8 * 28;
  Draw();
  EXPECT_EQ(Count(kEnemyColour), 0);
}

TEST_F(GameScreen, OneLifeIconPerLife) {
  struct Case {
    int32_t lives;
    int icons;
  } cases[] = {{2, 3}, {1, 2}, {0, 1}, {-1, 0}};
  for (const Case& c : cases) {
    Lives = c.lives;
    Draw();
    for (int i = 0; i < 4; ++i) {
      const bool shown = Near(At(800 - (i + 1) * 32 + 16, 600 - 16), kLifeColour);
      EXPECT_EQ(shown, i < c.icons) << c.lives << " icon " << i;
    }
  }
}

// Pictures with detail in every texel, so that a sample taken a hair off shows.
uint32_t Noise(int w, int h, bool alpha, uint32_t seed) {
  std::vector<uint8_t> px;
  for (int i = 0; i < w * h * 4; ++i) {
    seed = seed * 1664525u + 1013904223u;
    px.push_back(static_cast<uint8_t>(seed >> 24));
    if (i % 4 == 3 && !alpha) px.back() = 255;
  }
  return UploadTexture(static_cast<uint16_t>(w), static_cast<uint16_t>(h), GL_RGBA, px.data());
}

void GameScreen::NoisyGround(int columns, int rows) {
  glClearColor(1, 1, 1, 1);
  TheMap.MaxX = static_cast<uint8_t>(columns - 1);
  TheMap.MaxY = static_cast<uint8_t>(rows - 1);
  TheMap.OffsetX = (800 - columns * 28) / 2;
  TheMap.Cells.assign(columns, std::vector<TMapCell>(rows));
  TheMap.Objects.assign(columns, std::vector<uint8_t>(rows, 0));
  for (int x = 0; x < columns; ++x)
    for (int y = 0; y < rows; ++y) {
      TMapCell& c = TheMap.Cells[x][y];
      c.TexSlot = 1;
      c.TileCol = static_cast<uint8_t>(x % 4);
      c.TileRow = static_cast<uint8_t>(y % 8);
      uint8_t& object = TheMap.Objects[x][y];
      object = (x + y) % 3 == 0 ? kObjPoint : kObjEmpty;
      if ((x * 7 + y) % 11 == 0) object = kObjSuperPoint;
      if ((x * 5 + y) % 13 == 0) object = kObjBonus;
    }
  TheMap.Tex[1] = Noise(112, 224, false, 1);  // the game's atlases are not a power of two
  TheMap.Tex[48] = Noise(32, 32, true, 2);
  TheMap.Tex[49] = Noise(32, 32, true, 3);
  for (int i = 0; i < 5; ++i) BonusImages[i] = Noise(32, 32, true, 10 + i);
  TheMap.Tex[kTreeSlot] = Noise(64, 128, true, 4);
}

// The ground drawn once and copied must leave exactly the pixels of drawing it cell by cell: at
// every scroll position, after items are taken and placed, and at the last rows.
TEST_F(GameScreen, CachedGroundLeavesTheSamePixelsAsCellByCell) {
  NoisyGround(28, 31);
  TheMap.Objects[5][7] = kObjSuperPoint;
  TheMap.Objects[6][7] = kObjBonus;
  TheMap.Objects[27][30] = kObjPoint;
  TheMap.Cells[9][9].Decoration = kDecorationTree;
  Player.X = 4 * 28;
  Player.Y = 8 * 28 + 5;

  for (int scroll = 0; scroll <= 11 * 28; scroll += 3)
    EXPECT_TRUE(CachedLikeCellByCell("scrolling", scroll));

  // Items taken and placed next to each other and at the maze's edges mend only their corner.
  TheMap.Objects[5][7] = kObjEmpty;
  TheMap.Objects[6][8] = kObjBonus;
  TheMap.Objects[0][0] = kObjSuperPoint;
  TheMap.Objects[27][29] = kObjBonus;
  EXPECT_TRUE(CachedLikeCellByCell("after taking and placing", 0));
  EXPECT_TRUE(CachedLikeCellByCell("after taking and placing", 11 * 28));
  BonusType = 3;
  EXPECT_TRUE(CachedLikeCellByCell("after the bonus changed", 5));
  // A new game puts back every item the last one took, hundreds at once.
  for (int x = 0; x < 28; ++x)
    for (int y = 0; y < 31; ++y)
      if ((x + y) % 3 == 1) TheMap.Objects[x][y] = kObjPoint;
  EXPECT_TRUE(CachedLikeCellByCell("after a new game put the items back", 20));
  // A new level (other tiles) draws the whole ground again.
  TheMap.Cells[4][4].TileCol = 3;
  EXPECT_TRUE(CachedLikeCellByCell("after a tile changed", 40));
  for (int i = 0; i < 5; ++i) BonusImages[i] = 0;
  BonusType = 0;
  UseDrawingCaches = true;
}

// The largest level is far wider and taller than the window: the cache keeps only what is round
// the view and draws the rows coming into it as the view scrolls, down, back up, by leaps, and
// items change in view, beside it and far from it.
TEST_F(GameScreen, CachedGroundOfTheLargestLevelFollowsTheView) {
  NoisyGround(256, 256);
  TheMap.Cells[128][40].Decoration = kDecorationTree;
  Player.X = 128 * 28;
  Player.Y = 30 * 28 + 5;
  const int last = (256 - 20) * 28;
  for (int scroll = 0; scroll <= last; scroll += 89)
    EXPECT_TRUE(CachedLikeCellByCell("scrolling down", scroll));
  EXPECT_TRUE(CachedLikeCellByCell("at the foot", last));
  for (int scroll = last; scroll >= 0; scroll -= 67)
    EXPECT_TRUE(CachedLikeCellByCell("scrolling up", scroll));
  for (int scroll : {0, 3000, 29, 6000, 5990, 6020, 100})
    EXPECT_TRUE(CachedLikeCellByCell("leaping", scroll));

  // In view (scroll 100 shows rows 3 to 24) and just above and below it; far down, away from
  // anything drawn; in the columns beside the window.
  const struct {
    int x, y;
    uint8_t object;
  } changes[] = {{128, 10, kObjBonus}, {120, 3, kObjEmpty},   {130, 2, kObjSuperPoint},
                 {131, 25, kObjPoint}, {129, 200, kObjBonus}, {100, 10, kObjSuperPoint},
                 {142, 12, kObjBonus}, {113, 12, kObjPoint}};
  for (const auto& c : changes) TheMap.Objects[c.x][c.y] = c.object;
  EXPECT_TRUE(CachedLikeCellByCell("after taking and placing", 100));
  EXPECT_TRUE(CachedLikeCellByCell("after taking and placing", 60));
  EXPECT_TRUE(CachedLikeCellByCell("after taking and placing", 200 * 28 - 300));
  for (int i = 0; i < 5; ++i) BonusImages[i] = 0;
  UseDrawingCaches = true;
}

// A cached picture is drawn again when its key changes, and only then.
TEST_F(GameScreen, ScreenCacheRedrawsWhenItsKeyChanges) {
  ScreenCache cache;
  Rgb drawn{};
  auto fill = [&](Rgb c) {
    return [&, c] {
      drawn = c;
      DrawRect(0, 0, 800, 600, true, static_cast<uint32_t>(c.r | c.g << 8 | c.b << 16), 255);
    };
  };
  auto show = [&](std::vector<uint32_t> key, Rgb c) {
    glClear(GL_COLOR_BUFFER_BIT);
    Enter2D();
    EXPECT_TRUE(cache.Show(std::move(key), fill(c)));
    Leave2D();
    frame_.assign(800 * 600 * 4, 0);
    glReadPixels(0, 0, 800, 600, GL_RGBA, GL_UNSIGNED_BYTE, frame_.data());
    return At(400, 300);
  };
  EXPECT_EQ(show({1, 2}, Rgb{200, 0, 0}), (Rgb{200, 0, 0}));
  drawn = {};
  EXPECT_EQ(show({1, 2}, Rgb{0, 0, 200}), (Rgb{200, 0, 0}));
  EXPECT_EQ(drawn, (Rgb{}));
  EXPECT_EQ(show({1, 3}, Rgb{0, 0, 200}), (Rgb{0, 0, 200}));
  glClearColor(0, 1, 0, 1);
  EXPECT_EQ(show({1, 3}, Rgb{0, 200, 0}), (Rgb{0, 200, 0}));
  cache.Release();
}

TEST_F(GameScreen, CachesDrawBackIntoTheFramebufferTheFrameGoesTo) {
  // In a bigger window or full screen the frame is drawn into the letterboxed picture's own
  // framebuffer; a cache that hands drawing back to the window's would lose the rest of the frame.
  GLuint picture = 0, colour = 0;
  glGenFramebuffers(1, &picture);
  glGenRenderbuffers(1, &colour);
  glBindRenderbuffer(GL_RENDERBUFFER, colour);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGB8, 800, 600);
  glBindFramebuffer(GL_FRAMEBUFFER, picture);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
  ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
  glClear(GL_COLOR_BUFFER_BIT);

  ScreenCache cache;
  Enter2D();
  EXPECT_TRUE(cache.Show({7}, [] { DrawRect(0, 0, 800, 600, true, 0x0000C8u, 255); }));
  GLint bound = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
  EXPECT_EQ(GLuint(bound), picture);
  DrawRect(100, 100, 10, 10, true, 0x00C800u, 255);  // drawn after the cache, as sprites are
  Leave2D();
  frame_.assign(800 * 600 * 4, 0);
  glReadPixels(0, 0, 800, 600, GL_RGBA, GL_UNSIGNED_BYTE, frame_.data());
  EXPECT_EQ(At(400, 300), (Rgb{200, 0, 0}));
  EXPECT_EQ(At(105, 105), (Rgb{0, 200, 0}));

  cache.Release();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDeleteFramebuffers(1, &picture);
  glDeleteRenderbuffers(1, &colour);
}

}  // namespace
}  // namespace frostmite
