#include "render.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "canvas.h"
#include "language.h"
#include "map.h"
#include "screens.h"
#include "text.h"
#include "window.h"
#include "world.h"

namespace frostmite {

uint32_t TextFont = 0;
std::array<int, 256> TextAdvances{};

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

float TextWidth(const std::string& text) {
  int width = 0;
  for (char ch : text) width += TextAdvances[static_cast<uint8_t>(ch)];
  return static_cast<float>(width);
}

uint32_t CreateBitmapFont(platform::Handle, const std::string& face, int width, int height) {
  const GLuint base = glGenLists(256);
  if (base == 0) return 0;
  platform::UseFontBitmaps(face, width, height, 0, 256, base, TextAdvances.data());
  return base;
}

void DeleteBitmapFont(uint32_t& base) {
  if (base != 0) glDeleteLists(base, 256);
  base = 0;
}

void DrawGameScreen() {
  // The menu's picture is a whole window of pixels (8 MB full screen) that play never shows; the
  // menu draws it again, the same, when it next comes up.
  MenuBackdrop.Release();
  DrawMap();
  const uint32_t results[4] = {0, LoseLifeImage, LoseGameImage, WinImage};
  if (RoundResult >= 1 && RoundResult <= 3)
    DrawSprite(results[RoundResult], HalfWidth - 256, HalfHeight - 256, 512, 512, false, kWhite,
               255);
  if (Paused) {
    PrintText(TextFont, platform::Utf8ToCp1251(desktop::Tr("Пауза")), 100, ScreenHeight - 15,
              kOrange, 255);
  }
}

namespace {

// What one cell of the ground layer shows: its tile and what lies on it.
struct GroundLook {
  uint32_t atlas = 0;
  uint8_t col = 0, row = 0, object = kObjEmpty;
  uint32_t objectImage = 0;
  bool operator==(const GroundLook&) const = default;
};

GroundLook LookOf(const TOGameMap& map, int32_t x, int32_t y) {
  const TMapCell& c = map.Cells[x][y];
  GroundLook look;
  look.atlas = c.TexSlot <= kTexSlots ? map.Tex[c.TexSlot] : 0;
  look.col = c.TileCol;
  look.row = c.TileRow;
  look.object = ObjectAt(map, x, y);
  switch (look.object) {
    case kObjPoint: look.objectImage = map.Tex[48]; break;
    case kObjSuperPoint: look.objectImage = map.Tex[49]; break;
    case kObjBonus: look.objectImage = BonusImages[BonusType % 5]; break;
    default: look.object = kObjEmpty; break;
  }
  return look;
}

// Items stick out of their cell: up to 2 pixels left, 4 up, 4 right and 4 down.
constexpr int32_t kItemMargin = 4;

void DrawItem(const GroundLook& look, float x, float y) {
  if (look.object == kObjPoint)
    DrawSprite(look.objectImage, x, y, 32, 32, false, kWhite, 255);
  else if (look.object != kObjEmpty)
    DrawSprite(look.objectImage, x - 2, y - 4, 32, 32, false, kWhite, 255);
}

void DrawGround(const GroundLook& look, float x, float y) {
  DrawTile(look.atlas, x, y, 28, 28, look.col, look.row, kWhite, 255);
  DrawItem(look, x, y);
}

// The snowy ground the maze stands on, beyond its edges: the level's plain ground tile repeated
// on the maze's grid, so that a window larger than the maze shows a snowfield round it rather
// than bare white. The tile is drawn once into a small repeating canvas and copied from there.
class Snowfield {
 public:
  // Draws the tile of this map's ground, when it has changed; not while drawing into a canvas.
  void Prepare(const TOGameMap& map);
  // Covers (x, y, width, height) of what is being drawn into, with the maze's cell (0, 0) at
  // (originX, originY). Nothing when there is no ground to show (or no canvas to keep it).
  void Fill(int32_t originX, int32_t originY, int32_t x, int32_t y, int32_t width,
            int32_t height) const {
    if (tile_.Ready()) tile_.Show(x - originX, y - originY, width, height, x, y);
  }
  void Release() {
    tile_.Release();
    atlas_ = 0;
  }

