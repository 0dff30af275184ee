// The current level: its header, the grid of 64 x 64 tube cells with their dots, the capsules,
// spark emitters and enemies, the flow field back to the replicator, and the single positions
// of entrance, exit and replicator. BuildLevel makes all of it from a level text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace helixtrek {

inline constexpr int kCellSize = 64;
inline constexpr int kDotsPerCell = 30;
// A level text may not make the grid larger than this on either side; what lies beyond is not
// part of the level (a damaged text must not ask for gigabytes of cells).
inline constexpr int kMaxLevelSide = 256;

// Cell classes: walls, open tubes, one-way tubes (the digit is the one direction they may be
// entered in) and closed special cells.
enum : uint8_t { clWall = 0, clTube = 1, clClosed = 3 };
// Cell kinds, from the level text.
enum : uint8_t {
  kdPlain = 0,
  kdDots = 1,        // '.'
  kdCapsule = 2,     // 'o'
  kdReplicator = 3,  // 'p'
  kdEntrance = 4,    // 'i'
  kdExit = 5,        // 'e'
  kdSparker = 6,     // 's'
  kdBox = 7,         // 'b'
  kdWall = 255,      // 'x'
};
// Directions are keypad digits.
enum : uint8_t { dirNone = 0, dirDown = 2, dirLeft = 4, dirRight = 6, dirUp = 8 };

struct Dot {
  uint8_t red = 0, green = 0, blue = 0;
  float homeX = 0, homeY = 0;
  float shownX = 0, shownY = 0;
  bool active = false;
  uint8_t jitterState = 0;
  int32_t jitterTimer = 0;
};

struct Cell {
  uint8_t cls = clWall;
  uint8_t variant = 0;
  uint8_t mask = 0;  // bit 0 up, 1 right, 2 down, 3 left: that neighbour is not a wall
  uint8_t kind = kdPlain;
  uint8_t flow = dirNone;
  Dot dots[kDotsPerCell];
};

struct TLevelData {
  int32_t capsuleCount = 0;
  uint8_t tintRed = 0, tintGreen = 0, tintBlue = 0;
  std::string roster;
  int32_t enemiesWaiting = 0;
};

struct Capsule {
  int32_t x = 0, y = 0;
  float fx = 0, fy = 0;
  float vx = 0, vy = 0;  // vy 0 lying, above 0 flying to the HUD, -1 delivered
  float angle = 0, spin = 0;
};

struct Sparker {
  int32_t x = 0, y = 0;
  int32_t sparkFrame = 0;
  int32_t boltA = 0, boltB = 0;
  int32_t timer = 0;
  bool turned = false;  // the cell above is a wall
};

struct Enemy {
  int32_t x = 0, y = 0;
  float fx = 0, fy = 0;
  uint8_t direction = dirUp;
  int32_t angle = 0;
  int32_t frame = 0, frameTimer = 0;
  uint8_t red = 0, green = 0, blue = 0;
  int32_t homeTimer = 0;
  float speed = 0;
  int32_t decisionCooldown = 0;
  int32_t health = 0;
  int32_t targetColumn = 0, targetRow = 0;
  uint8_t behaviour = 0;
  uint8_t textureBase = 50;
};

struct LevelGrid {
  int32_t width = 0, height = 0;
  std::vector<Cell> cells;  // column first
  bool Inside(int32_t c, int32_t r) const { return c >= 0 && r >= 0 && c < width && r < height; }
  Cell& At(int32_t c, int32_t r) { return cells[static_cast<size_t>(c) * height + r]; }
  const Cell& At(int32_t c, int32_t r) const { return cells[static_cast<size_t>(c) * height + r]; }
};

struct Point {
  int32_t x = 0, y = 0;
};

extern TLevelData LevelData;
extern LevelGrid Grid;
extern std::vector<Capsule> Capsules;
extern std::vector<Sparker> Sparkers;
extern std::vector<Enemy> Enemies;
extern Point EntranceCorner, EntranceCentre;
extern int32_t EntranceDirection, EntranceAngle;
extern Point ExitCentre;
extern int32_t ExitAngle;
extern Point ReplicatorCentre;

// "level" followed by n mod 4, the remainder taking the sign of n.
std::string LevelEntryName(int32_t n);
// Splits text at CR, LF or CR LF; a break at the very end opens no further line.
std::vector<std::string> SplitLines(const std::string& text);
// Fetches the level's text from the archive and builds it.
void BuildLevel(int32_t n);
// Builds level n from its lines (tint, roster, map rows).
void BuildLevelFromLines(std::vector<std::string> lines, int32_t n);

// A copy of the cell `distance` steps from (c, r) in a keypad direction; a wall outside the grid.
Cell NeighbourCell(int32_t c, int32_t r, int32_t distance, int32_t direction);
int32_t DirectionAngle(int32_t direction);

}  // namespace helixtrek
