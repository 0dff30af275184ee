#include "render.h"

#include <GL/gl.h>

#include "screens.h"
#include "window.h"

namespace frostmite {

uint32_t TextFont = 0;

void DrawFrame() {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glPushMatrix();
  glDisable(GL_TEXTURE_2D);
  Enter2D();
  DrawScreen();
  Leave2D();
  glPopMatrix();
  platform::SwapBuffers(DeviceContext);
}

void Enter2D() {
  glDisable(GL_DEPTH_TEST);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(0, ScreenWidth, ScreenHeight, 0, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
}

void Leave2D() {
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glEnable(GL_DEPTH_TEST);
}

void EnableAlphaBlend() {
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void PrintText(uint32_t base, const std::string& text, float x, float y, uint32_t colour,
               uint8_t alpha) {
  glPushMatrix();
  if (alpha != 255) glEnable(GL_BLEND);
  glColor4ub(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF, alpha);
  glRasterPos2f(x, y);
  glListBase(base);
  glCallLists(static_cast<GLsizei>(text.size()), GL_UNSIGNED_BYTE, text.data());
  if (alpha != 255) glDisable(GL_BLEND);
  glPopMatrix();
}

uint32_t CreateBitmapFont(platform::Handle, const std::string& face, int width, int height) {
  const GLuint base = glGenLists(256);
  if (base == 0) return 0;
  platform::UseFontBitmaps(face, width, height, 0, 256, base);
  return base;
}

void DeleteBitmapFont(uint32_t& base) {
  if (base != 0) glDeleteLists(base, 256);
  base = 0;
}

}  // namespace frostmite
