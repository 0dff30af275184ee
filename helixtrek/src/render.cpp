#include "render.h"

#include "picture.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "enemies.h"
#include "game.h"
#include "level.h"
#include "player.h"
#include "resources.h"

namespace helixtrek {

THudAnchors HudAnchors;

namespace {

// The flicker of the replicator's flash has its own generator: drawing must not take numbers
// from the rules' source, or the play would depend on the frame rate.
std::minstd_rand FlickerSource(12345);

uint8_t FlickerByte() {
  return static_cast<uint8_t>(FlickerSource() & 0xFF);
}

void Colour(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
  glColor4ub(r, g, b, a);
}

void White() {
  Colour(255, 255, 255);
}

void Tint() {
  Colour(LevelData.tintRed, LevelData.tintGreen, LevelData.tintBlue);
}

void Blend(int mode) {
  Engine.render->SetBlendMode(mode);
}

uint32_t Tex(int slot) {
  return Textures[slot];
}

// Level pixels to screen pixels.
float ScreenX(float x) {
  return x - static_cast<float>(ViewWindow.left);
}
float ScreenY(float y) {
  return y - static_cast<float>(ViewWindow.top);
}

// White texels, filtered and clamped like every sprite's texture. A flat fill drawn through them
// comes out exactly as an untextured one (its colour times one), but a software renderer then
// runs the sprites' shaders for it instead of building a set of its own on the first frame.
uint32_t WhiteTexture() {
  static GLuint texture = 0;
  if (texture) return texture;
  const uint8_t white[2 * 2 * 4] = {255, 255, 255, 255, 255, 255, 255, 255,
                                    255, 255, 255, 255, 255, 255, 255, 255};
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexImage2D(GL_TEXTURE_2D, 1, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glBindTexture(GL_TEXTURE_2D, 0);
  return texture;
}

// Between glBegin(GL_POINTS) and glEnd: one dot of the cell whose corner is at (cornerX, cornerY).
void DotPoint(const Dot& dot, float cornerX, float cornerY) {
  Colour(dot.red, dot.green, dot.blue, 200);
  glVertex2f(cornerX + dot.shownX, cornerY + dot.shownY);
}

void DrawDots(const Cell& cell, float cornerX, float cornerY) {
  glBegin(GL_POINTS);
  for (const Dot& dot : cell.dots)
    if (dot.active) DotPoint(dot, cornerX, cornerY);
  glEnd();
}

// Tube pieces, walls and pass arrows are drawn at exactly their own size, so they are never
// shrunk and their mipmaps are never sampled; but a software renderer still pays for mipmap
// filtering on every pixel of the screen they cover, and builds a shader of its own for it.
// Plain linear filtering gives the same pixels at far less cost. Done once for each set of
// texture ids (a new window loads new ones).
void UseOneToOneFilterForMapPieces() {
  static uint32_t prepared[kTextureSlots] = {};
  auto prepare = [](int slot) {
    if (prepared[slot] == Tex(slot)) return;
    prepared[slot] = Tex(slot);
    glBindTexture(GL_TEXTURE_2D, Tex(slot));
    GLint width = 0, height = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    if (width == kCellSize && height == kCellSize)
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  };
  for (int slot = txTube; slot <= txWall; ++slot) prepare(slot);
  prepare(txPass);
  glBindTexture(GL_TEXTURE_2D, 0);
}

// What a cell of the tube network shows under its dots: the tube piece, and the pass arrow or
// the wall over it, in the level's tint.
struct CellLook {
  bool inside = false;
  uint8_t cls = clWall, variant = 0, mask = 0;
  uint8_t tint[3] = {};
  uint32_t textures[3] = {};  // tube, pass, wall
  bool operator==(const CellLook&) const = default;
};

CellLook LookOf(int32_t c, int32_t r) {
  CellLook look;
  if (!Grid.Inside(c, r)) return look;
  const Cell& cell = Grid.At(c, r);
  look.inside = true;
  look.cls = cell.cls;
  look.variant = cell.variant;
  look.mask = cell.mask;
  look.tint[0] = LevelData.tintRed;
  look.tint[1] = LevelData.tintGreen;
  look.tint[2] = LevelData.tintBlue;
  look.textures[0] = Tex(txTube + (cell.mask & 15));
  look.textures[1] = Tex(txPass);
  look.textures[2] = Tex(txWall);
  return look;
}

// Each piece covers exactly its own 64 x 64 cell, so a cell looks the same wherever it is drawn.
void DrawCellPieces(const CellLook& look, float x, float y) {
  if (!look.inside) return;
  Tint();
  if (look.cls != clWall) DrawSprite(look.textures[0], 7, x, y, 64, 64, 0);
  switch (look.cls) {
    case 2: DrawSprite(look.textures[1], 7, x, y, 64, 64, 180); break;
    case 4: DrawSprite(look.textures[1], 7, x, y, 64, 64, -90); break;
    case 6: DrawSprite(look.textures[1], 7, x, y, 64, 64, 90); break;
    case 8: DrawSprite(look.textures[1], 7, x, y, 64, 64, 0); break;
    case clWall: DrawSprite(look.textures[2], 7, x, y, 64, 64, look.variant * 90.0f); break;
    default: break;
  }
}

// What a dot shows in the screen's texture: nothing once eaten, or in a cell that shows no dots.
struct DotLook {
  bool shown = false;
  float x = 0, y = 0;
  uint8_t red = 0, green = 0, blue = 0;
  bool operator==(const DotLook&) const = default;
};

bool ShowsDots(const Cell& cell) {
  return cell.kind == kdDots || cell.kind == kdCapsule;
}

DotLook LookOf(const Cell& cell, const Dot& dot) {
  if (!ShowsDots(cell) || !dot.active) return {};
  return {true, dot.shownX, dot.shownY, dot.red, dot.green, dot.blue};
}

// Dots are drawn as round points a little larger than one pixel, so they read as beads.
void BeginDots() {
  glPointSize(3.0f);
  glEnable(GL_POINT_SMOOTH);
}

void EndDots() {
  glDisable(GL_POINT_SMOOTH);
  glPointSize(1.0f);
}

// Texels drawn as they are, one to a pixel: not blended, not coloured.
void BeginCopy(uint32_t texture) {
  glDisable(GL_BLEND);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  glBegin(GL_QUADS);
}

void EndCopy() {
  glEnd();
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  Engine.texture->UnbindTexture(0);
  Blend(1);
}

// A rectangle of screen pixels; its right column and bottom row are the first ones outside.
struct Area {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  bool Empty() const { return left >= right || top >= bottom; }
  // The part of it on the 1024 x 768 screen.
  Area OnScreen() const {
    return {std::max(left, 0), std::max(top, 0), std::min(right, 1024), std::min(bottom, 768)};
  }
  bool Meets(const Area& o) const {
    return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
  }
};

// A dot changes no pixel farther than this from its centre: it is three pixels across, and its
// smoothed rim fades out within the next one.
constexpr int32_t kDotReach = 3;

// The screen pixels a dot drawn at (x, y) can change.
Area AreaOf(float x, float y) {
  const int32_t cx = static_cast<int32_t>(std::floor(x)), cy = static_cast<int32_t>(std::floor(y));
  return {cx - kDotReach, cy - kDotReach, cx + kDotReach + 1, cy + kDotReach + 1};
}

// Where the view's cell (c, r) begins on the screen.
float CellX(const TViewWindow& v, int32_t c) {
  return static_cast<float>(kCellSize * (c - v.firstColumn) - v.offsetX);
}
float CellY(const TViewWindow& v, int32_t r) {
  return static_cast<float>(kCellSize * (r - v.firstRow) - v.offsetY);
}

// Whether the clip origin can be turned to the top left (OpenGL 4.5, or its extension).
bool ClipControlSupported() {
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const auto* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  int major = 0, minor = 0;
  if (version) std::sscanf(version, "%d.%d", &major, &minor);
  return major > 4 || (major == 4 && minor >= 5) ||
         (extensions && std::strstr(extensions, "GL_ARB_clip_control") != nullptr);
}

// The tube network seen on screen (17 x 13 cells, one more each way than the screen holds, for
// the scroll) kept in a texture that wraps round both ways: a cell lives in the slot of its
// column and row modulo that size, so scrolling redraws only the cells that come into view, and
// the whole screen's network is copied with one quad. As no dot reaches into a cell drawn after
// its own, drawing all the pieces and then the dots gives the pixels of drawing cell by cell.
//
// A smoothed dot's pixels depend on where on the screen it lies, not only where in its cell: a
// dot cannot be kept with its cell. But while the view stands still (the menu, and play whenever
// the view does not scroll) a second texture keeps the screen's network with its dots, drawn just
// as the screen draws them; where a dot trembles or is eaten, only the few pixels it can reach
// are copied again from the pieces, and the dots that reach them drawn again.
class NetworkCache {
 public:
  static constexpr int kColumns = 17, kRows = 13;
  static constexpr int kWidth = kColumns * kCellSize, kHeight = kRows * kCellSize;
  // False when it cannot stand in for drawing cell by cell: no framebuffer objects, or the frame
  // is scaled into the window so that a texel would not be a pixel. Otherwise the network is on
  // the screen, and `dotsDrawn` tells whether its dots are too.
  bool Draw(const TViewWindow& v, bool& dotsDrawn);

 private:
  bool Make();
  // Brings the pieces' texture up to the view; true when any slot was drawn again.
  bool RedrawPieces(const TViewWindow& v);
  // Brings the screen's texture up to the view: all of it, or where dots changed. Each area
  // changed gets the pieces copied in again and every dot that reaches it drawn again.
  void RedrawScreen(const TViewWindow& v, bool all);
  // The quad copying an area of the screen from the pieces' texture.
  void PiecesQuad(const TViewWindow& v, const Area& area) const;
  desktop::TextureTarget pieces_, screen_;
  uint32_t stencil_ = 0;  // the screen texture's stencil
  uint8_t stamp_ = 255;   // this frame's number in the stencil
  bool failed_ = false;
  CellLook slots_[kColumns][kRows];
  float clear_[4] = {};
  // Whether a texture can be drawn the window's way up.
  bool clipControl_ = false;
  // The view of the last frame, whether it was drawn in the window (or in a texture), and
  // whether the screen's texture holds it.
  int32_t left_ = -1, top_ = -1;
  bool windowUp_ = false;
  bool screenHeld_ = false;
  // The dots the screen's texture shows, by the view's column and row.
  DotLook dots_[kColumns][kRows][kDotsPerCell];
};

NetworkCache Network;

bool NetworkCache::Make() {
  if (screen_.fbo) return true;
  if (failed_) return false;
  pieces_ = desktop::MakeTextureTarget(kWidth, kHeight, true);
  if (pieces_.fbo) screen_ = desktop::MakeTextureTarget(1024, 768, false);
  if (screen_.fbo) {
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glGenRenderbuffers(1, &stencil_);
    glBindRenderbuffer(GL_RENDERBUFFER, stencil_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, 1024, 768);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, screen_.fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, stencil_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) screen_ = {};
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  }
  failed_ = !screen_.fbo;
  if (failed_) return false;
  clipControl_ = ClipControlSupported();
  // Slots start as "never drawn": a look no cell has.
  for (auto& column : slots_)
    for (CellLook& slot : column) slot.cls = 0xFF;
  return true;
}

bool NetworkCache::RedrawPieces(const TViewWindow& v) {
  float clear[4];
  glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
  const bool newClear = std::memcmp(clear, clear_, sizeof clear) != 0;
  std::memcpy(clear_, clear, sizeof clear);
  // The view covers every slot once. When all of them change (the first frame, a new level) the
  // texture is cleared in one go: a software renderer clears a whole target without running a
  // shader, where a clear cut to a slot's rectangle is drawn, with a shader of its own to build.
  CellLook looks[kColumns][kRows];
  int changed = 0;
  for (int32_t c = v.firstColumn; c <= v.firstColumn + 16; ++c)
    for (int32_t r = v.firstRow; r <= v.firstRow + 12; ++r) {
      const int sc = (c % kColumns + kColumns) % kColumns, sr = (r % kRows + kRows) % kRows;
      looks[sc][sr] = LookOf(c, r);
      changed += newClear || !(looks[sc][sr] == slots_[sc][sr]);
    }
  const bool whole = changed == kColumns * kRows;
  bool drawing = false;
  int drawn = 0;
  constexpr int kCellsPerFinish = 16;
  desktop::DrawTarget target;
  for (int32_t c = v.firstColumn; c <= v.firstColumn + 16; ++c)
    for (int32_t r = v.firstRow; r <= v.firstRow + 12; ++r) {
      const int sc = (c % kColumns + kColumns) % kColumns, sr = (r % kRows + kRows) % kRows;
      const CellLook& look = looks[sc][sr];
      if (look == slots_[sc][sr] && !newClear) continue;
      slots_[sc][sr] = look;
      if (!drawing) {
        drawing = true;
        target.Enter(pieces_.fbo, kWidth, kHeight);
        if (whole) glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_SCISSOR_TEST);
      }
      // A software renderer queues every drawing, each with a copy of its state, until the
      // frame is done: filling the whole view at once (a new level) queued tens of megabytes.
      // Finishing the cells drawn so far every few cells holds only their share; an update of a
      // few cells (a scroll) waits for nothing. (A flush alone helps less: the renderer starts a
      // new queue beside the one still drawing.)
      if (drawn > 0 && drawn % kCellsPerFinish == 0) glFinish();
      ++drawn;
      glScissor(sc * kCellSize, kHeight - (sr + 1) * kCellSize, kCellSize, kCellSize);
      if (!whole) glClear(GL_COLOR_BUFFER_BIT);
      DrawCellPieces(look, static_cast<float>(sc * kCellSize), static_cast<float>(sr * kCellSize));
    }
  if (drawing) {
    glDisable(GL_SCISSOR_TEST);
    target.Leave();
  }
  return drawn > 0;
}

void NetworkCache::RedrawScreen(const TViewWindow& v, bool all) {
  // Areas kept apart: one that meets others takes them in.
  std::vector<Area> areas;
  auto add = [&](Area area) {
    area = area.OnScreen();
    if (area.Empty()) return;
    for (size_t i = 0; i < areas.size();) {
      if (!areas[i].Meets(area)) {
        ++i;
        continue;
      }
      area = {std::min(area.left, areas[i].left), std::min(area.top, areas[i].top),
              std::max(area.right, areas[i].right), std::max(area.bottom, areas[i].bottom)};
      areas[i] = areas.back();
      areas.pop_back();
      i = 0;
    }
    areas.push_back(area);
  };
  for (int32_t c = v.firstColumn; c <= v.firstColumn + 16; ++c)
    for (int32_t r = v.firstRow; r <= v.firstRow + 12; ++r) {
      const Cell* cell = Grid.Inside(c, r) ? &Grid.At(c, r) : nullptr;
      const float x = CellX(v, c), y = CellY(v, r);
      for (int i = 0; i < kDotsPerCell; ++i) {
        const DotLook now = cell ? LookOf(*cell, cell->dots[i]) : DotLook{};
        DotLook& held = dots_[c - v.firstColumn][r - v.firstRow][i];
        if (now == held) continue;
        if (!all && held.shown) add(AreaOf(x + held.x, y + held.y));
        if (!all && now.shown) add(AreaOf(x + now.x, y + now.y));
        held = now;
      }
    }
  if (all) areas = {{0, 0, 1024, 768}};
  if (areas.empty()) return;
  // Which 8 x 8 tiles of the screen the areas meet: a dot is drawn again if it meets one of them.
  // (One that reaches no area after all changes nothing: the stencil below keeps it out.)
  constexpr int kTile = 8;
  std::vector<uint8_t> tiles(1024 / kTile * 768 / kTile);
  for (const Area& a : areas)
    for (int32_t ty = a.top / kTile; ty <= (a.bottom - 1) / kTile; ++ty)
      for (int32_t tx = a.left / kTile; tx <= (a.right - 1) / kTile; ++tx)
        tiles[ty * (1024 / kTile) + tx] = 1;
  auto reaches = [&](Area reach) {
    reach = reach.OnScreen();
    if (reach.Empty()) return false;
    for (int32_t ty = reach.top / kTile; ty <= (reach.bottom - 1) / kTile; ++ty)
      for (int32_t tx = reach.left / kTile; tx <= (reach.right - 1) / kTile; ++tx)
        if (tiles[ty * (1024 / kTile) + tx]) return true;
    return false;
  };

  desktop::DrawTarget target;
  target.Enter(screen_.fbo, 1024, 768);
  // The window keeps its picture's first row at the top, a texture at the bottom; a smoothed
  // dot's edge pixels fall by which way up it is drawn. Standing in for the window, the texture
  // is drawn the window's way up.
  GLint depthMode = GL_NEGATIVE_ONE_TO_ONE;
  if (windowUp_) {
    glGetIntegerv(GL_CLIP_DEPTH_MODE, &depthMode);
    glClipControl(GL_UPPER_LEFT, static_cast<GLenum>(depthMode));
  }
  // The areas' pixels are marked in the stencil with a number of this frame's as the pieces are
  // copied into them, and the dots that reach them drawn over the marked pixels alone: two
  // drawings, however many areas. The stencil is cleared once in 255 frames.
  if (++stamp_ == 0) {
    stamp_ = 1;
    glClearStencil(0);
    glClear(GL_STENCIL_BUFFER_BIT);
  }
  glEnable(GL_STENCIL_TEST);
  glStencilMask(0xFF);
  glStencilFunc(GL_ALWAYS, stamp_, 0xFF);
  glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
  BeginCopy(pieces_.texture);
  for (const Area& a : areas) PiecesQuad(v, a);
  EndCopy();
  glStencilFunc(GL_EQUAL, stamp_, 0xFF);
  glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
  BeginDots();
  glBegin(GL_POINTS);
  for (int32_t c = v.firstColumn; c <= v.firstColumn + 16; ++c)
    for (int32_t r = v.firstRow; r <= v.firstRow + 12; ++r) {
      if (!Grid.Inside(c, r)) continue;
      const Cell& cell = Grid.At(c, r);
      if (!ShowsDots(cell)) continue;
      const float x = CellX(v, c), y = CellY(v, r);
      for (const Dot& dot : cell.dots)
        if (dot.active && reaches(AreaOf(x + dot.shownX, y + dot.shownY))) DotPoint(dot, x, y);
    }
  glEnd();
  EndDots();
  glDisable(GL_STENCIL_TEST);
  if (windowUp_) glClipControl(GL_LOWER_LEFT, static_cast<GLenum>(depthMode));
  target.Leave();
}

void NetworkCache::PiecesQuad(const TViewWindow& v, const Area& a) const {
  // Screen pixel (x, y) is level pixel (left + x, top + y), which lives at that place modulo the
  // pieces' texture's size; that texture's first row is the picture's bottom row.
  const float x0 = static_cast<float>(a.left), x1 = static_cast<float>(a.right);
  const float y0 = static_cast<float>(a.top), y1 = static_cast<float>(a.bottom);
  const float left = static_cast<float>(v.left), top = static_cast<float>(v.top);
  desktop::TexturedQuad(x0, y0, x1, y1, (left + x0) / kWidth, 1 - (top + y0) / kHeight,
                        (left + x1) / kWidth, 1 - (top + y1) / kHeight);
}

bool NetworkCache::Draw(const TViewWindow& v, bool& dotsDrawn) {
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  if (viewport[0] != 0 || viewport[1] != 0 || viewport[2] != 1024 || viewport[3] != 768 || !Make())
    return false;
  const bool newPieces = RedrawPieces(v);
  GLint framebuffer = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
  const bool windowUp = framebuffer == 0;
  const bool still = v.left == left_ && v.top == top_ && windowUp == windowUp_;
  left_ = v.left;
  top_ = v.top;
  windowUp_ = windowUp;
  dotsDrawn = still && (!windowUp || clipControl_);
  if (!dotsDrawn) {
    // The view moves: the screen's texture waits until it stands still.
    screenHeld_ = false;
    BeginCopy(pieces_.texture);
    PiecesQuad(v, {0, 0, 1024, 768});
    EndCopy();
    return true;
  }
  RedrawScreen(v, newPieces || !screenHeld_);
  screenHeld_ = true;
  // The screen's texture holds screen pixel (x, y) at (x, y), the window's way up or the other.
  BeginCopy(screen_.texture);
  if (windowUp_)
    desktop::TexturedQuad(0, 0, 1024, 768, 0, 0, 1, 1);
  else
    desktop::TexturedQuad(0, 0, 1024, 768, 0, 1, 1, 0);
  EndCopy();
  return true;
}

}  // namespace

