// Drawing: the one sprite primitive, the play and menu screens, and the HUD anchors.
#pragma once

#include <cstdint>

namespace helixtrek {

struct THudAnchors {
  int32_t panelLeft = 0, panelBottom = 0;
  int32_t energyLeft = 0, energyRise = 0;
  int32_t capsuleLeft = 0, capsuleRise = 0;
};
extern THudAnchors HudAnchors;

void PlayRender();
void MenuRender();

}  // namespace helixtrek
