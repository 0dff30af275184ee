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

// Division and remainder rounding down, for map pixels above the maze.
int32_t FloorDiv(int32_t a, int32_t b) {
  return a / b - (a % b != 0 && (a < 0) != (b < 0) ? 1 : 0);
}
int32_t FloorMod(int32_t a, int32_t b) {
  return a - FloorDiv(a, b) * b;
}

// The cells, out of `count`, whose tile or item reaches into map pixels [p0, p1) along one axis.
struct CellSpan {
  int32_t first, last;
};
CellSpan CellsReaching(int32_t p0, int32_t p1, int32_t count) {
  return {std::max(FloorDiv(p0 - TileSize - kItemMargin, TileSize) + 1, 0),
          std::min(FloorDiv(p1 + kItemMargin - 1, TileSize), count - 1)};
}

// The ground layer round the view, drawn into a canvas and kept there while the view scrolls: the
// columns the window shows (play never scrolls sideways) and the rows on the screen with a band
// above and below. Rows coming into the band are drawn in a strip over the rows that left it
// (map pixel row y lies in canvas row y mod its height, so nothing already drawn moves); a taken
// or placed item mends its corner. Each frame shows the visible rows of it with one quad, so a
// frame costs what the window shows, whatever the size of the maze. The canvas holds exactly the
// pixels the cell-by-cell drawing leaves, because every tile and item is drawn at the same
// whole-pixel position relative to the others, in the same order, over the same clear colour,
// and an area is always drawn again with every cell that reaches into it.
class GroundCache {
 public:
  // Shows rows firstRow..lastRow as the cell-by-cell drawing would; false when it cannot (no
  // framebuffer objects, or a window scaled so that a texel would not be a pixel).
  bool Draw(const TOGameMap& map, int32_t firstRow, int32_t lastRow);
  void Release() {
    canvas_.Release();
    looks_.clear();
    present_.clear();
    top_ = bottom_ = 0;
  }

 private:
  // Rows drawn ahead of the view, above and below it.
  static constexpr int32_t kBand = 6 * TileSize;
  // Checks the cells reaching into the canvas against what they show now: an item taken or
  // placed mends its corner; other tiles (a new level, new textures) draw everything again.
  void Update(const TOGameMap& map);
  // Makes the canvas hold map pixel rows [y0, y1), drawing the rows it lacks.
  void Cover(const TOGameMap& map, int32_t y0, int32_t y1);
  // Draws map pixels [x0, x1) x [y0, y1) into the canvas again; a `large` area is drawn
  // column by column.
  void DrawArea(const TOGameMap& map, int32_t x0, int32_t y0, int32_t x1, int32_t y1, bool large);
  bool Present(int32_t x, int32_t y) const { return present_[static_cast<size_t>(x) * rows_ + y]; }
  GroundLook& Look(int32_t x, int32_t y) { return looks_[static_cast<size_t>(x) * rows_ + y]; }