bool UseNetworkCache = true;

void DrawMap() {
  const TViewWindow& v = ViewWindow;
  UseOneToOneFilterForMapPieces();
  Blend(1);
  bool dotsDrawn = false;
  const bool cached = UseNetworkCache && Network.Draw(v, dotsDrawn);
  if (dotsDrawn) return;
  BeginDots();
  for (int32_t c = v.firstColumn; c <= v.firstColumn + 16; ++c) {
    for (int32_t r = v.firstRow; r <= v.firstRow + 12; ++r) {
      if (!Grid.Inside(c, r)) continue;
      const Cell& cell = Grid.At(c, r);
      const float x = CellX(v, c), y = CellY(v, r);
      if (!cached) DrawCellPieces(LookOf(c, r), x, y);
      if (ShowsDots(cell)) DrawDots(cell, x, y);
    }
  }
  EndDots();
}

namespace {

void DrawCapsules() {
  const TViewWindow& v = ViewWindow;
  Blend(1);
  White();
  for (const Capsule& capsule : Capsules) {
    if (capsule.vy > 0) {
      DrawSprite(Tex(txCapsule), 5, static_cast<float>(capsule.x), static_cast<float>(capsule.y),
                 32, 32, capsule.angle);
    } else if (capsule.x > v.left + 8 && capsule.x < v.right - 8 && capsule.y > v.top + 8 &&
               capsule.y < v.bottom - 8) {
      DrawSprite(Tex(txCapsule), 5, ScreenX(capsule.x), ScreenY(capsule.y), 16, 16, capsule.angle);
    }
  }
}

void DrawEnemies() {
  Blend(1);
  for (const Enemy& e : Enemies) {
    const float cx = ScreenX(e.x + 32.0f), cy = ScreenY(e.y + 32.0f);
    const uint32_t frame = Tex(e.textureBase + (e.frame & 7));
    if (e.health > 0) {
      if (e.homeTimer < 32) {
        White();
        DrawSprite(frame, 5, cx, cy, 32, 32, static_cast<float>(e.angle));
      }
    } else {
      Blend(2);
      Colour(e.red, e.green, e.blue);
      DrawSprite(Tex(txCoreInv), 5, cx, cy, 20, 20, static_cast<float>(e.angle));
      White();
      Blend(1);
      DrawSprite(frame, 5, cx, cy, 16, 16, static_cast<float>(e.angle));
    }
    if (e.homeTimer >= 32 && e.homeTimer <= 70) {
      const FlashColour flash = ReplicatorFlash(e.red, e.green, e.blue, FlickerByte());
      Colour(flash.r, flash.g, flash.b);
      DrawSprite(Tex(txRepliFlash), 5, ScreenX(ReplicatorCentre.x),
                 ScreenY(ReplicatorCentre.y - 8.0f), 64, 16, 0);
    }
  }
}

void DrawSparkers() {
  // An emitter's halves stand 37 pixels either side of its middle, 32 a side, and its bolt is at
  // most 64 x 16: nothing of one farther than this from the picture can show.
  constexpr float kReach = 96;
  Blend(1);
  for (const Sparker& s : Sparkers) {
    const float cx = ScreenX(s.x), cy = ScreenY(s.y);
    if (cx < -kReach || cx > 1024 + kReach || cy < -kReach || cy > 768 + kReach) continue;
    if (!s.turned) {
      Tint();
      DrawSprite(Tex(txSparker), 5, cx - 37, cy, 32, 32, 0);
      DrawSprite(Tex(txSparker), 5, cx + 37, cy, -32, 32, 0);
      White();
      DrawSprite(Tex(txSparker + 1), 5, cx + 37, cy, -32, 32, 0);
      DrawSprite(Tex(txSparker + 1), 5, cx - 37, cy, 32, 32, 0);
    } else {
      Tint();
      DrawSprite(Tex(txSparker), 5, cx, cy - 37, 32, 32, 90);
      DrawSprite(Tex(txSparker), 5, cx, cy + 37, 32, -32, -90);
      White();
      DrawSprite(Tex(txSparker + 1), 5, cx, cy + 37, 32, -32, -90);
      DrawSprite(Tex(txSparker + 1), 5, cx, cy - 37, 32, 32, 90);
    }
    if (s.timer < 33) {
      Blend(2);
      DrawSprite(Tex(txSpark + std::clamp(s.sparkFrame, 0, 2)), 5, cx, cy,
                 static_cast<float>(s.boltA), static_cast<float>(s.boltB), s.turned ? 90.0f : 0.0f);
      Blend(1);
    }
  }
  // Each emitter drawn ends in white; so does the loop, when emitters were left out.
  if (!Sparkers.empty()) White();
}

void DrawBonus() {
  if (!RoamingBonus.out) return;
  Blend(2);
  if (RoamingBonus.kind == 0)
    Colour(100, 255, 100);
  else
    Colour(100, 100, 255);
  const float cx = ScreenX(RoamingBonus.x + 32.0f), cy = ScreenY(RoamingBonus.y + 32.0f);
  DrawSprite(Tex(txBonus), 5, cx, cy, 24, 24, PlayerState.shellSpin);
  DrawSprite(Tex(txCoreInv), 5, cx, cy, 8, 8, 0);
  Blend(1);
}

void DrawPlayer() {
  TPlayerState& p = PlayerState;
  if (p.dyingTimer != 0) return;
  const float cx = ScreenX(p.x + 32.0f), cy = ScreenY(p.y + 32.0f);
  Blend(2);
  switch (p.hurtTint) {
    case 1: Colour(0, 180, 255); break;
    case 2: Colour(255, 180, 0); break;
    default: White(); break;
  }
  DrawSprite(Tex(txCore), 5, cx, cy, 16, 16, 0);
  DrawSprite(Tex(txShell), 5, cx, cy, 64, 64, p.shellSpin);
  Blend(1);
  DrawSprite(Tex(p.mouthTexture), 5, cx, cy, 32, 32, static_cast<float>(p.angle));
  p.hurtTint = 0;
  if (p.powerTimer > 0) {
    Colour(100, 255, 100);
    Engine.render->TextOut(FontHandle, PowerModeText(p.powerTimer).c_str(), ScreenX(p.x + 56.0f),
                           ScreenY(p.y + 8.0f));
    Blend(2);
    DrawSprite(Tex(txThunder + std::clamp(p.auraFrame, 0, 4)), 5, cx, cy, 58, 58,
               static_cast<float>(p.auraAngle));
    Blend(1);
  }
}

void DrawEntranceExitReplicator() {
  Blend(1);
  White();
  DrawSprite(Tex(txEnter), 5, ScreenX(EntranceCentre.x), ScreenY(EntranceCentre.y), 64, 64,
             static_cast<float>(EntranceAngle));
  const bool open = PlayerState.capsulesDelivered == LevelData.capsuleCount;
  DrawSprite(Tex(open ? txExitOpen : txExit), 5, ScreenX(ExitCentre.x), ScreenY(ExitCentre.y), 64,
             64, static_cast<float>(ExitAngle));
  const float cx = ScreenX(ReplicatorCentre.x), cy = ScreenY(ReplicatorCentre.y);
  Tint();
  const float heights[3][2] = {{-6, 32}, {-17, 32}, {17, -32}};
  for (const auto& [dy, h] : heights) DrawSprite(Tex(txFakeTube), 4, cx - 31, cy + dy, 16, h, 0);
  for (const auto& [dy, h] : heights) DrawSprite(Tex(txFakeTube), 6, cx + 31, cy + dy, -16, h, 0);
  White();
  DrawSprite(Tex(txReplicator), 5, cx, cy, 128, 64, 0);
  const int32_t lights = ReplicatorLights(LevelData.enemiesWaiting);
  if (lights > 0) {
    Colour(0, 255, 0);
    for (int32_t k = 0; k < lights; ++k)
      DrawSprite(Tex(txRepliLight), 5, cx, cy + 12 + 2.0f * k, 16, 1, 0);
  }
}

// The small white labels sit on the menu's busiest art, a tube strewn with coloured dots; a plate
// in the HUD's dark panel colour, rimmed in its membrane cyan, keeps them legible at their size.
void MenuLabel(const char* text, float x, float y) {
  const float left = x - 4, right = x + Engine.render->TextWidth(FontHandle, text) + 4;
  const float top = y - 1, bottom = y + 13;
  Colour(42, 115, 122, 230);
  FillRect(left, top, right, bottom);
  Colour(18, 52, 58, 235);
  FillRect(left + 1, top + 1, right - 1, bottom - 1);
  White();
  Engine.render->TextOut(FontHandle, text, x, y);
}

void DrawHud() {
  const THudAnchors& h = HudAnchors;
  const TPlayerState& p = PlayerState;
  Blend(1);
  White();
  DrawSprite(Tex(txHud), 1, static_cast<float>(h.panelLeft), static_cast<float>(h.panelBottom), 512,
             64, 0);
  {
    const SpriteRun segments(Tex(txEnergy));
    for (int32_t i = 0; i < 50; ++i) {
      Colour(255, 255, 255, EnergySegmentLit(i, p.energy, p.maxEnergy) ? 255 : 100);
      segments.Draw(4, static_cast<float>(h.energyLeft + 2 * i + 2),
                    static_cast<float>(h.panelBottom + h.energyRise - 64), 2, 16);
    }
  }
  // One mark a capsule, in a row going right, the two pictures in turn; on a large level the row
  // runs far past the screen's right edge (1024), where nothing of a mark would show. Marks lie
  // side by side without overlapping, so all the marks of one picture are drawn together.
  for (const int32_t first : {0, 1}) {
    const SpriteRun marks(Tex(first == 0 ? txDnaHud1 : txDnaHud0));
    for (int32_t i = first; i < LevelData.capsuleCount && h.capsuleLeft + 8 * i < 1024; i += 2) {
      Colour(255, 255, 255, i < p.capsulesDelivered ? 255 : 50);
      marks.Draw(5, static_cast<float>(h.capsuleLeft + 8 * i + 4),
                 static_cast<float>(h.panelBottom + h.capsuleRise - 64), 8, 8);
    }
  }
  White();
  if (p.capsulesDelivered < LevelData.capsuleCount)
    DrawSprite(Tex(txBBox), 7, static_cast<float>(h.panelLeft + 78),
               static_cast<float>(h.panelBottom - 13), 64, 8, 0);
  if (p.energy < p.maxEnergy)
    DrawSprite(Tex(txBBox), 7, static_cast<float>(h.panelLeft + 68),
               static_cast<float>(h.panelBottom - 48), 68, 8, 0);
}

}  // namespace

