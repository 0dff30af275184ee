#include "u_ghost.h"

namespace gg {

void InitGhost(TGhost& ghost, uint8_t number, int32_t column, int32_t row) {
  ghost.x = ghost.targetX = ghost.homeX = float(column);
  ghost.y = ghost.targetY = ghost.homeY = float(row);
  ghost.active = true;
  ghost.frame = 1;
  ghost.number = number;
  ghost.state = gstNormal;
}

void UpdateGhost(TGhost&) {}
void DrawGhost(TGhost&) {}

void ScareGhost(TGhost& ghost, int32_t ticks) {
  ghost.state = gstScared;
  ghost.scaredTime = ticks;
}

}  // namespace gg
