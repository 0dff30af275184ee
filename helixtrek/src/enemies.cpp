#include "enemies.h"

namespace helixtrek {

TRoamingBonus RoamingBonus;
int32_t ReleaseQueue = 0;

// Enemies wait in the replicator, emitters stay quiet and the bonus stays in for now.
void UpdateEnemies() {}
void UpdateSparkers() {}
void UpdateBonus() {}

}  // namespace helixtrek
