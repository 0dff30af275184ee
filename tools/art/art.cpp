/*
 * Turns 0xRRGGBB colours into Cairo sources, adds basic shapes to a context's path, and reads
 * finished pixels back from an image surface. Surface owns both the image and its context; shapes
 * are drawn through the context, and the pixel readers flush before they touch the memory. Ellipse
 * and RoundedRect leave their path for the caller to fill or stroke, while Glow paints at once and
 * uses the path up.
 */
#include "art.h"

#include <algorithm>
#include <cmath>

namespace art {

void SetColor(cairo_t* cr, uint32_t rgb, double alpha) {
  cairo_set_source_rgba(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                        (rgb & 0xFF) / 255.0, alpha);
}

void AddStop(cairo_pattern_t* p, double offset, uint32_t rgb, double alpha) {
  cairo_pattern_add_color_stop_rgba(p, offset, ((rgb >> 16) & 0xFF) / 255.0,
                                    ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha);
}

void Unpremultiply(uint32_t argb, uint8_t rgba[4]) {
  const uint32_t a = argb >> 24;
  for (int i = 0; i < 3; ++i) {
    const uint32_t c = (argb >> (16 - 8 * i)) & 0xFF;
    // Adding a / 2 rounds to nearest: c = 64 at a = 128 gives (16320 + 64) / 128 = 128. The min
    // keeps a channel above its alpha from wrapping in a byte.
    rgba[i] = a ? static_cast<uint8_t>(std::min<uint32_t>(255, (c * 255 + a / 2) / a)) : 0;
  }
  rgba[3] = static_cast<uint8_t>(a);
}

Surface::Surface(int width, int height) : width_(width), height_(height) {
  surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cr_ = cairo_create(surface_);
}

Surface::~Surface() {
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

uint32_t Surface::Pixel(int x, int y) const {
  cairo_surface_flush(surface_);
  const uint8_t* data = cairo_image_surface_get_data(surface_);
  const int stride = cairo_image_surface_get_stride(surface_);
  // The stride is in bytes and may exceed width * 4, so the offset is taken on the byte pointer. x
  // and y must lie inside the image.
  return *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
}

std::vector<uint8_t> Surface::StraightRgba() const {
  cairo_surface_flush(surface_);
  const uint8_t* data = cairo_image_surface_get_data(surface_);
  const int stride = cairo_image_surface_get_stride(surface_);
  std::vector<uint8_t> rgba(static_cast<size_t>(width_) * height_ * 4);
  for (int y = 0; y < height_; ++y) {
    const uint32_t* row = reinterpret_cast<const uint32_t*>(data + y * stride);
    for (int x = 0; x < width_; ++x)
      Unpremultiply(row[x], &rgba[(static_cast<size_t>(y) * width_ + x) * 4]);
  }
  return rgba;
}

void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  // Restoring drops the scale but keeps the path, so a later stroke has an even width.
  cairo_restore(cr);
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // Limits the radius so corners cannot overlap: w = 10, h = 40, r = 12 gives 5.
  r = std::min({r, w / 2, h / 2});
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
  cairo_close_path(cr);
}

void Glow(cairo_t* cr, double cx, double cy, double radius, uint32_t rgb, double alpha,
          double middleStop, double middle) {
  cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
  AddStop(p, 0, rgb, alpha);
  AddStop(p, middleStop, rgb, alpha * middle);
  // The same colour at zero alpha, so the edge fades without a change of hue.
  AddStop(p, 1, rgb, 0);
  cairo_set_source(cr, p);
  cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

}  // namespace art
