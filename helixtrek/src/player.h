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

struct Cell;

void ResetPlayer(bool newGame);
void MovePlayer();
void UpdateDots();
void UpdateCapsules();
bool InView(int32_t x, int32_t y);

// Whether the exit cell has been opened (all capsules of the level delivered).
bool ExitOpen();
// The cell holding a level pixel (a wall outside the grid).
Cell CellAt(int32_t x, int32_t y);
// Whether a 64 x 64 box with its corner at (x, y) may move on in a keypad direction: the cell
// holding the pixel just beyond the box must be an open tube or a one-way tube that lets this
// direction in. Fleeing enemies also pass one-way tubes against their sense and closed cells.
bool PassableAhead(int32_t x, int32_t y, int32_t direction, bool fleeing);

}  // namespace helixtrek
