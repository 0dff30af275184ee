// The world: the player, the three enemies and the counters of a game.
#pragma once

#include <cstdint>

#include "map.h"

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

// Timed effects.
constexpr int64_t kVulnerableMs = 8000, kStunnedMs = 8000, kBonusIntervalMs = 20000,
                  kEnemyFrameMs = 400;
// The player is kept this far below the top of the view.
constexpr int32_t kCameraAnchor = 252;
// Two actors touch when their corners are nearer than a cell.
constexpr int32_t kContactDistance2 = TileSize * TileSize;

// The clock the timed effects run on (the system tick count); tests put their own here.
extern uint32_t (*TickCount)();
// Where the world's sound effects go; tests listen in here.
extern void (*PlayEffect)(int index);

// Milliseconds since `stored` (a tick count kept as a signed number). A stored 0 means "never"
// and reads as long past.
int64_t ElapsedSince(int32_t stored);

void PlacePlayer(int32_t x, int32_t y);
void PlaceEnemy(TEnemy& enemy, int32_t x, int32_t y, uint8_t kind);
// The logic step of the game screen.
void GameRoundStep();

void RespawnActors();
void BonusTick();
void PlayerStep();
void PlayerTurn();
bool PlayerCanMove();
void EnemiesStep();
void EnemyStep(TEnemy& enemy);
uint8_t EnemySteer(TEnemy& enemy);
bool EnemyCanMove(const TEnemy& enemy);
void PlanPath(TEnemy& enemy);

// The cell next to the box at (x, y) in direction `dir` (its own cell for none).
TCellCoord NeighbourCell(int32_t x, int32_t y, uint8_t dir);
// Both coordinates on whole cells (actors move along one axis from whole cells).
bool OnCellBoundary(int32_t x, int32_t y);

}  // namespace frostmite
