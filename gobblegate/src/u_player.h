// The hero: walking cell by cell, steering by the turned view, travelling through portals,
// eating, and his portal gun.
#pragma once

#include <cstdint>

namespace gg {

struct TPlayer {
  float x = 0;
  float y = 0;
  bool moving = false;
  uint8_t lives = 5;
  int32_t difficulty = 0;
  int32_t score = 0;
  int32_t heading = 0;
  int32_t viewAngle = 0;
  int32_t frame = 0;
  float power = 0;
};

inline constexpr float kHeroSpeed = 0.004f;
inline constexpr float kSteerLookAhead = 0.9f;
inline constexpr float kStopLookAhead = 0.5f;
inline constexpr int32_t kScaredTicks = 8000;

void InitPlayer(TPlayer& player, int32_t column, int32_t row);
void AddScore(TPlayer& player, int32_t points);
void UpdatePlayer(TPlayer& player);
void DrawHeroAndGun(TPlayer& player);
// Fires the gun's portals for the held mouse buttons.
void FireShot(TPlayer& player);

}  // namespace gg