void FillRect(float left, float top, float right, float bottom) {
  Engine.texture->BindTexture(WhiteTexture(), 0);
  glBegin(GL_QUADS);
  glTexCoord2f(0, 0);
  glVertex2f(left, top);
  glTexCoord2f(1, 0);
  glVertex2f(right, top);
  glTexCoord2f(1, 1);
  glVertex2f(right, bottom);
  glTexCoord2f(0, 1);
  glVertex2f(left, bottom);
  glEnd();
  Engine.texture->UnbindTexture(0);
}

SpriteCentre AnchorCentre(uint8_t anchor, float x, float y, float w, float h) {
  switch (anchor) {
    case 7: return {x + w / 2, y + h / 2};
    case 8: return {x, y + h / 2};
    case 9: return {x - w / 2, y + h / 2};
    case 4:
    case 6: return {x - w / 2, y};
    case 5: return {x, y};
    case 1: return {x + w / 2, y - h / 2};
    case 2: return {x, y - h / 2};
    case 3: return {x - w / 2, y - h / 2};
    default: return {x, y};
  }
}

void DrawSprite(uint32_t texture, uint8_t anchor, float x, float y, float w, float h, float angle) {
  glPushMatrix();
  Engine.texture->BindTexture(texture, 0);
  glDisable(GL_COLOR_MATERIAL);
  const SpriteCentre centre = AnchorCentre(anchor, x, y, w, h);
  glTranslatef(centre.x, centre.y, 0);
  glRotatef(angle, 0, 0, 1);
  glBegin(GL_QUADS);
  glTexCoord2f(0, 0);
  glVertex2f(-w / 2, -h / 2);
  glTexCoord2f(1, 0);
  glVertex2f(w / 2, -h / 2);
  glTexCoord2f(1, 1);
  glVertex2f(w / 2, h / 2);
  glTexCoord2f(0, 1);
  glVertex2f(-w / 2, h / 2);
  glEnd();
  Engine.texture->UnbindTexture(0);
  glPopMatrix();
}

