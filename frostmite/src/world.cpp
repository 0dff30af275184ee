#include "world.h"

namespace frostmite {

TPlayerActor Player;
TEnemy Enemies[3];
int32_t Score = 0;
int32_t Lives = 2;
int32_t RoundResult = 0;
bool Paused = false;
int32_t BonusTimer = 0;
int32_t BonusType = 0;
bool BonusPlaced = false;
bool WallPass = false, Invulnerable = false;

void PlacePlayer(int32_t x, int32_t y) {
  Player.X = x * TileSize;
  Player.Y = y * TileSize;
  Player.WantedDir = 0;
  Player.Dir = 0;
  Player.StartX = x;
  Player.StartY = y;
}

void PlaceEnemy(TEnemy& enemy, int32_t x, int32_t y, uint8_t kind) {
  // The rest of the path and both timers keep what they held.
  enemy.X = x * TileSize;
  enemy.Y = y * TileSize;
  enemy.Dir = 0;
  enemy.WantedDir = 0;
  enemy.PathPos = 0;
  enemy.Frame = 0;
  enemy.Kind = kind;
  enemy.Path[0] = static_cast<uint8_t>(18 - 3 * kind);
  enemy.Speed = 2;
  enemy.Stunned = false;
  enemy.Frightened = false;
}

void GameRoundStep() {
  // Play itself comes with the world's own issue.
}

}  // namespace frostmite