 private:
  Canvas tile_;
  uint32_t atlas_ = 0;
};

Snowfield Snow;

// The plain ground: first tile of the ground row.
constexpr int kPlainGroundCol = 0, kPlainGroundRow = 4;

void Snowfield::Prepare(const TOGameMap& map) {
  const uint8_t slot = map.Cells.empty() || map.Cells[0].empty() ? 0 : map.Cells[0][0].TexSlot;
  const uint32_t atlas = slot >= 1 && slot <= kTexSlots ? map.Tex[slot] : 0;
  if (atlas == atlas_ && (tile_.Ready() || atlas == 0)) return;
  atlas_ = atlas;
  if (atlas == 0 || !tile_.Resize(TileSize, TileSize, true)) {
    tile_.Release();
    return;
  }
  tile_.Begin();
  glClear(GL_COLOR_BUFFER_BIT);
  DrawTile(atlas, 0, 0, TileSize, TileSize, kPlainGroundCol, kPlainGroundRow, kWhite, 255);
  tile_.End();
}

// The ground layer of the whole maze, drawn once into a canvas and mended cell by cell when an
// item is taken or placed; each frame shows the visible rows of it with one quad. The canvas
// holds exactly the pixels the cell-by-cell drawing leaves, because every tile and item is drawn
// at the same whole-pixel position relative to the others, in the same order, over the same
// clear colour.
class GroundCache {
 public:
  // Shows rows firstRow..lastRow as the cell-by-cell drawing would; false when it cannot (no
  // framebuffer objects, or a window scaled so that a texel would not be a pixel).
  bool Draw(const TOGameMap& map, int32_t firstRow, int32_t lastRow);
  void Release() {
    canvas_.Release();
    looks_.clear();
  }

 private:
  // Map pixels to canvas pixels.
  static int32_t At(int32_t cell) { return cell * TileSize + kItemMargin; }
  void Redraw(const TOGameMap& map);
  void Mend(int32_t x, int32_t y);
  void DrawRowStrip(const TOGameMap& map, int32_t row, int32_t y0, int32_t y1) const;
  GroundLook& Look(int32_t x, int32_t y) { return looks_[static_cast<size_t>(x) * rows_ + y]; }

