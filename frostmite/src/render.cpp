#include "render.h"

#include <GL/gl.h>

#include "map.h"
#include "screens.h"
#include "text.h"
#include "window.h"
#include "world.h"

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

namespace {

void SetColour(uint32_t colour, uint8_t alpha) {
  glColor4ub(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF, alpha);
}

// A textured quad with its corners' texture coordinates: top edge at t = tTop.
void TexturedQuad(uint32_t texture, float x, float y, float w, float h, float s0, float s1,
                  float tTop, float tBottom, uint32_t colour, uint8_t alpha) {
  SetColour(colour, alpha);
  if (alpha != 255) glEnable(GL_BLEND);
  glEnable(GL_TEXTURE_2D);
  glPushMatrix();
  glTranslatef(x, y, 0);
  glBindTexture(GL_TEXTURE_2D, texture);
  glBegin(GL_QUADS);
  glTexCoord2f(s0, tTop);
  glVertex2f(0, 0);
  glTexCoord2f(s1, tTop);
  glVertex2f(w, 0);
  glTexCoord2f(s1, tBottom);
  glVertex2f(w, h);
  glTexCoord2f(s0, tBottom);
  glVertex2f(0, h);
  glEnd();
  glPopMatrix();
  glDisable(GL_TEXTURE_2D);
  if (alpha != 255) glDisable(GL_BLEND);
}

}  // namespace

void DrawSprite(uint32_t texture, float x, float y, float width, float height, bool centred,
                uint32_t colour, uint8_t alpha) {
  if (centred) {
    x -= width / 2;
    y -= height / 2;
  }
  TexturedQuad(texture, x, y, width, height, 0, 1, 1, 0, colour, alpha);
}

void DrawTile(uint32_t texture, float x, float y, float width, float height, int col, int row,
              uint32_t colour, uint8_t alpha) {
  const float s0 = col * 0.25f, tTop = 1 - row * 0.125f;
  TexturedQuad(texture, x, y, width, height, s0, s0 + 0.25f, tTop, 1 - (row * 0.125f + 0.125f),
               colour, alpha);
}

void DrawRect(float x, float y, float width, float height, bool filled, uint32_t colour,
              uint8_t alpha) {
  glPushMatrix();
  glTranslatef(x, y, 0);
  if (alpha != 255) glEnable(GL_BLEND);
  SetColour(colour, alpha);
  if (filled) {
    glBegin(GL_QUADS);
    glVertex2f(0, 0);
    glVertex2f(width, 0);
    glVertex2f(width, height);
    glVertex2f(0, height);
  } else {
    glBegin(GL_LINE_STRIP);
    glVertex2f(0, 0);
    glVertex2f(width, 0);
    glVertex2f(width, height);
    glVertex2f(0, height);
    glVertex2f(0, -1);
  }
  glEnd();
  if (alpha != 255) glDisable(GL_BLEND);
  glPopMatrix();
}

void PrintText(uint32_t base, const std::string& text, float x, float y, uint32_t colour,
               uint8_t alpha) {
  glPushMatrix();
  if (alpha != 255) glEnable(GL_BLEND);
  SetColour(colour, alpha);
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

void DrawGameScreen() {
  DrawMap();
  const uint32_t results[4] = {0, LoseLifeImage, LoseGameImage, WinImage};
  if (RoundResult >= 1 && RoundResult <= 3)
    DrawSprite(results[RoundResult], HalfWidth - 256, HalfHeight - 256, 512, 512, false, kWhite,
               255);
  if (Paused) {
    static const std::string pause = platform::Utf8ToCp1251("Пауза");
    PrintText(TextFont, pause, 100, ScreenHeight - 15, kOrange, 255);
  }
}

void DrawMap() {
  const TOGameMap& map = TheMap;
  if (map.Cells.empty()) return;
  const int32_t firstRow = map.ScrollY / TileSize;
  int32_t lastRow = firstRow + 20;
  if (lastRow > map.MaxY) lastRow = map.MaxY;
  if (lastRow < 0) lastRow = 0;
  const int32_t columns = static_cast<int32_t>(map.Cells.size());
  auto sx = [&](int32_t x) { return static_cast<float>(x * TileSize + map.OffsetX); };
  auto sy = [&](int32_t y) {
    return static_cast<float>((y - firstRow) * TileSize - map.ScrollY % TileSize);
  };
  EnableAlphaBlend();

  for (int32_t x = 0; x <= map.MaxX && x < columns; ++x)
    for (int32_t y = firstRow; y <= lastRow && y < static_cast<int32_t>(map.Cells[x].size()); ++y) {
      const TMapCell& c = map.Cells[x][y];
      const uint32_t atlas = c.TexSlot <= kTexSlots ? map.Tex[c.TexSlot] : 0;
      DrawTile(atlas, sx(x), sy(y), 28, 28, c.TileCol, c.TileRow, kWhite, 255);
      switch (ObjectAt(map, x, y)) {
        case kObjPoint: DrawSprite(map.Tex[48], sx(x), sy(y), 32, 32, false, kWhite, 255); break;
        case kObjSuperPoint:
          DrawSprite(map.Tex[49], sx(x) - 2, sy(y) - 4, 32, 32, false, kWhite, 255);
          break;
        case kObjBonus:
          DrawSprite(BonusImages[BonusType % 5], sx(x) - 2, sy(y) - 4, 32, 32, false, kWhite, 255);
          break;
        default: break;
      }
    }

  // Back to front: rows further down cover the rows above, so tall trees hide what stands
  // behind them.
  const int32_t px = CellOf(Player.X), py = CellOf(Player.Y);
  for (int32_t y = firstRow; y <= lastRow; ++y)
    for (int32_t x = map.MaxX; x >= 0; --x) {
      if (x == px && y == py) DrawPlayer();
      for (const TEnemy& e : Enemies)
        if (CellOf(e.X) == x && CellOf(e.Y) == y) DrawEnemy(e);
      if (x < columns && y < static_cast<int32_t>(map.Cells[x].size()) &&
          map.Cells[x][y].Decoration == kDecorationTree)
        DrawSprite(map.Tex[kTreeSlot], sx(x) - 16, sy(y) - 112, 64, 128, false, kWhite, 255);
    }

  DrawRect(0, ScreenHeight - 38, ScreenWidth, ScreenHeight, true, kWhite, 255);
  PrintText(TextFont, std::to_string(map.PointsLeft), 10, ScreenHeight - 15, kRed, 255);
  PrintText(TextFont, std::to_string(Score), HalfWidth, ScreenHeight - 15, kRed, 255);
  for (int32_t i = 0; i <= Lives; ++i)
    DrawSprite(LifeImage, ScreenWidth - (i + 1) * 32, ScreenHeight - 32, 32, 32, false, kWhite,
               255);
}

void DrawPlayer() {
  DrawSprite(TheMap.Tex[14], Player.X + TheMap.OffsetX - 16, Player.Y - TheMap.ScrollY - 44, 64, 64,
             false, kWhite, 255);
}

void DrawEnemy(const TEnemy& e) {
  const int frame = e.Frame % 3;
  uint32_t image = EnemyImages[e.Kind % 3][frame];
  if (e.Frightened) image = EnemyImages[3][frame];
  if (e.Stunned) image = EnemyImages[4][frame];
  DrawSprite(image, e.X + TheMap.OffsetX, e.Y - TheMap.ScrollY - 10, 28, 28, false, kWhite, 255);
}

}  // namespace frostmite
