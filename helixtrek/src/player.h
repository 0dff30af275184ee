// The player's creature: its state, its reset at the entrance, and the per-update steps of the
// player, the dots and the capsules.
#pragma once

#include <cstdint>

namespace helixtrek {

struct TPlayerState {
  int32_t x = 0, y = 0;  // top-left corner of the 64 x 64 box
  float fx = 0, fy = 0;
  int32_t direction = 0;
  int32_t angle = 0;
  float speed = 0;
  float shellSpin = 0;
  uint8_t mouthCycle[6] = {0, 0, 0, 0, 0, 0};
  uint8_t mouthPosition = 0;
  uint8_t mouthTexture = 0;
  int32_t mouthTimer = 0;
  int32_t auraAngle = 0, auraFrame = 0;
  uint8_t pickupRadius = 0;
  int32_t energy = 0, maxEnergy = 0;
  int32_t turnCooldown = 0;
  int32_t capsulesDelivered = 0;
  uint8_t hurtTint = 0;
  int32_t powerTimer = 0;
  int32_t levelNumber = 0;
  int32_t dyingTimer = 0;
  bool held[4] = {false, false, false, false};  // the latch's copy: up, right, down, left
};
extern TPlayerState PlayerState;

void ResetPlayer(bool newGame);
void MovePlayer();
void UpdateDots();
void UpdateCapsules();
bool InView(int32_t x, int32_t y);

}  // namespace helixtrek
