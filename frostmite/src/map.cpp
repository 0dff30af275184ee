/*
 * Loads the level and the pictures drawn with it, and answers what stands in a cell. StartLevel
 * resets the bonus state and calls LoadLevel, which reads the file and passes its bytes to
 * LoadLevelFromBytes; that checks them, fills the map and places the player and the enemies.
 * Afterwards the object layer is reached through ObjectAt and SetObjectAt, which follow UseScratch
 * to either the real layer or its scratch copy. Score, lives and the round result are globals that
 * loading a level also resets.
 */
#include "map.h"

#include <cstdio>

#include "platform.h"
#include "random.h"
#include "sound.h"
#include "textures.h"
#include "window.h"
#include "world.h"

namespace frostmite {

TOGameMap TheMap;
uint32_t EnemyImages[5][3] = {};
uint32_t LifeImage = 0, LoseLifeImage = 0, LoseGameImage = 0, WinImage = 0;
uint32_t BonusImages[5] = {};

void InitMapRecord(TOGameMap& map) {
  // These are the last valid indexes, not counts: 27 and 30 mean 28 columns by 31 rows. They hold
  // until a level brings its own; the cell layers are still empty here.
  map.MaxX = 27;
  map.MaxY = 30;
  map.OffsetX = 0;
  map.ScrollY = 0;
  LoadTexture("data\\Gfx\\snow.png", map.Tex[1]);
  LoadTexture("data\\Gfx\\snow2.png", map.Tex[2]);
  LoadTexture("data\\Gfx\\Point1.png", map.Tex[48]);
  LoadTexture("data\\Gfx\\SPoint1.png", map.Tex[49]);
  LoadTexture("data\\Gfx\\pack.png", map.Tex[14]);
  // tree1 to tree5 go into slots 35 to 39.
  for (int i = 0; i < 5; ++i)
    LoadTexture("data\\gfx\\tree" + std::to_string(i + 1) + ".png", map.Tex[35 + i]);
  // File names count sets from 1 but frames from 0, so EnemyImages[0][2] comes from gh12.png.
  for (int set = 0; set < 5; ++set)
    for (int frame = 0; frame < 3; ++frame)
      LoadTexture("data\\Gfx\\gh" + std::to_string(set + 1) + std::to_string(frame) + ".png",
                  EnemyImages[set][frame]);
  LoadTexture("data\\Gfx\\Life.png", LifeImage);
  LoadTexture(WordsPicture("data\\Gfx\\LoseLife.png"), LoseLifeImage);
  LoadTexture(WordsPicture("data\\Gfx\\LoseGame.png"), LoseGameImage);
  LoadTexture(WordsPicture("data\\Gfx\\Win.png"), WinImage);
  for (int i = 0; i < 5; ++i)
    LoadTexture("data\\Gfx\\b" + std::to_string(i + 1) + ".png", BonusImages[i]);
  StartMusic("sound517.mp3");
}

void StartLevel(TOGameMap& map) {
  BonusTimer = static_cast<int32_t>(TickCount());
  WallPass = false;
  Invulnerable = false;
  try {
    LoadLevel(map, kLevelFile);
  } catch (const LevelError& e) {
    FatalError(e.what());
  }
}

void LoadLevel(TOGameMap& map, const std::string& path) {
  // The level path is spelt with backslashes, so it is resolved before opening; messages keep the
  // spelling the caller gave.
  const std::string real = platform::ResolvePath(path);
  FILE* f = std::fopen(real.c_str(), "rb");
  if (!f) {
    platform::ReportMissingFile(path);
    throw LevelError("Cannot open the level file \"" + path + "\".");
  }
  std::vector<uint8_t> bytes;
  uint8_t buf[8192];
  size_t n;
  // More than the largest possible level is never needed.
  constexpr size_t kLargest = 2 + 7 * 256 * 256;
  // The size is tested before each read, so the buffer can pass the limit by at most one block.
  // Surplus bytes do no harm, as the parser ignores whatever follows the last cell.
  while (bytes.size() <= kLargest && (n = std::fread(buf, 1, sizeof buf, f)) > 0)
    bytes.insert(bytes.end(), buf, buf + n);
  std::fclose(f);
  LoadLevelFromBytes(map, bytes.data(), bytes.size(), path);
  // The round is won by eating the last crystal: a level without one could never end.
  if (map.PointsLeft == 0)
    throw LevelError("The level file \"" + path + "\" has no crystals to eat, so it could never " +
                     "be won.");
}

void LoadLevelFromBytes(TOGameMap& map, const uint8_t* data, size_t size, const std::string& name) {
  const std::string what = "The level file \"" + name + "\" ";
  if (size < 2)
    throw LevelError(what + "is too short to hold its size (" + std::to_string(size) + " bytes).");
  // The first two bytes hold the last column and row, so one byte covers 1 to 256. With 27 and 30
  // the level is 28 x 31 cells, and needs 2 + 7 * 868 = 6078 bytes. The length check that follows
  // is what keeps the cell loop inside the data.
  const int columns = data[0] + 1, rows = data[1] + 1;
  const size_t needed = 2 + 7 * static_cast<size_t>(columns) * static_cast<size_t>(rows);
  if (size < needed)
    throw LevelError(what + "is cut short: " + std::to_string(columns) + " x " +
                     std::to_string(rows) + " cells need " + std::to_string(needed) +
                     " bytes, it has " + std::to_string(size) + ".");
  if (rows < kMinLevelRows)
    throw LevelError(what + "has " + std::to_string(rows) + " rows; a level needs at least " +
                     std::to_string(kMinLevelRows) + ".");

  // Read everything first and keep the map as it was if the level cannot be played.
  std::vector<std::vector<TMapCell>> cells(columns, std::vector<TMapCell>(rows));
  std::vector<std::vector<uint8_t>> objects(columns, std::vector<uint8_t>(rows, 0));
  std::vector<TCellCoord> enemyStarts, bonusSpots;
  int32_t points = 0;
  bool hasPlayer = false;
  TCellCoord playerStart;
  const uint8_t* p = data + 2;
  // The file runs row by row, seven bytes a cell, while the vectors are indexed [x][y]; swapping
  // the loops would transpose the level.
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < columns; ++x, p += 7) {
      TMapCell& c = cells[x][y];
      c.Unused0 = p[0];
      c.TexSlot = p[1];
      c.TileCol = p[2];
      c.TileRow = p[3];
      c.Decoration = p[4];
      c.Unused5 = p[5];
      uint8_t code = p[6];
      switch (code) {
        // Only plain points count towards winning; a super point stays in the layer but does not
        // add to PointsLeft.
        case kObjPoint: ++points; break;
        case kObjEnemyStart:
          // Start and bonus markers move into their lists and leave an empty cell, so the object
          // layer never shows codes 3, 5 or 6 after loading.
          code = kObjEmpty;
          enemyStarts.push_back({x, y});
          break;
        case kObjPlayerStart:
          // With several starts the last one counts.
          code = kObjEmpty;
          hasPlayer = true;
          playerStart = {x, y};
          break;
        case kObjBonus:
          code = kObjEmpty;
          bonusSpots.push_back({x, y});
          break;
        default: break;
      }
      objects[x][y] = code;
    }
  }
  if (enemyStarts.empty()) throw LevelError(what + "has no enemy start.");
  if (bonusSpots.empty()) throw LevelError(what + "has no bonus cell.");
  if (!hasPlayer) throw LevelError(what + "has no player start.");

  // The checks of this function are all behind, so the map and the globals can now be overwritten.
  map.PointsLeft = points;
  // Lookups must go to the new object layer; a scratch copy from an earlier round may still be
  // there, with other contents and dimensions.
  map.UseScratch = false;
  BonusPlaced = false;
  Score = 0;
  Lives = 2;
  RoundResult = 0;
  map.MaxX = static_cast<uint8_t>(columns - 1);
  map.MaxY = static_cast<uint8_t>(rows - 1);
  map.Cells = std::move(cells);
  map.Objects = std::move(objects);
  map.EnemyStarts = std::move(enemyStarts);
  map.BonusSpots = std::move(bonusSpots);
  PlacePlayer(playerStart.X, playerStart.Y);
  // Half of the width left over on each side centres the level; the result is negative when the
  // level is wider than the screen.
  map.OffsetX = (ScreenWidth - columns * TileSize) / 2;
  for (uint8_t i = 0; i < 3; ++i) {
    // Each enemy draws separately, so two may share a start. The list cannot be empty here,
    // because a level without enemy starts was refused above.
    const TCellCoord start =
        map.EnemyStarts[static_cast<size_t>(Random(static_cast<int32_t>(map.EnemyStarts.size())))];
    PlaceEnemy(Enemies[i], start.X, start.Y, i);
  }
}

