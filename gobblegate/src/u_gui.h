// The small GUI toolkit: bitmap-font text, the progress bar and the cursor.
#pragma once

#include <cstdint>
#include <string>

#include "zengl_api.h"

namespace gg {

// The skin: progress bar pieces, the 7 x 10 font and the cursor picture.
extern zglPTexture GuiSkin, GuiFont, GuiCursor;
// The part of the skin picture the last bar piece was cut from.
extern zglTRect GuiSourceRect;

// Starts the engine's sound and loads the skin from `folder` (no trailing separator).
void LoadGuiSkin(const std::string& folder);
// Text in Windows-1251; alignment 0 left, 1 centred, 2 right; a carriage return starts a new line
// 10 pixels lower.
void DrawGuiText(const std::string& text, uint8_t alignment, bool highlight, float x, float y,
                 uint8_t alpha, uint32_t colour);
// A title: left-aligned text `scale` times the font's size, tinted with `colour`.
void DrawGuiTitle(const std::string& text, float x, float y, float scale, uint32_t colour);
// Where the pen of an aligned text starts (before rounding).
float GuiTextStartX(const std::string& text, uint8_t alignment, float x);
void DrawProgressBar(float x, float y, float width, float fraction);
void DrawGuiCursor();

}  // namespace gg
