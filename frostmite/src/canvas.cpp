/*
 * Keeps a picture in a texture that is drawn into through its framebuffer and copied to the window
 * as one textured quad. Resize has to succeed before Begin, drawing and End fill it; Show can then
 * repeat it.
 */
#include "canvas.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

namespace frostmite {

bool Canvas::Resize(int width, int height, bool repeat) {
  if (fbo_ && width == width_ && height == height_ && repeat == repeat_) return true;
  // The old objects go first, so a failed creation leaves fbo_ at 0, the value that marks an empty
  // canvas.
  Release();
  const desktop::TextureTarget target = desktop::MakeTextureTarget(width, height, repeat);
  if (!target.fbo) return false;
  fbo_ = target.fbo;
  texture_ = target.texture;
  width_ = width;
  height_ = height;
  repeat_ = repeat;
  return true;
}

void Canvas::Begin() {
  target_.Enter(fbo_, width_, height_);
}

void Canvas::End() {
  target_.Leave();
}

void Canvas::Show(int sx, int sy, int width, int height, int x, int y) const {
  if (!fbo_ || width <= 0 || height <= 0) return;
  // Blending and the texture environment mode are put back afterwards; texturing is left off and
  // this texture stays bound.
  const GLboolean blend = glIsEnabled(GL_BLEND);
  GLint envMode = GL_MODULATE;
  glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &envMode);
  glDisable(GL_BLEND);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  // The texture's first row is the picture's bottom row.
  const float s0 = static_cast<float>(sx) / width_, s1 = static_cast<float>(sx + width) / width_;
  // With height_ 100, sy 0 and height 20, t runs from 1 down to 0.8.
  const float t0 = 1 - static_cast<float>(sy) / height_;
  const float t1 = 1 - static_cast<float>(sy + height) / height_;
  const auto x0 = static_cast<float>(x), y0 = static_cast<float>(y);
  const auto x1 = static_cast<float>(x + width), y1 = static_cast<float>(y + height);
  glBegin(GL_QUADS);
  desktop::TexturedQuad(x0, y0, x1, y1, s0, t0, s1, t1);
  glEnd();
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, envMode);
  glDisable(GL_TEXTURE_2D);
  if (blend) glEnable(GL_BLEND);
}

void Canvas::Release() {
  // An empty canvas makes no GL calls here, so releasing twice is harmless.
  if (fbo_) {
    const GLuint fbo = fbo_, texture = texture_;
    glDeleteFramebuffers(1, &fbo);
    glDeleteTextures(1, &texture);
  }
  fbo_ = texture_ = 0;
  width_ = height_ = 0;
}

}  // namespace frostmite