  Canvas canvas_;
  int32_t columns_ = 0, rows_ = 0;
  std::vector<GroundLook> looks_;  // as drawn into the canvas, [x * rows_ + y]
  std::vector<bool> present_;      // whether the cell exists (columns may be short)
  float clear_[4] = {};
};

GroundCache Ground;

// A canvas can stand in for drawing only where a texel is a window pixel.
bool CanCopyToScreen() {
  if (!UseDrawingCaches) return false;
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  return viewport[0] == 0 && viewport[1] == 0 && viewport[2] == ScreenWidth &&
         viewport[3] == ScreenHeight;
}

void GroundCache::Redraw(const TOGameMap& map) {
  canvas_.Begin();
  glClear(GL_COLOR_BUFFER_BIT);
  Snow.Fill(kItemMargin, kItemMargin, 0, 0, canvas_.Width(), canvas_.Height());
  for (int32_t x = 0; x < columns_; ++x) {
    for (int32_t y = 0; y < rows_; ++y)
      if (present_[static_cast<size_t>(x) * rows_ + y]) {
        Look(x, y) = LookOf(map, x, y);
        DrawGround(Look(x, y), static_cast<float>(At(x)), static_cast<float>(At(y)));
      }
    // A software GL keeps every queued quad with a copy of its texture state until the drawing
    // is done: the whole maze at once queued some 40 MB. Done column by column, one column's worth
    // is held at a time. (glFlush would not do: each flush while the last is still drawing starts
    // another queue, and the GL keeps those for good.)
    glFinish();
  }
  canvas_.End();
}

// Draws again everything that reaches into the area cell (x, y) and its item cover, in the
// usual order, clipped to that area.
void GroundCache::Mend(int32_t x, int32_t y) {
  canvas_.Begin();
  glEnable(GL_SCISSOR_TEST);
  const int32_t left = At(x) - 2, top = At(y) - 4, width = TileSize + 6, height = TileSize + 8;
  glScissor(left, canvas_.Height() - (top + height), width, height);
  glClear(GL_COLOR_BUFFER_BIT);
  Snow.Fill(kItemMargin, kItemMargin, left, top, width, height);
  for (int32_t cx = std::max(x - 1, 0); cx <= std::min(x + 1, columns_ - 1); ++cx)
    for (int32_t cy = std::max(y - 1, 0); cy <= std::min(y + 1, rows_ - 1); ++cy)
      if (present_[static_cast<size_t>(cx) * rows_ + cy])
        DrawGround(Look(cx, cy), static_cast<float>(At(cx)), static_cast<float>(At(cy)));
  glDisable(GL_SCISSOR_TEST);
  canvas_.End();
}

// Draws row `row` as cell by cell, clipped to the screen rows y0..y1 (not included), over the
// snowfield.
void GroundCache::DrawRowStrip(const TOGameMap& map, int32_t row, int32_t y0, int32_t y1) const {
  y0 = std::max(y0, 0);
  y1 = std::min(y1, ScreenHeight);
  if (y0 >= y1 || row < 0 || row >= rows_) return;
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, ScreenHeight - y1, ScreenWidth, y1 - y0);
  glClear(GL_COLOR_BUFFER_BIT);
  Snow.Fill(map.OffsetX, -map.ScrollY, 0, y0, ScreenWidth, y1 - y0);
  for (int32_t x = 0; x < columns_; ++x)
    if (present_[static_cast<size_t>(x) * rows_ + row])
      DrawGround(LookOf(map, x, row), static_cast<float>(x * TileSize + map.OffsetX),
                 static_cast<float>(row * TileSize - map.ScrollY));
  glDisable(GL_SCISSOR_TEST);
}

bool GroundCache::Draw(const TOGameMap& map, int32_t firstRow, int32_t lastRow) {
  if (!CanCopyToScreen() || map.ScrollY < 0) return false;

  const int32_t columns = std::min<int32_t>(map.MaxX + 1, static_cast<int32_t>(map.Cells.size()));
  int32_t rows = 0;
  for (int32_t x = 0; x < columns; ++x)
    rows = std::max<int32_t>(rows, static_cast<int32_t>(map.Cells[x].size()));
  rows = std::min<int32_t>(rows, map.MaxY + 1);
  if (columns <= 0 || rows <= 0) return false;
  float clear[4];
  glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
  const bool fresh = !canvas_.Ready() || columns != columns_ || rows != rows_ ||
                     std::memcmp(clear, clear_, sizeof clear) != 0;
  if (!canvas_.Resize(columns * TileSize + 2 * kItemMargin, rows * TileSize + 2 * kItemMargin))
    return false;

  if (fresh) {
    columns_ = columns;
    rows_ = rows;
    std::memcpy(clear_, clear, sizeof clear);
    looks_.assign(static_cast<size_t>(columns) * rows, GroundLook{});
    present_.assign(looks_.size(), false);
    for (int32_t x = 0; x < columns; ++x)
      for (int32_t y = 0; y < rows; ++y)
        present_[static_cast<size_t>(x) * rows + y] = y < static_cast<int32_t>(map.Cells[x].size());
    Redraw(map);
  } else {
    // A new level or new textures redraw everything; a taken or placed item only its corner.
    std::vector<std::pair<int32_t, int32_t>> changed;
    bool tilesChanged = false;
    for (int32_t x = 0; x < columns_ && !tilesChanged; ++x)
      for (int32_t y = 0; y < rows_; ++y) {
        if (!present_[static_cast<size_t>(x) * rows_ + y]) continue;
        const GroundLook now = LookOf(map, x, y);
        GroundLook& was = Look(x, y);
        if (now == was) continue;
        if (now.atlas != was.atlas || now.col != was.col || now.row != was.row) {
          tilesChanged = true;
          break;
        }
        was = now;
        changed.emplace_back(x, y);
      }
    // A new game puts back every item the last one took: hundreds of corners. Each mend draws
    // into the canvas apart, and a software GL starts a new queue for each one while the last is
    // still drawing, and keeps every queue it ever started: 19 MB for good, measured. More than a
    // few corners are drawn afresh with the rest, column by column.
    constexpr size_t kMostMends = 8;
    if (tilesChanged || changed.size() > kMostMends) {
      Redraw(map);
    } else {
      for (const auto& [x, y] : changed) Mend(x, y);
    }
  }

  // Row y lies at y * TileSize - ScrollY on the screen. The canvas also holds the rows above
  // firstRow and below lastRow, which are not drawn: their items reach 4 pixels into the first
  // and the last row. Those strips are drawn from the visible row alone, as cell by cell.
  if (lastRow < firstRow) return true;
  const int32_t left = map.OffsetX - kItemMargin;
  const int32_t top = firstRow * TileSize - map.ScrollY;
  const int32_t bottom = (lastRow + 1) * TileSize - map.ScrollY;
  const int32_t x0 = std::max(left, 0), x1 = std::min(left + canvas_.Width(), ScreenWidth);
  const int32_t y0 = std::max(top + kItemMargin, 0);
  const int32_t y1 = std::min(bottom - kItemMargin, ScreenHeight);
  canvas_.Show(x0 - left, y0 + map.ScrollY + kItemMargin, x1 - x0, y1 - y0, x0, y0);
  // Round the copied part: the snowfield, left, right and below.
  const int32_t originX = map.OffsetX, originY = -map.ScrollY;
  Snow.Fill(originX, originY, 0, 0, x0, ScreenHeight);
  Snow.Fill(originX, originY, x1, 0, ScreenWidth - x1, ScreenHeight);
  Snow.Fill(originX, originY, x0, y1, x1 - x0, ScreenHeight - y1);
  DrawRowStrip(map, firstRow, top, top + kItemMargin);
  DrawRowStrip(map, lastRow, bottom - kItemMargin, bottom + kItemMargin);
  return true;
}

}  // namespace

