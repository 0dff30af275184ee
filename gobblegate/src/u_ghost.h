// The ghosts: hunting the hero, fleeing when scared, going home as eyes.
#pragma once

#include <cstdint>

#include "PathFind.h"

namespace gg {

enum : int32_t { gstNormal = 0, gstEaten = 1, gstScared = 2 };

struct TGhost {
  bool active = false;
  float x = 0, y = 0;
  float targetX = 0, targetY = 0;
  float homeX = 0, homeY = 0;
  int32_t heading = 0;
  int32_t frame = 0;
  int32_t state = gstNormal;
  int32_t scaredTime = 0;
  int32_t pathDelay = 0;
  int32_t releaseDelay = 0;
  uint8_t number = 0;
  TPathGroup path;
};

// Body colours by ghost number 1..4 (slot 0 unused).
inline constexpr uint32_t GhostColours[5] = {0xFFFFFF, 0xFF5703, 0xFFAB57, 0xFFABFF, 0x0383FF};

// Step length per tick before the difficulty's speed factor, by state.
inline constexpr float kGhostStepNormal = 0.004f;
inline constexpr float kGhostStepEaten = 0.008f;
inline constexpr float kGhostStepScared = 0.003f;
inline constexpr int32_t kGhostPathWait = 200;  // ticks after a search that found no way
inline constexpr int32_t kGhostReleaseGap = 2000;
inline constexpr int32_t kGhostPoints = 500;

// The speed factor of the hero's difficulty.
float GhostSpeed();

void InitGhost(TGhost& ghost, uint8_t number, int32_t column, int32_t row);
void UpdateGhost(TGhost& ghost);
void DrawGhost(TGhost& ghost);
// An energizer frightens the ghost for `ticks`, whatever it is doing.
void ScareGhost(TGhost& ghost, int32_t ticks);
// What stepping into (column, row) along path direction 0..7 costs the ghost being routed:
// 1, 10 for a cell another ghost is heading to (hunters only), -1 when it cannot go there.
int32_t GhostStepCost(int32_t column, int32_t row, int32_t direction);
// The ghost GhostStepCost routes (its number, 1..4).
extern int32_t RoutedGhost;

}  // namespace gg
