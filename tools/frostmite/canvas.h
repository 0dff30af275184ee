// Drawing helpers shared by every Frostmite image: one palette, one light (top left), one outline.
#pragma once

#include <cstdint>
#include <string>

#include "art.h"

namespace frostart {

// The winter palette.
constexpr uint32_t kSnow = 0xF4F8FF;
constexpr uint32_t kSnowShade = 0xDDE8F5;
constexpr uint32_t kSnowShadow = 0xB4CBE6;  // soft blue shadow on snow
constexpr uint32_t kIce = 0x9CC7E8;
constexpr uint32_t kIceDeep = 0x5B8FC7;
constexpr uint32_t kNight = 0x1B2A4A;
constexpr uint32_t kFir = 0x2E6B3F;
constexpr uint32_t kFirDark = 0x1E4A2B;
constexpr uint32_t kOrange = 0xEC7600;
constexpr uint32_t kBerry = 0xC8283C;
constexpr uint32_t kGold = 0xFFC24A;
constexpr uint32_t kSkin = 0xF6CBA8;
constexpr uint32_t kWood = 0x7A4A2E;
constexpr uint32_t kOutline = kNight;

// Mixes two colours: t = 0 gives a, 1 gives b.
uint32_t Mix(uint32_t a, uint32_t b, double t);
uint32_t Lighter(uint32_t c, double t);  // toward white
uint32_t Darker(uint32_t c, double t);   // toward night blue, never toward grey

using art::AddStop;
using art::SetColor;

// Small deterministic generator, so every build draws the same pixels.
class Rng : public art::XorShift32 {
 public:
  using XorShift32::XorShift32;
  double Uniform(double lo, double hi);  // [lo, hi)
  int Int(int n);                        // 0..n-1
};

// An ARGB image drawn with Cairo and written out as PNG.
class Canvas : public art::Surface {
 public:
  using Surface::Surface;

  // Writes <root>/<relative>: colour type 6 (RGBA) when `alpha`, else 2 (RGB).
  void Save(const std::string& root, const std::string& relative, bool alpha) const;

  // Adds a little per-pixel grain inside the rectangle (keeps alpha).
  void Grain(int x, int y, int w, int h, int amount, uint32_t seed);
};

// Path helpers.
using art::Ellipse;
using art::RoundedRect;
void Star(cairo_t* cr, double cx, double cy, int points, double outer, double inner,
          double rotation);
// A soft round glow: colour at the centre fading to nothing at `radius`.
void Glow(cairo_t* cr, double cx, double cy, double radius, uint32_t rgb, double alpha);
// A twinkle: a four-pointed sparkle.
void Sparkle(cairo_t* cr, double cx, double cy, double size, uint32_t rgb, double alpha);
// Fills the current path with `fill` and strokes it with the outline colour, keeping the path.
void FillOutline(cairo_t* cr, uint32_t fill, double width = 1.0, double alpha = 1.0);

// Text in Liberation Sans (UTF-8). Returns the advance width.
double TextWidth(cairo_t* cr, const std::string& text, double size, bool bold);
void TextPath(cairo_t* cr, const std::string& text, double x, double y, double size, bool bold);

}  // namespace frostart
