#include "render.h"

namespace helixtrek {

THudAnchors HudAnchors;

// The screens show only the cleared frame for now.
void PlayRender() {}
void MenuRender() {}

}  // namespace helixtrek
