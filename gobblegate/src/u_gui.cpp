#include "u_gui.h"

#include "zglHeader.h"

namespace gg {

void LoadGuiSkin(const std::string&) {
  // The skin is the first thing loaded, so this is where the game's sound starts.
  if (snd_Init) snd_Init();
}

void DrawGuiText(const std::string&, uint8_t, bool, float, float, uint8_t, uint32_t) {}
void DrawProgressBar(float, float, float, float) {}
void DrawGuiCursor() {}

}  // namespace gg
