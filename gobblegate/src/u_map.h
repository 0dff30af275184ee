// The maze: read from a bitmap where one pixel is one cell, the questions movers and shots ask of
// it, and its drawing through the turned camera.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "zengl_api.h"

namespace gg {

enum : uint8_t {
  ckFloor = 0,
  ckWall = 1,
  ckBadWall = 2,  // a wall that takes no portal
  ckPellet = 3,
  ckTutorial = 4,
  ckDoor = 5,
  ckEnergizer = 6,
};

struct TCell {
  uint8_t kind = ckFloor;
  uint8_t mask = 0;
};

struct TMap {
  int32_t width = 0;
  int32_t height = 0;
  int32_t pelletsLeft = 0;
  int32_t pelletsTotal = 0;
  int32_t ghostCount = 0;
  float startX = 0;
  float startY = 0;
  std::vector<std::vector<TCell>> cells;  // [column][row]
  std::string fileName;
  uint32_t builds = 0;  // counts BuildMap calls: a drawing kept of an older maze is stale
};

// A decoded bitmap: red, green, blue per pixel, rows top to bottom.
struct TBitmap {
  int32_t width = 0, height = 0;
  std::vector<uint8_t> rgb;
};

// Any Windows or OS/2 BMP of at most 4096 pixels a side. Nothing for data it cannot read safely,
// with the fault in `error` when given.
std::optional<TBitmap> DecodeBmp(const uint8_t* data, size_t size, std::string* error = nullptr);

// The cell kind a pixel colour stands for.
uint8_t CellKindOfColour(uint8_t r, uint8_t g, uint8_t b);

// Rounds to the nearest whole number, ties to even, as every rounding in the game does.
int32_t RoundI(double value);

// Builds the maze from the bitmap at `path` and returns an empty string, or returns why it
// could not (kMapMissing when no file is there) and leaves everything as it was. A file that is
// there but cannot be used also gets a line on standard error naming it.
std::string LoadMap(TMap& map, const std::string& path);
extern const char* const kMapMissing;
// The same from an already decoded bitmap.
void BuildMap(TMap& map, const TBitmap& bitmap, const std::string& path);

uint8_t CellWallMask(const TMap& map, int32_t x, int32_t y);
bool IsPassable(const TMap& map, int32_t heading, bool blockDoor, float x, float y);
bool IsAtCellCentre(const TMap& map, float x, float y);
bool TouchesWall(const TMap& map, uint8_t mask, float x, float y);
void NormalizeAngle(int32_t& angle);
void ResetActors(TMap& map);
// Pixels of the picture a portal view is drawn into: 8 cells square.
constexpr int32_t kPortalViewSize = 128;
void DrawMaze(TMap& map, int32_t depth, float offsetX, float offsetY, float angle);

// The cell at (x, y), or null outside the grid.
TCell* CellAt(TMap& map, int32_t x, int32_t y);
const TCell* CellAt(const TMap& map, int32_t x, int32_t y);

// Portal drawing and the views through them; the views need the camera of the maze drawing
// they are part of, to set it again after drawing into the view target.
void DrawPortals();
void DrawPortalViews(TMap& map, const zglTCamera2D& camera);

}  // namespace gg
