// What the three games' art generators share: a Cairo ARGB surface and its pixels in straight
// alpha, colours written 0xRRGGBB, and the path shapes they all draw with. Each game keeps its own
// colour mixing and random generator, which decide its pixels.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <vector>

namespace art {

void SetColor(cairo_t* cr, uint32_t rgb, double alpha = 1.0);
void AddStop(cairo_pattern_t* p, double offset, uint32_t rgb, double alpha = 1.0);

// One of Cairo's premultiplied ARGB32 pixels as straight RGBA, rounded to the nearest; a fully
// transparent pixel is all zero.
void Unpremultiply(uint32_t argb, uint8_t rgba[4]);

// xorshift32 behind a seed scramble: tiny, fast and the same on every machine, so every build
// draws the same pixels. Each game turns its numbers into ranges in its own way.
class XorShift32 {
 public:
  explicit XorShift32(uint32_t seed) : state_(seed * 2654435761u + 0x9E3779B9u) {}
  uint32_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }

 private:
  uint32_t state_;
};

// A Cairo ARGB32 image surface with its drawing context.
class Surface {
 public:
  Surface(int width, int height);
  ~Surface();
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  cairo_t* cr() const { return cr_; }
  cairo_surface_t* surface() const { return surface_; }
  int width() const { return width_; }
  int height() const { return height_; }

  // The premultiplied pixel at (x, y) of what has been drawn so far.
  uint32_t Pixel(int x, int y) const;
  // Straight RGBA of everything drawn so far, rows top to bottom.
  std::vector<uint8_t> StraightRgba() const;

 private:
  int width_;
  int height_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

// Path helpers; each adds a closed sub-path.
// An ellipse centred on (cx, cy) with radii rx and ry.
void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);

// A soft round glow, filled at once: the colour at the centre, `middle` of its strength at
// `middleStop` of the radius, nothing at `radius`.
void Glow(cairo_t* cr, double cx, double cy, double radius, uint32_t rgb, double alpha,
          double middleStop, double middle = 0.45);

}  // namespace art