SpriteRun::SpriteRun(uint32_t texture) {
  Engine.texture->BindTexture(texture, 0);
  glDisable(GL_COLOR_MATERIAL);
  glBegin(GL_QUADS);
}

SpriteRun::~SpriteRun() {
  glEnd();
  Engine.texture->UnbindTexture(0);
}

void SpriteRun::Draw(uint8_t anchor, float x, float y, float w, float h) const {
  const SpriteCentre c = AnchorCentre(anchor, x, y, w, h);
  desktop::TexturedQuad(c.x - w / 2, c.y - h / 2, c.x + w / 2, c.y + h / 2, 0, 0, 1, 1);
}

bool EnergySegmentLit(int32_t i, int32_t energy, int32_t maxEnergy) {
  return energy > i * (maxEnergy / 50);
}

std::string PowerModeText(int32_t powerTimer) {
  const std::string seconds = "0" + std::to_string(powerTimer / 100 + 1);
  return "0:" + seconds.substr(seconds.size() - 2);
}

FlashColour ReplicatorFlash(uint8_t red, uint8_t green, uint8_t blue, uint8_t random) {
  return {static_cast<uint8_t>(red & random), static_cast<uint8_t>(green & random),
          static_cast<uint8_t>(blue & random)};
}

int32_t ReplicatorLights(int32_t waiting) {
  return std::clamp(waiting, 0, 7);
}

