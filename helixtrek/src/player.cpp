#include "player.h"

#include "game.h"
#include "level.h"

namespace helixtrek {

TPlayerState PlayerState;

void ResetPlayer(bool newGame) {
  TPlayerState& p = PlayerState;
  p.x = EntranceCorner.x;
  p.y = EntranceCorner.y;
  p.fx = static_cast<float>(p.x);
  p.fy = static_cast<float>(p.y);
  p.turnCooldown = 0;
  p.hurtTint = 0;
  p.dyingTimer = 0;
  p.direction = EntranceDirection;
  p.angle = EntranceAngle;
  p.speed = 1.5f;
  p.powerTimer = 0;
  if (newGame) {
    p.capsulesDelivered = 0;
    p.pickupRadius = 8;
    p.energy = 200;
    p.maxEnergy = 2000;
    p.levelNumber = 0;
  }
}

// The creature does not move yet, and dots and capsules stay as they are built.
void MovePlayer() {}
void UpdateDots() {}
void UpdateCapsules() {}

bool InView(int32_t x, int32_t y) {
  return ViewWindow.left < x && x < ViewWindow.right && ViewWindow.top < y && y < ViewWindow.bottom;
}

}  // namespace helixtrek
