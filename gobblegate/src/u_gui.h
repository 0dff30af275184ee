// The small GUI toolkit: bitmap-font text, the progress bar and the cursor.
#pragma once

#include <cstdint>
#include <string>

namespace gg {

// Starts the engine's sound and loads the skin from `folder` (no trailing separator).
void LoadGuiSkin(const std::string& folder);
void DrawGuiText(const std::string& text, uint8_t alignment, bool highlight, float x, float y,
                 uint8_t alpha, uint32_t colour);
void DrawProgressBar(float x, float y, float width, float fraction);
void DrawGuiCursor();

}  // namespace gg