  Canvas canvas_;
  int32_t columns_ = 0, rows_ = 0;
  int32_t left_ = 0;               // the map pixel column of the canvas's first column
  int32_t top_ = 0, bottom_ = 0;   // the map pixel rows it holds, [top_, bottom_)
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

void GroundCache::DrawArea(const TOGameMap& map, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                           bool large) {
  const int32_t height = canvas_.Height();
  const CellSpan columns = CellsReaching(x0, x1, columns_);
  glEnable(GL_SCISSOR_TEST);
  // At most two pieces: the area's rows may run past the canvas's last row into its first.
  for (int32_t y = y0; y < y1;) {
    const int32_t wrap = FloorDiv(y, height) * height, end = std::min(y1, wrap + height);
    // Map pixel (px, py) lies at canvas pixel (px + dx, py + dy) in this piece.
    const int32_t dx = -left_, dy = -wrap;
    glScissor(x0 + dx, height - (end + dy), x1 - x0, end - y);
    glClear(GL_COLOR_BUFFER_BIT);
    Snow.Fill(dx, dy, x0 + dx, y + dy, x1 - x0, end - y);
    const CellSpan rows = CellsReaching(y, end, rows_);
    for (int32_t cx = columns.first; cx <= columns.last; ++cx) {
      for (int32_t cy = rows.first; cy <= rows.last; ++cy)
        if (Present(cx, cy)) {
          Look(cx, cy) = LookOf(map, cx, cy);
          DrawGround(Look(cx, cy), static_cast<float>(cx * TileSize + dx),
                     static_cast<float>(cy * TileSize + dy));
        }
      // A software GL keeps every queued quad with a copy of its texture state until the
      // drawing is done: a whole maze at once queued some 40 MB. Done column by column, one
      // column's worth is held at a time. (glFlush would not do: each flush while the last is
      // still drawing starts another queue, and the GL keeps those for good.)
      if (large) glFinish();
    }
    y = end;
  }
  glDisable(GL_SCISSOR_TEST);
}

void GroundCache::Update(const TOGameMap& map) {
  if (top_ >= bottom_) return;
  const CellSpan columns = CellsReaching(left_, left_ + canvas_.Width(), columns_);
  const CellSpan rows = CellsReaching(top_, bottom_, rows_);
  std::vector<std::pair<int32_t, int32_t>> changed;
  for (int32_t x = columns.first; x <= columns.last; ++x)
    for (int32_t y = rows.first; y <= rows.last; ++y) {
      if (!Present(x, y)) continue;
      const GroundLook now = LookOf(map, x, y);
      GroundLook& was = Look(x, y);
      if (now == was) continue;
      if (now.atlas != was.atlas || now.col != was.col || now.row != was.row) {
        top_ = bottom_ = 0;  // all of it again, drawn by Cover
        return;
      }
      was = now;
      changed.emplace_back(x, y);
    }
  // A new game puts back every item the last one took: hundreds of corners. Each mend draws
  // into the canvas apart, and a software GL starts a new queue for each one while the last is
  // still drawing, and keeps every queue it ever started: 19 MB for good, measured. More than a
  // few corners are drawn afresh with the rest, column by column.
  constexpr size_t kMostMends = 8;
  if (changed.empty()) return;
  canvas_.Begin();
  if (changed.size() > kMostMends) {
    DrawArea(map, left_, top_, left_ + canvas_.Width(), bottom_, true);
  } else {
    // Everything that reaches into the cell and its item's cover, in the usual order.
    for (const auto& [x, y] : changed)
      DrawArea(map, x * TileSize - 2, std::max(y * TileSize - 4, top_), x * TileSize + TileSize + 4,
               std::min(y * TileSize + TileSize + 4, bottom_), false);
  }
  canvas_.End();
}

void GroundCache::Cover(const TOGameMap& map, int32_t y0, int32_t y1) {
  if (y0 >= top_ && y1 <= bottom_) return;
  // The rows that matter: the maze's and its items' margins above and below it.
  const int32_t first = -kItemMargin, last = rows_ * TileSize + kItemMargin;
  const int32_t height = canvas_.Height(), right = left_ + canvas_.Width();
  canvas_.Begin();
  if (top_ >= bottom_ || y1 <= top_ || y0 >= bottom_) {
    // Nothing of it held: all of it round the view.
    top_ = std::max(first, std::min(y0 - kBand, last - height));
    bottom_ = top_ + height;
    DrawArea(map, left_, top_, right, bottom_, true);
  } else if (y0 < top_) {
    const int32_t top = std::max(first, y0 - kBand);
    DrawArea(map, left_, top, right, top_, true);
    top_ = top;
    bottom_ = std::min(bottom_, top_ + height);
  } else {
    const int32_t bottom = std::min(last, y1 + kBand);
    DrawArea(map, left_, bottom_, right, bottom, true);
    bottom_ = bottom;
    top_ = std::max(top_, bottom_ - height);
  }
  canvas_.End();
}

// Draws row `row` as cell by cell, clipped to the screen rows y0..y1 (not included), over the
// snowfield.
void DrawRowStrip(const TOGameMap& map, int32_t columns, int32_t row, int32_t y0, int32_t y1) {
  y0 = std::max(y0, 0);
  y1 = std::min(y1, ScreenHeight);
  if (y0 >= y1 || row < 0) return;
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, ScreenHeight - y1, ScreenWidth, y1 - y0);
  glClear(GL_COLOR_BUFFER_BIT);
  Snow.Fill(map.OffsetX, -map.ScrollY, 0, y0, ScreenWidth, y1 - y0);
  const CellSpan shown = CellsReaching(-map.OffsetX, ScreenWidth - map.OffsetX, columns);
  for (int32_t x = shown.first; x <= shown.last; ++x)
    if (row < static_cast<int32_t>(map.Cells[x].size()))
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

