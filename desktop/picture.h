// A game draws its picture at its own size; the window may be bigger (resized, maximised, full
// screen at the desktop's resolution). PictureFrame gives the game a framebuffer of its own size
// to draw into and shows it scaled into the window with its shape kept. When the window has the
// picture's size the game draws straight into the window and nothing is copied. The picture has
// no depth buffer: every game draws flat, with the depth test off.
#pragma once

#include "letterbox.h"

namespace desktop {

// Drawing for a while into an off-screen framebuffer of width x height, origin top left, and then
// back to whatever was being drawn before: the frame may itself be going into the letterboxed
// picture's framebuffer rather than the window's, so the framebuffer, viewport and both matrices
// in use are remembered at Enter() and given back at Leave().
class DrawTarget {
 public:
  void Enter(unsigned framebuffer, int width, int height);
  void Leave() const;

 private:
  int framebuffer_ = 0;
  int viewport_[4] = {};
  float projection_[16] = {}, modelview_[16] = {};
};

class PictureFrame {
 public:
  PictureFrame() = default;
  PictureFrame(const PictureFrame&) = delete;
  PictureFrame& operator=(const PictureFrame&) = delete;
  ~PictureFrame();

  // Call before drawing a frame, with the window's drawable size. Binds the framebuffer the game
  // draws into (its own, or the window's) and sets the viewport to the whole picture. Returns
  // false only when an off-screen picture was needed and GL could not make one; the game then
  // draws into the window's corner as before.
  bool Begin(int logicalW, int logicalH, int drawW, int drawH);

  // Call after drawing, before the swap: clears the bars and puts the picture into the window.
  // Leaves the window's framebuffer bound. Reading the picture (captures) must happen before.
  void Present();

  // Where the picture is in the window, for mapping the mouse back.
  const Rect& Placement() const { return placement_; }
  bool OffScreen() const { return offScreen_; }
  // GL objects are released with the context; call before destroying it.
  void Release();

 private:
  unsigned fbo_ = 0, color_ = 0;
  int fboW_ = 0, fboH_ = 0;
  int logicalW_ = 0, logicalH_ = 0, drawW_ = 0, drawH_ = 0;
  bool offScreen_ = false;
  Rect placement_;
};

// A texture of width x height and a framebuffer that draws into it: a picture drawn once and shown
// again in later frames. Filtered to the nearest texel (it is shown one texel to a pixel);
// `repeat` wraps its edges, else they are clamped. The framebuffer bound before is bound again.
// Both names are 0 when GL cannot make it (no framebuffer objects, no pixels, an incomplete
// framebuffer); the caller owns and deletes them.
struct TextureTarget {
  unsigned texture = 0, fbo = 0;
};
TextureTarget MakeTextureTarget(int width, int height, bool repeat);

// Between glBegin(GL_QUADS) and glEnd: the quad from corner (x0, y0) to (x1, y1) showing texture
// coordinates (s0, t0) to (s1, t1), the corners in the order (x0, y0), (x1, y0), (x1, y1), (x0,
// y1).
void TexturedQuad(float x0, float y0, float x1, float y1, float s0, float t0, float s1, float t1);

// Clears to black the parts of the bound winW x winH framebuffer outside `picture` (the bars
// around a letterboxed picture), and nothing when the picture covers it all: the picture's own
// copy overwrites the rest. Leaves the clear colour, colour mask and scissor as they were.
void ClearBars(const Rect& picture, int winW, int winH);

}  // namespace desktop
