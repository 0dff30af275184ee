// 2-D drawing: the frame wrapper, the 2-D projection, text.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "canvas.h"
#include "platform.h"

namespace frostmite {

// Base of the 256 display lists of the one font (0 = none).
extern uint32_t TextFont;
// How far the font moves on for each byte, as CreateBitmapFont drew it (all 0 before).
extern std::array<int, 256> TextAdvances;

// Colours are 0xBBGGRR.
constexpr uint32_t kWhite = 0xFFFFFF, kRed = 0x0000FF, kBlack = 0x000000;
constexpr uint32_t kOrange = 0x0076EC;       // (236, 118, 0)
constexpr uint32_t kHoverYellow = 0x11FFFF;  // (255, 255, 17)
constexpr uint32_t kFrameYellow = 0x09FFFF;  // (255, 255, 9)

void DrawFrame();
void Enter2D();
void Leave2D();
void EnableAlphaBlend();
// An image stretched over (x, y, width, height); `centred` makes (x, y) its middle.
void DrawSprite(uint32_t texture, float x, float y, float width, float height, bool centred,
                uint32_t colour, uint8_t alpha);
// One tile (col 0..3, row 0..7) of a 4 x 8 atlas.
void DrawTile(uint32_t texture, float x, float y, float width, float height, int col, int row,
              uint32_t colour, uint8_t alpha);
void DrawRect(float x, float y, float width, float height, bool filled, uint32_t colour,
              uint8_t alpha);
// `text` is Windows-1251; (x, y) is the left end of the baseline.
void PrintText(uint32_t base, const std::string& text, float x, float y, uint32_t colour,
               uint8_t alpha);
// The width in pixels of a Windows-1251 text as PrintText draws it in the one font.
float TextWidth(const std::string& text);
uint32_t CreateBitmapFont(platform::Handle dc, const std::string& face, int width, int height);
void DeleteBitmapFont(uint32_t& base);

// Whether what stays the same from frame to frame (the maze's ground, the menu's backdrop) is
// drawn once into a canvas and copied to the window after; the pixels are the same either way.
extern bool UseDrawingCaches;

// A picture of the whole window drawn once and copied to the window each frame while its key
// (the textures it shows, say) stays the same.
class ScreenCache {
 public:
  // Copies the picture `draw` makes over the cleared window, drawing it first when the key, the
  // window size or the clear colour changed. False when it cannot; draw directly then.
  bool Show(std::vector<uint32_t> key, const std::function<void()>& draw);
  void Release();

 private:
  Canvas canvas_;
  std::vector<uint32_t> key_;
};
extern ScreenCache MenuBackdrop;
// Forgets the canvases (with the textures, when their GL context goes).
void ReleaseDrawingCaches();

// The game screen: the scrolling maze, its items, actors and trees, the status bar, the result
// picture and the pause text.
void DrawGameScreen();
void DrawMap();
void DrawPlayer();
struct TEnemy;
void DrawEnemy(const TEnemy& enemy);
// Which tree image a tree cell shows (a slot of the map record).
constexpr int kTreeSlot = 35 + 3;
// Where the game screen puts a sprite, from the top-left corner of its actor's place or its cell.
struct TSpritePlace {
  int32_t dx, dy, width, height;
};
// The player stands on the bottom of the cell with the head above it; a tree rises 112 pixels.
constexpr TSpritePlace kPlayerSprite{-16, -44, 64, 64}, kEnemySprite{0, -10, 28, 28},
    kTreeSprite{-16, -112, 64, 128};

}  // namespace frostmite
