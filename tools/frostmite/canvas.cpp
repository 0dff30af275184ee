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

void SetColor(cairo_t* cr, uint32_t rgb, double alpha) {
  cairo_set_source_rgba(cr, Channel(rgb, 16) / 255.0, Channel(rgb, 8) / 255.0,
                        Channel(rgb, 0) / 255.0, alpha);
}

void AddStop(cairo_pattern_t* p, double offset, uint32_t rgb, double alpha) {
  cairo_pattern_add_color_stop_rgba(p, offset, Channel(rgb, 16) / 255.0, Channel(rgb, 8) / 255.0,
                                    Channel(rgb, 0) / 255.0, alpha);
}

uint32_t Rng::Next() {
  // xorshift32: tiny, fast and the same on every machine.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return state_;
}

double Rng::Uniform(double lo, double hi) {
  return lo + (hi - lo) * (Next() >> 8) / 16777216.0;
}

int Rng::Int(int n) {
  return static_cast<int>(Next() % static_cast<uint32_t>(n));
}

Canvas::Canvas(int width, int height) : width_(width), height_(height) {
  surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cr_ = cairo_create(surface_);
}

Canvas::~Canvas() {
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

void Canvas::Save(const std::string& root, const std::string& relative, bool alpha) const {
  cairo_surface_flush(surface_);
  const unsigned char* data = cairo_image_surface_get_data(surface_);
  int stride = cairo_image_surface_get_stride(surface_);
  int bpp = alpha ? 4 : 3;
  std::vector<uint8_t> pixels(static_cast<size_t>(width_) * height_ * bpp);
  for (int y = 0; y < height_; ++y) {
    const uint32_t* row = reinterpret_cast<const uint32_t*>(data + y * stride);
    for (int x = 0; x < width_; ++x) {
      uint32_t p = row[x];
      int a = p >> 24;
      int rgb[3] = {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
                    static_cast<int>(p & 0xFF)};
      uint8_t* out = &pixels[(static_cast<size_t>(y) * width_ + x) * bpp];
      for (int c = 0; c < 3; ++c) {
        // Cairo keeps colours premultiplied; PNG wants them straight.
        int v = alpha ? (a == 0 ? 0 : (rgb[c] * 255 + a / 2) / a) : rgb[c];
        out[c] = static_cast<uint8_t>(std::min(v, 255));
      }
      if (alpha) out[3] = static_cast<uint8_t>(a);
    }
  }
  writers::WriteFile(
      root + "/" + relative,
      writers::EncodePng(width_, height_, alpha ? writers::PngColor::Rgba : writers::PngColor::Rgb,
                         pixels.data()));
}

void Canvas::Grain(int x0, int y0, int w, int h, int amount, uint32_t seed) {
  cairo_surface_flush(surface_);
  unsigned char* data = cairo_image_surface_get_data(surface_);
  int stride = cairo_image_surface_get_stride(surface_);
  Rng rng(seed);
  for (int y = std::max(0, y0); y < std::min(height_, y0 + h); ++y) {
    uint32_t* row = reinterpret_cast<uint32_t*>(data + y * stride);
    for (int x = std::max(0, x0); x < std::min(width_, x0 + w); ++x) {
      uint32_t p = row[x];
      int a = p >> 24;
      if (a == 0) continue;
      int d = rng.Int(2 * amount + 1) - amount;
      uint32_t out = p & 0xFF000000u;
      for (int shift = 0; shift <= 16; shift += 8) {
        // Blue moves a little more than red, so the grain reads as cold snow, not grey dust.
        int dd = shift == 0 ? d : (shift == 8 ? d * 3 / 4 : d / 2);
        int v = std::clamp(static_cast<int>((p >> shift) & 0xFF) + dd * a / 255, 0, a);
        out |= static_cast<uint32_t>(v) << shift;
      }
      row[x] = out;
    }
  }
  cairo_surface_mark_dirty(surface_);
}

void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  r = std::min({r, w / 2, h / 2});
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
  cairo_close_path(cr);
}

void Star(cairo_t* cr, double cx, double cy, int points, double outer, double inner,
          double rotation) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < points * 2; ++i) {
    double a = rotation - M_PI / 2 + i * M_PI / points;
    double r = (i % 2 == 0) ? outer : inner;
    cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
  }
  cairo_close_path(cr);
}

void Glow(cairo_t* cr, double cx, double cy, double radius, uint32_t rgb, double alpha) {
  cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
  AddStop(p, 0, rgb, alpha);
  AddStop(p, 0.4, rgb, alpha * 0.45);
  AddStop(p, 1, rgb, 0);
  cairo_set_source(cr, p);
  cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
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