void PlayRender() {
  DrawMap();
  DrawCapsules();
  DrawEnemies();
  DrawSparkers();
  DrawBonus();
  DrawPlayer();
  DrawEntranceExitReplicator();
  DrawHud();
}

void MenuRender() {
  DrawMap();
  DrawEnemies();
  DrawPlayer();
  White();
  Blend(1);
  DrawSprite(Tex(txEnter), 5, ScreenX(EntranceCentre.x), ScreenY(EntranceCentre.y), 64, 64,
             static_cast<float>(EntranceAngle));
  DrawSprite(Tex(txExitOpen), 7, 64, 704, 64, 64, 0);
  DrawSprite(Tex(txExit), 7, 320, 704, 64, 64, 0);
  DrawSprite(Tex(txExitOpen), 7, 448, 704, 64, 64, 0);
  MenuLabel("EXIT", 86, 680);
  MenuLabel("CONTINUE", 327, 680);
  MenuLabel("NEW GAME", 452, 680);
  Blend(2);
  Colour(255, 255, 255, 255);
  DrawSprite(Tex(txLogo), 5, 512, 257, 1024, 64, 0);
  Blend(1);
  DrawSprite(Tex(txCopyr), 7, 704, 512, 128, 32, 0);
}

}  // namespace helixtrek
