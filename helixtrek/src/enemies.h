// Enemies, spark emitters and the roaming bonus.
#pragma once

#include <cstdint>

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

void UpdateEnemies();
void UpdateSparkers();
void UpdateBonus();

}  // namespace helixtrek
