// Fixed tables of the game.
#pragma once

#include <cstdint>

#include "language.h"

namespace gg {

// How long each kind of chase picture stays between mazes, in ticks.
inline constexpr int32_t IntermissionDurations[2] = {2000, 2000};
// The chase picture after the last maze carries the final score: long enough to read it.
inline constexpr int32_t CampaignWonDuration = 4400;

// Ghost speed factor by the hero's difficulty 1..3; index 0 is never used for speed (see
// ClampDifficulty in u_player).
inline constexpr float GhostSpeeds[4] = {0.5f, 0.5f, 0.7f, 0.8f};

// The labels of the menu maze's difficulty exits, difficulties 1..3 (written in UTF-8 here,
// translated and drawn in Windows-1251).
inline constexpr const char* DifficultyNames[4] = {
    "", desktop::TrNoop("Легко"), desktop::TrNoop("Норма"), desktop::TrNoop("Тяжело")};

}  // namespace gg
