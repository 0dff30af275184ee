/*
 * Adds colour mixing, seeded random numbers, PNG saving and a few shapes to the shared Cairo
 * helpers. Drawing goes to the Canvas through its context; Grain then changes the stored pixels
 * directly, and Save encodes what is there at that moment, so grain belongs after the drawing and
 * before saving. Star and TextPath leave a path for the caller, FillOutline paints one and keeps
 * it, and Glow and Sparkle use it up.
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "writers.h"

namespace frostart {

namespace {
int Channel(uint32_t c, int shift) {
  return static_cast<int>((c >> shift) & 0xFF);
}
}  // namespace

// Blends the three channels separately and rounds: Mix(0x1B2A4A, 0xFFFFFF, 0.5) is 0x8D95A5. The
// clamp makes a t outside 0..1 saturate instead of spilling into the next channel.
uint32_t Mix(uint32_t a, uint32_t b, double t) {
  uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    double v = Channel(a, shift) + (Channel(b, shift) - Channel(a, shift)) * t;
    out |= static_cast<uint32_t>(std::clamp(std::lround(v), 0L, 255L)) << shift;
  }
  return out;
}

uint32_t Lighter(uint32_t c, double t) {
  return Mix(c, 0xFFFFFF, t);
}
uint32_t Darker(uint32_t c, double t) {
  return Mix(c, kNight, t);
}

double Rng::Uniform(double lo, double hi) {
  // The top 24 bits over 2^24 give at most 16777215 / 16777216, which keeps hi out of the range.
  return lo + (hi - lo) * (Next() >> 8) / 16777216.0;
}

int Rng::Int(int n) {
  // n must be above zero, as it is the divisor.
  return static_cast<int>(Next() % static_cast<uint32_t>(n));
}

void Canvas::Save(const std::string& root, const std::string& relative, bool alpha) const {
  std::vector<uint8_t> pixels;
  if (alpha) {
    pixels = StraightRgba();
  } else {
    // Opaque pictures keep Cairo's bytes as they are: colours over black.
    pixels.reserve(static_cast<size_t>(width()) * height() * 3);
    for (int y = 0; y < height(); ++y)
      for (int x = 0; x < width(); ++x) {
        const uint32_t p = Pixel(x, y);
        // Shifts 16, 8, 0 give red, green, blue; the alpha byte is left out.
        for (int shift = 16; shift >= 0; shift -= 8) pixels.push_back((p >> shift) & 0xFF);
      }
  }
  writers::WriteFile(
      root + "/" + relative,
      writers::EncodePng(width(), height(),
                         alpha ? writers::PngColor::Rgba : writers::PngColor::Rgb, pixels.data()));
}

void Canvas::Grain(int x0, int y0, int w, int h, int amount, uint32_t seed) {
  cairo_surface_flush(surface());
  unsigned char* data = cairo_image_surface_get_data(surface());
  int stride = cairo_image_surface_get_stride(surface());
  Rng rng(seed);
  for (int y = std::max(0, y0); y < std::min(height(), y0 + h); ++y) {
    uint32_t* row = reinterpret_cast<uint32_t*>(data + y * stride);
    for (int x = std::max(0, x0); x < std::min(width(), x0 + w); ++x) {
      uint32_t p = row[x];
      int a = p >> 24;
      // Skipped before a number is drawn, so the grain pattern also depends on which pixels are
      // covered.
      if (a == 0) continue;
      // With amount 2 this is Int(5) - 2, from -2 to 2.
      int d = rng.Int(2 * amount + 1) - amount;
      uint32_t out = p & 0xFF000000u;
      for (int shift = 0; shift <= 16; shift += 8) {
        // Blue moves a little more than red, so the grain reads as cold snow, not grey dust.
        int dd = shift == 0 ? d : (shift == 8 ? d * 3 / 4 : d / 2);
        // Colours are premultiplied: the change shrinks with alpha, and no channel may exceed a.
        int v = std::clamp(static_cast<int>((p >> shift) & 0xFF) + dd * a / 255, 0, a);
        out |= static_cast<uint32_t>(v) << shift;
      }
      row[x] = out;
    }
  }
  // Tells Cairo that the pixels changed behind its back; the flush above is the other half of that
  // pair.
  cairo_surface_mark_dirty(surface());
}

void Star(cairo_t* cr, double cx, double cy, int points, double outer, double inner,
          double rotation) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < points * 2; ++i) {
    // Starts straight up and steps half a point at a time: five points make ten corners 36 degrees
    // apart.
    double a = rotation - M_PI / 2 + i * M_PI / points;
    double r = (i % 2 == 0) ? outer : inner;
    cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
  }
  cairo_close_path(cr);
}

void Glow(cairo_t* cr, double cx, double cy, double radius, uint32_t rgb, double alpha) {
  art::Glow(cr, cx, cy, radius, rgb, alpha, 0.4);
}

void Sparkle(cairo_t* cr, double cx, double cy, double size, uint32_t rgb, double alpha) {
  Glow(cr, cx, cy, size * 0.7, rgb, alpha * 0.6);
  SetColor(cr, rgb, alpha);
  Star(cr, cx, cy, 4, size, size * 0.18, 0);
  cairo_fill(cr);
  SetColor(cr, 0xFFFFFF, alpha);
  cairo_arc(cr, cx, cy, std::max(0.5, size * 0.15), 0, 2 * M_PI);
  cairo_fill(cr);
}

// The path survives, so the caller must clear it before starting another shape.
void FillOutline(cairo_t* cr, uint32_t fill, double width, double alpha) {
  SetColor(cr, fill, alpha);
  cairo_fill_preserve(cr);
  SetColor(cr, kOutline, alpha);
  cairo_set_line_width(cr, width);
  cairo_stroke_preserve(cr);
}

double TextWidth(cairo_t* cr, const std::string& text, double size, bool bold) {
  cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
  cairo_text_extents_t ext;
  cairo_text_extents(cr, text.c_str(), &ext);
  // The advance, not the inked width, so spacing at the ends counts when text is centred.
  return ext.x_advance;
}

void TextPath(cairo_t* cr, const std::string& text, double x, double y, double size, bool bold) {
  cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
  cairo_move_to(cr, x, y);
  cairo_text_path(cr, text.c_str());
}

}  // namespace frostart
