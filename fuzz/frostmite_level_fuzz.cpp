// The level loader on any bytes: a level the game can play, or a refusal naming the file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "map.h"
#include "world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  frostmite::TOGameMap map;
  try {
    frostmite::LoadLevelFromBytes(map, data, size, "fuzz.map");
  } catch (const frostmite::LevelError& e) {
    if (std::string(e.what()).find("fuzz.map") == std::string::npos) __builtin_trap();
    return 0;
  }
  // A level taken has its starts, and every cell and every actor's cell is readable.
  if (map.EnemyStarts.empty() || map.BonusSpots.empty()) __builtin_trap();
  int points = 0;
  for (int x = -1; x <= map.MaxX + 1; ++x)
    for (int y = -1; y <= map.MaxY + 1; ++y) points += frostmite::ObjectAt(map, x, y) == 1;
  if (points != map.PointsLeft) __builtin_trap();
  // Every enemy stands on one of the level's enemy starts.
  for (const frostmite::TEnemy& e : frostmite::Enemies) {
    const frostmite::TCellCoord cell{e.X / 28, e.Y / 28};
    bool found = false;
    for (const frostmite::TCellCoord& s : map.EnemyStarts) found |= s == cell;
    if (!found || e.X % 28 != 0 || e.Y % 28 != 0) __builtin_trap();
  }
  return 0;
}
