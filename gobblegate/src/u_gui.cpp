/*
 * Draws text, a progress bar and the mouse pointer as sprites cut from three pictures. LoadGuiSkin
 * fills the shared texture globals and splits the font into frames, so it must run before any
 * drawing. Text is then drawn byte by byte, one fixed-width cell each, from a pen rounded to whole
 * pixels.
 */
#include "u_gui.h"

#include <cmath>

#include "zglHeader.h"

namespace gg {

zglPTexture GuiSkin = nullptr;
zglPTexture GuiFont = nullptr;
zglPTexture GuiCursor = nullptr;
zglTRect GuiSourceRect = {0, 0, 0, 0};

namespace {

constexpr uint32_t kSkinFlags = 0x432;
constexpr uint32_t kBlend = 0x100000;
constexpr uint32_t kTint = 0x200000;
constexpr uint32_t kHighlightColour = 0x54F68F;

float Round(float v) {
  return std::nearbyint(v);
}

void DrawSkinPiece(float x, float y, float w, float sx, float sw) {
  GuiSourceRect = {sx, 72, sw, 17};
  csprite2d_Draw(GuiSkin, x, y, w, 17, 0, &GuiSourceRect, 255, kBlend);
}

}  // namespace

void LoadGuiSkin(const std::string& folder) {
  // The skin is the first thing loaded, so this is where the game's sound starts.
  snd_Init();
  GuiSkin = tex_LoadFromFile((folder + "/Gui.tga").c_str(), 0, kSkinFlags);
  GuiFont = tex_LoadFromFile((folder + "/Thefont.tga").c_str(), 0, kSkinFlags);
  GuiCursor = tex_LoadFromFile((folder + "/Cursor.tga").c_str(), 0, kSkinFlags);
  tex_SetFrameSize(GuiFont, 7, 10);
}

// Each byte counts as 7 pixels, carriage returns included: 10 characters at x = 100 start at 64
// centred and at 29 right-aligned.
float GuiTextStartX(const std::string& text, uint8_t alignment, float x) {
  const float n = float(text.size());
  if (alignment == 1) return x - 7 * n / 2 - 1;
  if (alignment == 2) return x - 7 * n - 1;
  return x;
}

void DrawGuiText(const std::string& text, uint8_t alignment, bool highlight, float x, float y,
                 uint8_t alpha, uint32_t colour) {
  x = GuiTextStartX(text, alignment, x);
  fx_SetColorMode(0);
  fx2d_SetColor(highlight ? kHighlightColour : colour);
  float px = Round(x), py = Round(y);
  for (char ch : text) {
    // Without the cast, letters above 127 would be negative where char is signed and fail the test
    // for a glyph. Frames count from 1 at the space, so 'A' (65) is frame 34.
    const uint8_t c = uint8_t(ch);
    if (c == 13) {
      px = Round(x);
      py += 10;
      continue;
    }
    // Control characters have no glyph: they take their cell and draw nothing.
    if (c >= 32) asprite2d_Draw(GuiFont, px + 2, py + 4, 7, 10, 0, uint16_t(c - 31), alpha, kBlend);
    px += 7;
  }
}

void DrawGuiTitle(const std::string& text, float x, float y, float scale, uint32_t colour) {
  fx_SetColorMode(0);
  fx2d_SetColor(colour);
  float px = Round(x);
  const float py = Round(y);
  for (char ch : text) {
    const uint8_t c = uint8_t(ch);
    if (c >= 32)
      asprite2d_Draw(GuiFont, px + 2 * scale, py + 4 * scale, 7 * scale, 10 * scale, 0,
                     uint16_t(c - 31), 255, kBlend | kTint);
    px += 7 * scale;
  }
  // The colour is shared drawing state, so it goes back to white for later tinted sprites.
  fx2d_SetColor(0xFFFFFF);
}

void DrawProgressBar(float x, float y, float width, float fraction) {
  // The caps add 3 pixels at each end: width 100 at fraction 0.25 gives 25 filled, 75 empty and
  // 106 overall. The fraction is not clamped, so callers keep it within 0 to 1.
  const float filled = width * fraction;
  DrawSkinPiece(x, y, 3, 0, 3);
  DrawSkinPiece(x + 3, y, filled, 3, 0);
  DrawSkinPiece(x + 3 + filled, y, width * (1 - fraction), 4, 1);
  DrawSkinPiece(x + 3 + width, y, 3, 5, 3);
}

void DrawGuiCursor() {
  // The picture is centred on the mouse, so its middle is the pointing spot.
  ssprite2d_Draw(GuiCursor, float(mouse_X() - 32), float(mouse_Y() - 32), 64, 64, 0, 255, kBlend);
}

}  // namespace gg
