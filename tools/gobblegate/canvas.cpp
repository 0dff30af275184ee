/*
 * Turns Cairo drawings into plain pixel buffers, then combines, enlarges, colour-keys and saves
 * them. Canvas does the painting, and Take hands the result over as an Image, which the free
 * functions work on without Cairo. Blit and Over change their destination in place, while Scale,
 * KeyHard and KeySoft leave the source alone and return a new image.
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>

#include "writers.h"

namespace gg {

// t is not clamped: 0 gives a, 1 gives b, and values outside that range extrapolate.
Rgb Mix(Rgb a, Rgb b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Rgb Lighter(Rgb c, double t) {
  return Mix(c, {1, 1, 1}, t);
}
Rgb Darker(Rgb c, double t) {
  return Mix(c, {0, 0, 0}, t);
}

void Canvas::Colour(Rgb c, double a) const {
  cairo_set_source_rgba(cr(), c.r, c.g, c.b, a);
}

void Canvas::Rect(double x, double y, double w, double h, Rgb c, double a) const {
  Colour(c, a);
  cairo_rectangle(cr(), x, y, w, h);
  cairo_fill(cr());
}

Image Canvas::Take() const {
  Image img(w(), h());
  img.px = StraightRgba();
  return img;
}

void Blit(Image& dst, const Image& src, int x, int y) {
  for (int j = 0; j < src.h; ++j)
    for (int i = 0; i < src.w; ++i) {
      // Clipping per pixel lets x and y be negative and src overhang dst.
      if (x + i < 0 || y + j < 0 || x + i >= dst.w || y + j >= dst.h) continue;
      std::copy_n(src.At(i, j), 4, dst.At(x + i, y + j));
    }
}

void Over(Image& dst, const Image& src, int x, int y) {
  for (int j = 0; j < src.h; ++j)
    for (int i = 0; i < src.w; ++i) {
      if (x + i < 0 || y + j < 0 || x + i >= dst.w || y + j >= dst.h) continue;
      const uint8_t* s = src.At(i, j);
      uint8_t* d = dst.At(x + i, y + j);
      double a = s[3] / 255.0, da = d[3] / 255.0;
      double oa = a + da * (1 - a);
      for (int c = 0; c < 3; ++c) {
        // Colours are straight, so each is weighted by its alpha and divided by the combined
        // alpha; the zero test avoids 0/0 where both pixels are clear. White at alpha 51 over
        // opaque black gives 255 * 0.2 / 1 = 51.
        double v = oa > 0 ? (s[c] * a + d[c] * da * (1 - a)) / oa : 0;
        d[c] = static_cast<uint8_t>(std::lround(v));
      }
      d[3] = static_cast<uint8_t>(std::lround(oa * 255));
    }
}

Image Scale(const Image& src, int factor) {
  Image out(src.w * factor, src.h * factor);
  for (int y = 0; y < out.h; ++y)
    for (int x = 0; x < out.w; ++x) std::copy_n(src.At(x / factor, y / factor), 4, out.At(x, y));
  return out;
}

namespace {

void PutKey(uint8_t* p, uint32_t key) {
  p[0] = (key >> 16) & 255;
  p[1] = (key >> 8) & 255;
  p[2] = key & 255;
  p[3] = 0;
}

void NudgeOffKey(uint8_t* p, uint32_t key) {
  // One step of blue towards the middle cannot wrap the byte: 255 becomes 254, 0 becomes 1.
  if (p[0] == ((key >> 16) & 255) && p[1] == ((key >> 8) & 255) && p[2] == (key & 255))
    p[2] = p[2] < 128 ? p[2] + 1 : p[2] - 1;
}

}  // namespace

Image KeyHard(const Image& src, uint32_t key, int threshold) {
  Image out = src;
  for (int y = 0; y < out.h; ++y)
    for (int x = 0; x < out.w; ++x) {
      uint8_t* p = out.At(x, y);
      // Alpha equal to the threshold counts as drawn.
      if (p[3] < threshold) {
        PutKey(p, key);
      } else {
        p[3] = 255;
        NudgeOffKey(p, key);
      }
    }
  return out;
}

Image KeySoft(const Image& src, uint32_t key) {
  Image out = src;
  for (int y = 0; y < out.h; ++y)
    for (int x = 0; x < out.w; ++x) {
      uint8_t* p = out.At(x, y);
      // Even alpha 1 counts as drawn here and keeps its colour, unless that equals the key.
      if (p[3] == 0)
        PutKey(p, key);
      else
        NudgeOffKey(p, key);
    }
  return out;
}

void SaveTga(const std::string& path, const Image& img) {
  writers::WriteFile(path, writers::EncodeTga(img.w, img.h, 32, img.px.data()));
}

void SavePng(const std::string& path, const Image& img) {
  writers::WriteFile(path,
                     writers::EncodePng(img.w, img.h, writers::PngColor::Rgba, img.px.data()));
}

}  // namespace gg
