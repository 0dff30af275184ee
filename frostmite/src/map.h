// The level: ground cells, the object layer and its scratch copy, the start lists and the
// images the game screen draws.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace frostmite {

// Object codes.
constexpr uint8_t kObjEmpty = 0, kObjPoint = 1, kObjSuperPoint = 2, kObjEnemyStart = 3,
                  kObjPlayerStart = 5, kObjBonus = 6, kObjWall = 7;
// Cell byte 4: a tree stands here.
constexpr uint8_t kDecorationTree = 3;

struct TCellCoord {
  int32_t X = 0, Y = 0;
  bool operator==(const TCellCoord&) const = default;
};

struct TMapCell {
  uint8_t Unused0 = 0;
  uint8_t TexSlot = 0;     // 1..58
  uint8_t TileCol = 0;     // 0..3 in the atlas
  uint8_t TileRow = 0;     // 0..7
  uint8_t Decoration = 0;  // kDecorationTree or nothing
  uint8_t Unused5 = 0;
};

constexpr int kTexSlots = 58;

struct TOGameMap {
  uint8_t MaxX = 0;
  uint8_t MaxY = 0;
  int32_t OffsetX = 0;
  int32_t ScrollY = 0;
  bool UseScratch = false;
  int32_t PointsLeft = 0;
  uint32_t Tex[kTexSlots + 1] = {};  // slots 1..58; [0] is never filled
  std::vector<TCellCoord> EnemyStarts;
  std::vector<TCellCoord> BonusSpots;
  std::vector<std::vector<TMapCell>> Cells;          // [x][y]
  std::vector<std::vector<uint8_t>> ScratchObjects;  // [x][y]
  std::vector<std::vector<uint8_t>> Objects;         // [x][y]
};

extern TOGameMap TheMap;

// Images outside the record.
extern uint32_t EnemyImages[5][3];
extern uint32_t LifeImage, LoseLifeImage, LoseGameImage, WinImage;
extern uint32_t BonusImages[5];

constexpr const char* kLevelFile = "data\\levels\\001.map";
// The view shows 20 rows, so a level needs at least that many.
constexpr int kMinLevelRows = 20;

// A level file that cannot be played; what() names the file and what is wrong with it.
struct LevelError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

void InitMapRecord(TOGameMap& map);
// A new game: fresh timers and bonus effects, the level read again. A level that cannot be read
// ends the program with an error box.
void StartLevel(TOGameMap& map);
// Throws LevelError; the map is left untouched then.
void LoadLevel(TOGameMap& map, const std::string& path);
// The same from the bytes of a level file; `name` goes into error messages.
void LoadLevelFromBytes(TOGameMap& map, const uint8_t* data, size_t size, const std::string& name);

uint8_t ObjectAt(const TOGameMap& map, int32_t x, int32_t y);
void SetObjectAt(TOGameMap& map, int32_t x, int32_t y, uint8_t code);
void MakeScratchCopy(TOGameMap& map);
int32_t CellOf(int32_t v);

}  // namespace frostmite
