// Drawing helpers shared by every Helixtrek texture: the inside-a-cell palette, one light from the
// top left, one outline colour, and the two ways a texture is written (BMP for opaque pieces and
// additive glows, TGA with alpha for sprites).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "art.h"

namespace helixart {

// The palette.
constexpr uint32_t kCytoplasm = 0x0B2A30;  // the dark fluid everything floats in
constexpr uint32_t kMembrane = 0x4FD1D9;   // cyan membranes and glass
constexpr uint32_t kNucleus = 0xB8FF6A;    // the living glow
constexpr uint32_t kEnzyme = 0xE040A0;     // magenta enzymes
constexpr uint32_t kAmber = 0xFFB000;      // warnings and the closed exit
constexpr uint32_t kOutline = 0x061519;    // one outline colour for every sprite
constexpr uint32_t kSteel = 0x8FA7AC;      // machine parts (replicator, emitters)
constexpr uint32_t kWhite = 0xFFFFFF;

// Neutral greys with a faint cool cast: pieces drawn in the level tint use only these, so the
// tint decides their colour.
constexpr uint32_t kNeutralDark = 0x1C2B2E;
constexpr uint32_t kNeutralMid = 0x8A9EA2;
constexpr uint32_t kNeutralLight = 0xE4F0F2;

uint32_t Mix(uint32_t a, uint32_t b, double t);  // t = 0 gives a, 1 gives b
using art::AddStop;
using art::SetColor;

// Small deterministic generator, so every build draws the same pixels.
class Rng : public art::XorShift32 {
 public:
  using XorShift32::XorShift32;
  double Uniform(double lo, double hi);  // [lo, hi)
  int Int(int n);                        // 0..n-1
};

// Smooth value noise that repeats every `period` units on both axes (tiles seamlessly), in 0..1.
double TileNoise(double x, double y, int period, uint32_t seed);
// A few octaves of the same, still tiling with `period`.
double TileFbm(double x, double y, int period, uint32_t seed, int octaves = 3);

// A colour with straight alpha, channels 0..1.
struct Rgba {
  double r = 0, g = 0, b = 0, a = 0;
};
Rgba FromHex(uint32_t rgb, double alpha = 1.0);
Rgba Over(const Rgba& top, const Rgba& below);  // top composited over below
Rgba Lerp(const Rgba& a, const Rgba& b, double t);

// An ARGB image drawn with Cairo.
class Canvas : public art::Surface {
 public:
  using Surface::Surface;

  // Straight (not premultiplied) RGBA of one pixel, and the same for writing.
  void Get(int x, int y, uint8_t rgba[4]) const;
  void Put(int x, int y, const uint8_t rgba[4]);
  // Calls f(x, y, rgba) for every pixel and stores what it leaves in rgba.
  void ForEach(const std::function<void(int, int, uint8_t*)>& f);
  // Sets every pixel from f(x, y) sampled ss x ss times inside it (anti-aliased shading).
  void Shade(int ss, const std::function<Rgba(double, double)>& f);
  // Fills black and makes everything opaque, for additive glows drawn with CAIRO_OPERATOR_ADD.
  void ClearBlack();

  // Opaque 24-bit BMP: colours over black.
  void SaveBmp(const std::string& dir, const std::string& name) const;
  // 32-bit TGA with straight alpha.
  void SaveTga(const std::string& dir, const std::string& name) const;
  // PNG preview (RGBA) for looking at the art.
  void SavePng(const std::string& path) const;
};

// Path helpers.
using art::RoundedRect;
// A soft round glow: colour at the centre fading to nothing at `radius`.
void Glow(cairo_t* cr, double cx, double cy, double radius, uint32_t rgb, double alpha);
// A jagged lightning line from (x0, y0) to (x1, y1) through `steps` kinks of up to `jitter`
// sideways; the path is left in the context for the caller to stroke.
void BoltPath(cairo_t* cr, Rng& rng, double x0, double y0, double x1, double y1, int steps,
              double jitter);
// Strokes the current path three times, wide and faint to thin and bright: a glowing line.
void GlowStroke(cairo_t* cr, uint32_t glow, uint32_t core, double width, double alpha = 1.0);

}  // namespace helixart
