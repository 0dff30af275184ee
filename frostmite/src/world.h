// The world: the player, the three enemies and the counters of a game.
#pragma once

#include <cstdint>

namespace frostmite {

constexpr int32_t TileSize = 28;
constexpr int32_t PlayerSpeed = 2;

// Direction codes.
constexpr uint8_t kDirNone = 0, kDirUp = 1, kDirRight = 2, kDirDown = 4, kDirLeft = 8;

struct TPlayerActor {
  int32_t X = 0, Y = 0;  // top-left corner of its 28 x 28 box, in map pixels
  uint8_t WantedDir = 0;
  uint8_t Dir = 0;
  int32_t StartX = 0, StartY = 0;  // start cell
};

struct TEnemy {
  int32_t X = 0, Y = 0;
  uint8_t WantedDir = 0;
  uint8_t Dir = 0;
  uint8_t Kind = 0;
  int32_t Speed = 0;
  uint8_t PathPos = 0;
  uint8_t Frame = 0;
  int32_t AnimTime = 0;
  int32_t StateTime = 0;
  bool Stunned = false;
  bool Frightened = false;
  uint8_t Path[19] = {};  // [0] = how far it plans; then directions, ended by 0
};

extern TPlayerActor Player;
extern TEnemy Enemies[3];

extern int32_t Score;
extern int32_t Lives;        // extra lives
extern int32_t RoundResult;  // 0 playing, 1 life lost, 2 game lost, 3 level won
extern bool Paused;
extern int32_t BonusTimer;
extern int32_t BonusType;
extern bool BonusPlaced;
extern bool WallPass, Invulnerable;

void PlacePlayer(int32_t x, int32_t y);
void PlaceEnemy(TEnemy& enemy, int32_t x, int32_t y, uint8_t kind);
// The logic step of the game screen.
void GameRoundStep();

}  // namespace frostmite
