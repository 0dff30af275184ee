/*
 * Makes textures on a Cairo image from seeded noise, colour arithmetic, per-pixel callbacks and
 * glowing strokes, then encodes them to files. Pixels are stored premultiplied, while callbacks
 * and the pixel accessors work in straight alpha, so whole-image passes convert each pixel on the
 * way through. Randomness comes from a seed or a caller's generator, which makes the order of
 * draws part of the result. Direct pixel access has to follow a Cairo flush and be marked dirty
 * afterwards.
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "writers.h"

namespace helixart {

uint32_t Mix(uint32_t a, uint32_t b, double t) {
  // An unclamped t could push a channel outside 0..255 and spill into its neighbour's bits.
  t = std::clamp(t, 0.0, 1.0);
  uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const double ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
    out |= static_cast<uint32_t>(std::lround(ca + (cb - ca) * t)) << shift;
  }
  return out;
}

double Rng::Uniform(double lo, double hi) {
  return lo + (hi - lo) * (Next() % 1000003) / 1000003.0;
}

int Rng::Int(int n) {
  // A non-positive n returns 0 without drawing, so the generator's sequence does not advance.
  return n > 0 ? static_cast<int>(Next() % static_cast<uint32_t>(n)) : 0;
}

namespace {

double Lattice(int x, int y, int period, uint32_t seed) {
  // C++ remainders keep the sign, hence the second wrap: with period 4, x = -1 gives -1, then 3,
  // the same lattice point as x = 3.
  x = ((x % period) + period) % period;
  y = ((y % period) + period) % period;
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
               seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return (h & 0xFFFF) / 65535.0;
}

double Smooth(double t) {
  return t * t * (3 - 2 * t);
}

}  // namespace

double TileNoise(double x, double y, int period, uint32_t seed) {
  // Floor, not a cast alone, keeps the fractions in 0..1 for negative coordinates too.
  const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  // The eased fraction has zero slope at 0 and 1, so neighbouring cells meet without a crease.
  const double fx = Smooth(x - x0), fy = Smooth(y - y0);
  const double a = Lattice(x0, y0, period, seed), b = Lattice(x0 + 1, y0, period, seed);
  const double c = Lattice(x0, y0 + 1, period, seed), d = Lattice(x0 + 1, y0 + 1, period, seed);
  return (a + (b - a) * fx) * (1 - fy) + (c + (d - c) * fx) * fy;
}

double TileFbm(double x, double y, int period, uint32_t seed, int octaves) {
  double sum = 0, weight = 0, amp = 1;
  for (int o = 0; o < octaves; ++o) {
    sum += amp * TileNoise(x, y, period, seed + o * 101);
    weight += amp;
    x *= 2;
    y *= 2;
    // The period doubles along with the coordinates, so every octave still repeats over the
    // caller's original distance.
    period *= 2;
    amp *= 0.5;
  }
  // Dividing by the summed amplitudes (1.75 for three octaves) keeps the result in 0..1; octaves
  // must be at least 1.
  return sum / weight;
}

Rgba FromHex(uint32_t rgb, double alpha) {
  return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha};
}

Rgba Over(const Rgba& top, const Rgba& below) {
  const double a = top.a + below.a * (1 - top.a);
  if (a <= 0) return {};
  // Weights each colour by its visible share, then divides by the joint alpha to return to
  // straight colour: two half-opaque layers give alpha 0.75, with weights 0.5 and 0.25.
  auto ch = [&](double t, double b) { return (t * top.a + b * below.a * (1 - top.a)) / a; };
  return {ch(top.r, below.r), ch(top.g, below.g), ch(top.b, below.b), a};
}

Rgba Lerp(const Rgba& a, const Rgba& b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

void Canvas::Get(int x, int y, uint8_t rgba[4]) const {
  art::Unpremultiply(Pixel(x, y), rgba);
}

// Doesn't flush or check bounds: x and y must lie inside the image, and pending Cairo drawing must
// be flushed first.
void Canvas::Put(int x, int y, const uint8_t rgba[4]) {
  uint8_t* data = cairo_image_surface_get_data(surface());
  const int stride = cairo_image_surface_get_stride(surface());
  const uint32_t a = rgba[3];
  uint32_t p = a << 24;
  // Premultiplies with rounding, red in the highest colour byte: 200 at alpha 128 is stored as
  // 100.
  for (int i = 0; i < 3; ++i) p |= ((rgba[i] * a + 127) / 255) << (16 - 8 * i);
  *reinterpret_cast<uint32_t*>(data + y * stride + x * 4) = p;
  cairo_surface_mark_dirty(surface());
}

void Canvas::ForEach(const std::function<void(int, int, uint8_t*)>& f) {
  cairo_surface_flush(surface());
  for (int y = 0; y < height(); ++y)
    for (int x = 0; x < width(); ++x) {
      uint8_t px[4];
      Get(x, y, px);
      f(x, y, px);
      Put(x, y, px);
    }
  cairo_surface_mark_dirty(surface());
}

void Canvas::Shade(int ss, const std::function<Rgba(double, double)>& f) {
  cairo_surface_flush(surface());
  for (int y = 0; y < height(); ++y)
    for (int x = 0; x < width(); ++x) {
      double r = 0, g = 0, b = 0, a = 0;
      for (int j = 0; j < ss; ++j)
        for (int i = 0; i < ss; ++i) {
          // Samples sit at sub-cell centres: ss = 2 reads offsets 0.25 and 0.75.
          const Rgba c = f(x + (i + 0.5) / ss, y + (j + 0.5) / ss);
          const double ca = std::clamp(c.a, 0.0, 1.0);
          r += std::clamp(c.r, 0.0, 1.0) * ca;
          g += std::clamp(c.g, 0.0, 1.0) * ca;
          b += std::clamp(c.b, 0.0, 1.0) * ca;
          a += ca;
        }
      uint8_t px[4] = {0, 0, 0, 0};
      // Colour is averaged by alpha, so transparent samples don't darken edges. One opaque red
      // sample in four gives red 255 with alpha 64.
      if (a > 0) {
        px[0] = static_cast<uint8_t>(std::lround(255 * r / a));
        px[1] = static_cast<uint8_t>(std::lround(255 * g / a));
        px[2] = static_cast<uint8_t>(std::lround(255 * b / a));
        px[3] = static_cast<uint8_t>(std::lround(255 * a / (ss * ss)));
      }
      Put(x, y, px);
    }
  cairo_surface_mark_dirty(surface());
}

void Canvas::ClearBlack() {
  cairo_save(cr());
  cairo_set_operator(cr(), CAIRO_OPERATOR_SOURCE);
  cairo_set_source_rgba(cr(), 0, 0, 0, 1);
  cairo_paint(cr());
  cairo_restore(cr());
}

void Canvas::SaveBmp(const std::string& dir, const std::string& name) const {
  std::vector<uint8_t> rgb(static_cast<size_t>(width()) * height() * 3);
  for (int y = 0; y < height(); ++y)
    for (int x = 0; x < width(); ++x) {
      uint8_t px[4];
      Get(x, y, px);
      for (int i = 0; i < 3; ++i)
        rgb[(static_cast<size_t>(y) * width() + x) * 3 + i] =
            static_cast<uint8_t>((px[i] * px[3] + 127) / 255);
    }
  writers::WriteFile(dir + "/" + name, writers::EncodeBmp24(width(), height(), rgb.data()));
}

void Canvas::SaveTga(const std::string& dir, const std::string& name) const {
  writers::WriteFile(dir + "/" + name,
                     writers::EncodeTga(width(), height(), 32, StraightRgba().data()));
}

void Canvas::SavePng(const std::string& path) const {
  writers::WriteFile(
      path, writers::EncodePng(width(), height(), writers::PngColor::Rgba, StraightRgba().data()));
}

void Glow(cairo_t* cr, double cx, double cy, double radius, uint32_t rgb, double alpha) {
  art::Glow(cr, cx, cy, radius, rgb, alpha, 0.35);
}

void BoltPath(cairo_t* cr, Rng& rng, double x0, double y0, double x1, double y1, int steps,
              double jitter) {
  const double dx = x1 - x0, dy = y1 - y0, len = std::hypot(dx, dy);
  // Unit normal to the line; a zero-length bolt gets no sideways offset instead of dividing by
  // zero.
  const double nx = len > 0 ? -dy / len : 0, ny = len > 0 ? dx / len : 0;
  cairo_move_to(cr, x0, y0);
  // Makes steps - 1 kinks, each using one random draw; steps of 1 or less leaves a straight line.
  for (int i = 1; i < steps; ++i) {
    const double t = static_cast<double>(i) / steps;
    // Kinks are largest mid-way, so both ends stay pinned to their electrodes.
    const double side = rng.Uniform(-jitter, jitter) * std::sin(M_PI * t);
    cairo_line_to(cr, x0 + dx * t + nx * side, y0 + dy * t + ny * side);
  }
  cairo_line_to(cr, x1, y1);
}

void GlowStroke(cairo_t* cr, uint32_t glow, uint32_t core, double width, double alpha) {
  cairo_save(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  SetColor(cr, glow, 0.22 * alpha);
  cairo_set_line_width(cr, width * 3.2);
  // Preserving the path lets the next pass reuse it; the last stroke consumes it, and the restore
  // does not bring it back.
  cairo_stroke_preserve(cr);
  SetColor(cr, glow, 0.55 * alpha);
  cairo_set_line_width(cr, width * 1.7);
  cairo_stroke_preserve(cr);
  SetColor(cr, core, alpha);
  cairo_set_line_width(cr, width * 0.7);
  cairo_stroke(cr);
  cairo_restore(cr);
}

}  // namespace helixart
