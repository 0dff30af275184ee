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

void InitGhost(TGhost& ghost, uint8_t number, int32_t column, int32_t row);
void UpdateGhost(TGhost& ghost);
void DrawGhost(TGhost& ghost);
// An energizer frightens the ghost for `ticks`, whatever it is doing.
void ScareGhost(TGhost& ghost, int32_t ticks);

}  // namespace gg