uint8_t ObjectAt(const TOGameMap& map, int32_t x, int32_t y) {
  // Everything outside the level reads as wall, so callers may ask about the neighbours of an edge
  // cell without checking. Negative values must be caught here, before the casts to size_t.
  if (x < 0 || x > map.MaxX || y < 0 || y > map.MaxY) return kObjWall;
  const auto& layer = map.UseScratch ? map.ScratchObjects : map.Objects;
  if (static_cast<size_t>(x) >= layer.size() || static_cast<size_t>(y) >= layer[x].size())
    return kObjWall;  // a layer not loaded yet has nothing to walk on
  return layer[x][y];
}

// Writes outside the level are silently dropped, and with UseScratch set the real layer stays as
// it was.
void SetObjectAt(TOGameMap& map, int32_t x, int32_t y, uint8_t code) {
  if (x < 0 || x > map.MaxX || y < 0 || y > map.MaxY) return;
  auto& layer = map.UseScratch ? map.ScratchObjects : map.Objects;
  if (static_cast<size_t>(x) >= layer.size() || static_cast<size_t>(y) >= layer[x].size()) return;
  layer[x][y] = code;
}

// Later reads and writes go to the copy until UseScratch is cleared, as loading a level does. A
// second call copies the real layer again and discards the changes made to the scratch one.
void MakeScratchCopy(TOGameMap& map) {
  map.ScratchObjects = map.Objects;
  map.UseScratch = true;
}

int32_t CellOf(int32_t v) {
  // Division truncates towards zero, so values just below 0 give cell 0, not -1.
  return v / TileSize;
}

}  // namespace frostmite
