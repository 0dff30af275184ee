/*
 * Lets a game draw at its own size and copies the result, scaled, into the window. A frame runs
 * Begin(), the game's drawing, then Present(): Begin() stores the sizes and the placement and
 * binds a framebuffer, and Present() works from those stored values. A DrawTarget can redirect
 * drawing in between, since it puts back the framebuffer that Begin() bound. The calls act on the
 * current GL context, so Release() has to run while the context that made the objects is still
 * current.
 */
#include "picture.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdlib>
#include <cstring>

namespace desktop {

namespace {

// Framebuffer objects are core from GL 3.0 on, and come with the ARB extension before.
bool FramebuffersSupported() {
  // atoi stops at the first dot, so a version string starting "4.6" counts as 4. glGetString may
  // return null, hence the checks on both strings before use.
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const auto* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  return (version && std::atoi(version) >= 3) ||
         (extensions && std::strstr(extensions, "GL_ARB_framebuffer_object") != nullptr);
}

}  // namespace

TextureTarget MakeTextureTarget(int width, int height, bool repeat) {
  if (width <= 0 || height <= 0 || !FramebuffersSupported()) return {};
  GLuint texture = 0, fbo = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  // GL's default minifying filter reads mipmaps, and only level 0 is given below; without this
  // line the texture would be incomplete and could not be sampled.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glBindTexture(GL_TEXTURE_2D, 0);
  GLint previous = 0;
  // Read before the new framebuffer is bound, so that both the success and the failure path return
  // with the caller's framebuffer in place.
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, previous);
  if (!complete) {
    glDeleteFramebuffers(1, &fbo);
    glDeleteTextures(1, &texture);
    return {};
  }
  return {texture, fbo};
}

// One object remembers one level: a second Enter() before Leave() would overwrite the saved state.
// Nested targets need an object each.
void DrawTarget::Enter(unsigned framebuffer, int width, int height) {
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer_);
  glGetIntegerv(GL_VIEWPORT, viewport_);
  glGetFloatv(GL_PROJECTION_MATRIX, projection_);
  glGetFloatv(GL_MODELVIEW_MATRIX, modelview_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glViewport(0, 0, width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // Bottom is given as height and top as 0, which puts y = 0 at the top edge and lets y grow
  // downwards.
  glOrtho(0, width, height, 0, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

void DrawTarget::Leave() const {
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer_));
  glViewport(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
  glMatrixMode(GL_PROJECTION);
  glLoadMatrixf(projection_);
  // The modelview matrix comes last so that it is also the current matrix mode when drawing goes
  // on, as after Enter().
  glMatrixMode(GL_MODELVIEW);
  glLoadMatrixf(modelview_);
}

PictureFrame::~PictureFrame() = default;  // the context owns the objects; Release() frees them

void PictureFrame::Release() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (color_) glDeleteRenderbuffers(1, &color_);
  // With the names and sizes at zero a second Release() does nothing, and the next off-screen
  // Begin() makes new objects.
  fbo_ = color_ = 0;
  fboW_ = fboH_ = 0;
}

bool PictureFrame::Begin(int logicalW, int logicalH, int drawW, int drawH) {
  logicalW_ = logicalW;
  logicalH_ = logicalH;
  drawW_ = drawW;
  drawH_ = drawH;
  placement_ = FitPicture(drawW, drawH, logicalW, logicalH);
  offScreen_ = !(drawW == logicalW && drawH == logicalH);
  // The storage depends on the logical size alone, so resizing the window changes only the
  // placement and reuses the framebuffer.
  if (offScreen_ && (fboW_ != logicalW || fboH_ != logicalH)) {
    Release();
    glGenFramebuffers(1, &fbo_);
    glGenRenderbuffers(1, &color_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    // No alpha, like a window's default framebuffer: blending leaves the picture opaque, and
    // reading it back gives what the window would show.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGB8, logicalW, logicalH);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      Release();
      offScreen_ = false;
      placement_ = {0, 0, logicalW, logicalH};
      // GL measures the viewport from the bottom left. Starting at drawH - logicalH puts the
      // picture in the top left corner, which is what placement_ says for mapping the mouse.
      glViewport(0, drawH - logicalH, logicalW, logicalH);
      return false;
    }
    // The size is noted only once the framebuffer is complete; after a failure it stays 0 and the
    // next off-screen Begin() tries again.
    fboW_ = logicalW;
    fboH_ = logicalH;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, offScreen_ ? fbo_ : 0);
  glViewport(0, 0, logicalW, logicalH);
  return true;
}

void PictureFrame::Present() {
  if (!offScreen_) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glViewport(0, 0, drawW_, drawH_);
  // The placement counts rows from the top, GL from the bottom. In a drawable 801 high, a picture
  // 720 high has y = 40 and is copied to rows 41 up to 761.
  const Rect& r = placement_;
  ClearBars(r, drawW_, drawH_);
  // The copy goes where it is told whatever the game's scissor and colour mask: those are its
  // state, put back after.
  GLboolean mask[4];
  glGetBooleanv(GL_COLOR_WRITEMASK, mask);
  const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  // The picture's rows run bottom-up in GL as in the window, so the copy keeps them in order.
  glBlitFramebuffer(0, 0, logicalW_, logicalH_, r.x, drawH_ - r.y - r.h, r.x + r.w, drawH_ - r.y,
                    GL_COLOR_BUFFER_BIT,
                    WholeMultiple(r, logicalW_, logicalH_) ? GL_NEAREST : GL_LINEAR);
  glColorMask(mask[0], mask[1], mask[2], mask[3]);
  if (scissor) glEnable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void TexturedQuad(float x0, float y0, float x1, float y1, float s0, float t0, float s1, float t1) {
  glTexCoord2f(s0, t0);
  glVertex2f(x0, y0);
  glTexCoord2f(s1, t0);
  glVertex2f(x1, y0);
  glTexCoord2f(s1, t1);
  glVertex2f(x1, y1);
  glTexCoord2f(s0, t1);
  glVertex2f(x0, y1);
}

void ClearBars(const Rect& picture, int winW, int winH) {
  const Rect& r = picture;
  // GL's rows run bottom-up: the band above the picture is the top of the framebuffer.
  const Rect bars[] = {
      {0, 0, r.x, winH},                       // left
      {r.x + r.w, 0, winW - r.x - r.w, winH},  // right
      {r.x, winH - r.y, r.w, r.y},             // above
      {r.x, 0, r.w, winH - r.y - r.h},         // below
  };
  GLfloat clear[4];
  GLboolean mask[4];
  GLint box[4];
  glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
  glGetBooleanv(GL_COLOR_WRITEMASK, mask);
  glGetIntegerv(GL_SCISSOR_BOX, box);
  const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
  // glClear obeys the scissor box, which is what confines each clear to one bar.
  glEnable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  for (const Rect& bar : bars) {
    // glScissor refuses a negative size and keeps the box it had, so the clear would then hit the
    // wrong area.
    if (bar.w <= 0 || bar.h <= 0) continue;
    glScissor(bar.x, bar.y, bar.w, bar.h);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  glScissor(box[0], box[1], box[2], box[3]);
  if (!scissor) glDisable(GL_SCISSOR_TEST);
  glColorMask(mask[0], mask[1], mask[2], mask[3]);
  glClearColor(clear[0], clear[1], clear[2], clear[3]);
}

}  // namespace desktop
