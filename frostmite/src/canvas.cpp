#include "canvas.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdlib>
#include <cstring>

namespace frostmite {

bool Canvas::Supported() {
  // Framebuffer objects are core from GL 3.0 on, and come with the ARB extension before.
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const auto* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  return (version && std::atoi(version) >= 3) ||
         (extensions && std::strstr(extensions, "GL_ARB_framebuffer_object") != nullptr);
}

bool Canvas::Resize(int width, int height, bool repeat) {
  if (fbo_ && width == width_ && height == height_ && repeat == repeat_) return true;
  Release();
  if (width <= 0 || height <= 0 || !Supported()) return false;
  GLuint texture = 0, fbo = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  // Shown one texel to a pixel: nearest is exact and the cheapest.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glBindTexture(GL_TEXTURE_2D, 0);
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, previous);
  fbo_ = fbo;
  texture_ = texture;
  width_ = width;
  height_ = height;
  repeat_ = repeat;
  if (!complete) Release();
  return complete;
}

void Canvas::Begin() {
  target_.Enter(fbo_, width_, height_);
}

void Canvas::End() {
  target_.Leave();
}

void Canvas::Show(int sx, int sy, int width, int height, int x, int y) const {
  if (!fbo_ || width <= 0 || height <= 0) return;
  const GLboolean blend = glIsEnabled(GL_BLEND);
  GLint envMode = GL_MODULATE;
  glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &envMode);
  glDisable(GL_BLEND);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  // The texture's first row is the picture's bottom row.
  const float s0 = static_cast<float>(sx) / width_, s1 = static_cast<float>(sx + width) / width_;
  const float t0 = 1 - static_cast<float>(sy) / height_;
  const float t1 = 1 - static_cast<float>(sy + height) / height_;
  const auto x0 = static_cast<float>(x), y0 = static_cast<float>(y);
  const auto x1 = static_cast<float>(x + width), y1 = static_cast<float>(y + height);
  glBegin(GL_QUADS);
  glTexCoord2f(s0, t0);
  glVertex2f(x0, y0);
  glTexCoord2f(s1, t0);
  glVertex2f(x1, y0);
  glTexCoord2f(s1, t1);
  glVertex2f(x1, y1);
  glTexCoord2f(s0, t1);
  glVertex2f(x0, y1);
  glEnd();
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, envMode);
  glDisable(GL_TEXTURE_2D);
  if (blend) glEnable(GL_BLEND);
}

void Canvas::Release() {
  if (fbo_) {
    const GLuint fbo = fbo_, texture = texture_;
    glDeleteFramebuffers(1, &fbo);
    glDeleteTextures(1, &texture);
  }
  fbo_ = texture_ = 0;
  width_ = height_ = 0;
}

}  // namespace frostmite