  // The part of the window the canvas stands in for: the maze and its items' margins, across.
  const int32_t left = map.OffsetX - kItemMargin;
  const int32_t x0 = std::max(left, 0);
  const int32_t x1 = std::min(left + columns * TileSize + 2 * kItemMargin, ScreenWidth);
  if (x1 <= x0) return false;
  const int32_t height = std::min(ScreenHeight + 2 * kBand, rows * TileSize + 2 * kItemMargin);
  float clear[4];
  glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
  const bool fresh = !canvas_.Ready() || columns != columns_ || rows != rows_ ||
                     x0 - map.OffsetX != left_ || x1 - x0 != canvas_.Width() ||
                     height != canvas_.Height() || std::memcmp(clear, clear_, sizeof clear) != 0;
  if (!canvas_.Resize(x1 - x0, height, true)) return false;
  if (fresh) {
    columns_ = columns;
    rows_ = rows;
    left_ = x0 - map.OffsetX;
    top_ = bottom_ = 0;
    std::memcpy(clear_, clear, sizeof clear);
    looks_.assign(static_cast<size_t>(columns) * rows, GroundLook{});
    present_.assign(looks_.size(), false);
    for (int32_t x = 0; x < columns; ++x)
      for (int32_t y = 0; y < rows; ++y)
        present_[static_cast<size_t>(x) * rows + y] = y < static_cast<int32_t>(map.Cells[x].size());
  } else {
    Update(map);
  }

  // Row y lies at y * TileSize - ScrollY on the screen. The rows above firstRow and below lastRow
  // are not drawn: their items reach 4 pixels into the first and the last row. Those strips are
  // drawn from the visible row alone, as cell by cell.
  if (lastRow < firstRow) return true;
  const int32_t top = firstRow * TileSize - map.ScrollY;
  const int32_t bottom = (lastRow + 1) * TileSize - map.ScrollY;
  const int32_t y0 = std::max(top + kItemMargin, 0);
  const int32_t y1 = std::min(bottom - kItemMargin, ScreenHeight);
  if (y1 > y0) {
    Cover(map, y0 + map.ScrollY, y1 + map.ScrollY);
    canvas_.Show(0, FloorMod(y0 + map.ScrollY, height), x1 - x0, y1 - y0, x0, y0);
  }
  // Round the copied part: the snowfield, left, right and below.
  const int32_t originX = map.OffsetX, originY = -map.ScrollY;
  Snow.Fill(originX, originY, 0, 0, x0, ScreenHeight);
  Snow.Fill(originX, originY, x1, 0, ScreenWidth - x1, ScreenHeight);
  Snow.Fill(originX, originY, x0, y1, x1 - x0, ScreenHeight - y1);
  DrawRowStrip(map, columns, firstRow, top, top + kItemMargin);
  DrawRowStrip(map, columns, lastRow, bottom - kItemMargin, bottom + kItemMargin);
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

  // Only the columns the window shows are drawn: a wide maze is mostly beside it.
  const int32_t left = -map.OffsetX, right = ScreenWidth - map.OffsetX;
  Snow.Prepare(map);
  if (!Ground.Draw(map, firstRow, lastRow)) {
    Snow.Fill(map.OffsetX, -map.ScrollY, 0, 0, ScreenWidth, ScreenHeight);
    const CellSpan shown = CellsReaching(left, right, std::min(map.MaxX + 1, columns));
    for (int32_t x = shown.first; x <= shown.last; ++x)
      for (int32_t y = firstRow; y <= lastRow && y < static_cast<int32_t>(map.Cells[x].size()); ++y)
        DrawGround(LookOf(map, x, y), sx(x), sy(y));
  }

  // Back to front: rows further down cover the rows above, so tall trees hide what stands
  // behind them. An actor's or a tree's picture stays within three cells of its own cell.
  const int32_t px = CellOf(Player.X), py = CellOf(Player.Y);
  constexpr int32_t kSpriteReach = 3 * TileSize;
  const int32_t firstX = std::max(FloorDiv(left - kSpriteReach, TileSize), 0);
  const int32_t lastX = std::min(FloorDiv(right + kSpriteReach, TileSize), int32_t{map.MaxX});
  for (int32_t y = firstRow; y <= lastRow; ++y)
    for (int32_t x = lastX; x >= firstX; --x) {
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