bool UseDrawingCaches = true;
ScreenCache MenuBackdrop;

bool ScreenCache::Show(std::vector<uint32_t> key, const std::function<void()>& draw) {
  if (!CanCopyToScreen()) return false;
  float clear[4];
  glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
  key.push_back(static_cast<uint32_t>(ScreenWidth));
  key.push_back(static_cast<uint32_t>(ScreenHeight));
  for (float c : clear) key.push_back(static_cast<uint32_t>(c * 255.0f + 0.5f));
  if (!canvas_.Ready() || key != key_) {
    if (!canvas_.Resize(ScreenWidth, ScreenHeight)) return false;
    key_ = std::move(key);
    canvas_.Begin();
    glClear(GL_COLOR_BUFFER_BIT);
    draw();
    canvas_.End();
  }
  canvas_.Show(0, 0, ScreenWidth, ScreenHeight, 0, 0);
  return true;
}

void ScreenCache::Release() {
  canvas_.Release();
  key_.clear();
}

void ReleaseDrawingCaches() {
  Ground.Release();
  Snow.Release();
  MenuBackdrop.Release();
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

  Snow.Prepare(map);
  if (!Ground.Draw(map, firstRow, lastRow)) {
    Snow.Fill(map.OffsetX, -map.ScrollY, 0, 0, ScreenWidth, ScreenHeight);
    for (int32_t x = 0; x <= map.MaxX && x < columns; ++x)
      for (int32_t y = firstRow; y <= lastRow && y < static_cast<int32_t>(map.Cells[x].size()); ++y)
        DrawGround(LookOf(map, x, y), sx(x), sy(y));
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
        DrawSprite(map.Tex[kTreeSlot], sx(x) + kTreeSprite.dx, sy(y) + kTreeSprite.dy,
                   kTreeSprite.width, kTreeSprite.height, false, kWhite, 255);
    }

  DrawRect(0, ScreenHeight - 38, ScreenWidth, ScreenHeight, true, kWhite, 255);
  PrintText(TextFont, std::to_string(map.PointsLeft), 10, ScreenHeight - 15, kRed, 255);
  PrintText(TextFont, std::to_string(Score), HalfWidth, ScreenHeight - 15, kRed, 255);
  for (int32_t i = 0; i <= Lives; ++i)
    DrawSprite(LifeImage, ScreenWidth - (i + 1) * 32, ScreenHeight - 32, 32, 32, false, kWhite,
               255);
}

void DrawPlayer() {
  DrawSprite(TheMap.Tex[14], Player.X + TheMap.OffsetX + kPlayerSprite.dx,
             Player.Y - TheMap.ScrollY + kPlayerSprite.dy, kPlayerSprite.width,
             kPlayerSprite.height, false, kWhite, 255);
}

void DrawEnemy(const TEnemy& e) {
  const int frame = e.Frame % 3;
  uint32_t image = EnemyImages[e.Kind % 3][frame];
  if (e.Frightened) image = EnemyImages[3][frame];
  if (e.Stunned) image = EnemyImages[4][frame];
  DrawSprite(image, e.X + TheMap.OffsetX + kEnemySprite.dx, e.Y - TheMap.ScrollY + kEnemySprite.dy,
             kEnemySprite.width, kEnemySprite.height, false, kWhite, 255);
}

}  // namespace frostmite
