// 2-D drawing: the frame wrapper, the 2-D projection, text.
#pragma once

#include <cstdint>
#include <string>

#include "platform.h"

namespace frostmite {

// Base of the 256 display lists of the one font (0 = none).
extern uint32_t TextFont;

// Colours are 0xBBGGRR.
constexpr uint32_t kWhite = 0xFFFFFF, kRed = 0x0000FF, kBlack = 0x000000;

void DrawFrame();
void Enter2D();
void Leave2D();
void EnableAlphaBlend();
// `text` is Windows-1251; (x, y) is the left end of the baseline.
void PrintText(uint32_t base, const std::string& text, float x, float y, uint32_t colour,
               uint8_t alpha);
uint32_t CreateBitmapFont(platform::Handle dc, const std::string& face, int width, int height);
void DeleteBitmapFont(uint32_t& base);

}  // namespace frostmite
