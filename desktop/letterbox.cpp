/*
 * Places a scaled picture in a window, recognises whole scales and maps window points back through
 * the same rectangle.
 */
#include "letterbox.h"

#include <algorithm>
#include <cmath>

namespace desktop {

Rect FitPicture(int winW, int winH, int logicalW, int logicalH) {
  if (winW <= 0 || winH <= 0 || logicalW <= 0 || logicalH <= 0) return {0, 0, 0, 0};
  const double smooth = std::min(double(winW) / logicalW, double(winH) / logicalH);
  const double whole = std::floor(smooth);
  // A 320x240 picture in 1000x800 has smooth 3.125 and whole 3, above 2.656, so it is shown at
  // 960x720. In 600x450 smooth is 1.875 and whole 1 falls short of 1.59, so 1.875 is used.
  const double scale = whole >= 1.0 && whole >= 0.85 * smooth ? whole : smooth;
  Rect r;
  r.w = std::max(1, int(std::lround(logicalW * scale)));
  r.h = std::max(1, int(std::lround(logicalH * scale)));
  r.w = std::min(r.w, winW);
  r.h = std::min(r.h, winH);
  r.x = (winW - r.w) / 2;
  r.y = (winH - r.h) / 2;
  return r;
}

bool WholeMultiple(const Rect& r, int logicalW, int logicalH) {
  if (logicalW <= 0 || logicalH <= 0 || r.w < logicalW) return false;
  const int k = r.w / logicalW;
  return r.w == k * logicalW && r.h == k * logicalH;
}

void WindowToPicture(const Rect& r, int logicalW, int logicalH, int wx, int wy, int& px, int& py) {
  if (r.w <= 0 || r.h <= 0) {
    px = wx;
    py = wy;
    return;
  }
  // Floor, unlike a cast alone, keeps a point just left of the picture at -1 instead of pixel 0.
  px = int(std::floor((double(wx) - r.x) * logicalW / r.w));
  py = int(std::floor((double(wy) - r.y) * logicalH / r.h));
}

}  // namespace desktop
