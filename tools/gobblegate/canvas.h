// Drawing helpers shared by Gobblegate's image generators: a Cairo canvas, conversion of what it
// drew into straight RGBA, colour keys, and the game's palette.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "art.h"

namespace gg {

// Straight (not premultiplied) RGBA, rows top to bottom.
struct Image {
  int w = 0;
  int h = 0;
  std::vector<uint8_t> px;

  Image() = default;
  Image(int width, int height) : w(width), h(height), px(static_cast<size_t>(width) * height * 4) {}
  uint8_t* At(int x, int y) { return &px[(static_cast<size_t>(y) * w + x) * 4]; }
  const uint8_t* At(int x, int y) const { return &px[(static_cast<size_t>(y) * w + x) * 4]; }
};

struct Rgb {
  double r, g, b;
};

// 0xRRGGBB to 0..1 components.
constexpr Rgb Hex(uint32_t c) {
  return {((c >> 16) & 255) / 255.0, ((c >> 8) & 255) / 255.0, (c & 255) / 255.0};
}
Rgb Mix(Rgb a, Rgb b, double t);
Rgb Lighter(Rgb c, double t);  // towards white
Rgb Darker(Rgb c, double t);   // towards black

// The laboratory palette: one light direction (top-left), one outline colour.
namespace pal {
constexpr Rgb kLabWhite = Hex(0xE8F0F8);
constexpr Rgb kPanelShade = Hex(0xB9C7D8);
constexpr Rgb kPanelBlue = Hex(0x3A78C8);
constexpr Rgb kGlowBlue = Hex(0x7CC8FF);
constexpr Rgb kSteel = Hex(0x5A6470);
constexpr Rgb kSteelDark = Hex(0x323941);
constexpr Rgb kSteelLight = Hex(0x98A4B2);
constexpr Rgb kOrange = Hex(0xFF9400);
constexpr Rgb kBlue = Hex(0x006AFF);
constexpr Rgb kGreen = Hex(0x18CE00);
constexpr Rgb kPink = Hex(0xFF4A9A);
constexpr Rgb kHero = Hex(0xFFC62E);
constexpr Rgb kFloor = Hex(0x111111);
constexpr Rgb kOutline = Hex(0x0C1420);
}  // namespace pal

// A Cairo ARGB32 surface with its context; light comes from the top-left.
class Canvas : public art::Surface {
 public:
  using Surface::Surface;

  int w() const { return width(); }
  int h() const { return height(); }
  void Colour(Rgb c, double a = 1.0) const;
  void Rect(double x, double y, double w, double h, Rgb c, double a = 1.0) const;
  // Straight RGBA of everything drawn so far.
  Image Take() const;
};

// Copies `src` into `dst` at (x, y), replacing what is there.
void Blit(Image& dst, const Image& src, int x, int y);
// Draws `src` over `dst` at (x, y) with alpha blending.
void Over(Image& dst, const Image& src, int x, int y);
// Nearest-neighbour enlargement, for the contact sheet.
Image Scale(const Image& src, int factor);

// Makes a colour-keyed picture: pixels with alpha below `threshold` become the key colour with
// alpha 0, the others fully opaque. A drawn pixel that happens to equal the key is nudged off it,
// so only the background turns transparent however the loader reads the file.
Image KeyHard(const Image& src, uint32_t key, int threshold = 128);
// The same, but drawn pixels keep their alpha (soft glows): a loader that keys on colour only
// still sees the background as the key colour.
Image KeySoft(const Image& src, uint32_t key);

void SaveTga(const std::string& path, const Image& img);
void SavePng(const std::string& path, const Image& img);

}  // namespace gg
