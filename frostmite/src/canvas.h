// A picture drawn off screen once and shown again with one quad: a texture with a framebuffer
// object around it. Drawing into it uses the picture's own pixels, y down from its top left, as
// the window's 2-D projection does, so what is drawn there at integer positions lands on the same
// pixels as it would in the window moved by a whole number of pixels.
#pragma once

#include <cstdint>

#include "picture.h"

namespace frostmite {

class Canvas {
 public:
  // Makes it `width` x `height` (keeps the pixels when it has that size already). False when the
  // GL cannot; it is left empty then. A repeating canvas shows itself again beyond its edges.
  bool Resize(int width, int height, bool repeat = false);
  bool Ready() const { return fbo_ != 0; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // Drawing between these goes into the picture; End gives the window its framebuffer,
  // viewport and projection back.
  void Begin();
  void End();
  // Copies its pixels from (sx, sy), `width` x `height`, to the window at (x, y), one texel to a
  // pixel, replacing what was there. A repeating canvas takes any (sx, sy).
  void Show(int sx, int sy, int width, int height, int x, int y) const;
  // Forgets the GL objects (their context is going or gone).
  void Release();

 private:
  uint32_t fbo_ = 0, texture_ = 0;
  int width_ = 0, height_ = 0;
  bool repeat_ = false;
  desktop::DrawTarget target_;
};

}  // namespace frostmite
