// Enemies, spark emitters and the roaming bonus.
#pragma once

#include <cstdint>
#include <string>

namespace helixtrek {

struct TRoamingBonus {
  bool out = false;
  int32_t timer = 0;
  int32_t x = 0, y = 0;
  uint8_t direction = 0;
  int32_t speed = 1;
  uint8_t decisionCooldown = 0;
  uint8_t kind = 0;  // 0 power mode, 1 full energy
};
extern TRoamingBonus RoamingBonus;
extern int32_t ReleaseQueue;

// The directions a living mover at (x, y) going `direction` may take next, as a string of
// keypad digits weighted by repetition: straight on 8, each side turn 4, and back 1 only when
// straight on is blocked.
std::string CandidateDirections(int32_t x, int32_t y, uint8_t direction);
// The open way out of enemy `index`'s cell that brings it closest (in a straight line, in
// cells) to the target its behaviour picks; 0 for the wanderer. Stores the target cell.
uint8_t SeekDirection(uint8_t behaviour, int32_t index);

void UpdateEnemies();
void UpdateSparkers();
void UpdateBonus();

}  // namespace helixtrek
