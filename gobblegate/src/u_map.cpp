#include "u_map.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "PathFind.h"
#include "decoders.h"
#include "u_files.h"
#include "u_game.h"
#include "u_messages.h"

namespace gg {

namespace {

constexpr int32_t kMaxSide = 4096;
constexpr int32_t kMinSide = 3;

bool IsWallLike(uint8_t kind) {
  return kind == ckWall || kind == ckBadWall || kind == ckDoor;
}

// A cell outside the grid counts as a wall when a marker looks for its open side.
bool IsWallAt(const TMap& map, int32_t x, int32_t y) {
  const TCell* c = CellAt(map, x, y);
  return !c || c->kind == ckWall || c->kind == ckBadWall;
}

// The hero's start is the one pixel of pure red.
bool HasHeroStart(const TBitmap& bmp) {
  for (size_t i = 0; i + 2 < bmp.rgb.size(); i += 3)
    if (bmp.rgb[i] == 255 && bmp.rgb[i + 1] == 0 && bmp.rgb[i + 2] == 0) return true;
  return false;
}

}  // namespace

int32_t RoundI(double value) {
  return int32_t(std::nearbyint(value));
}

namespace {

struct MazeColour {
  uint8_t r, g, b, kind;
};
constexpr MazeColour kMazeColours[] = {
    {255, 0, 0, ckFloor},     {0, 148, 255, ckFloor},    {255, 255, 255, ckFloor},
    {127, 51, 0, ckDoor},     {64, 64, 64, ckBadWall},   {255, 0, 110, ckEnergizer},
    {33, 0, 127, ckTutorial}, {160, 160, 160, ckPellet}, {0, 38, 255, ckFloor},
};

}  // namespace

std::optional<TBitmap> DecodeBmp(const uint8_t* data, size_t size, std::string* error) {
  decoders::Picture picture;
  std::string fault;
  if (!decoders::ReadBmp(data, size, decoders::Limits{kMaxSide, int64_t(kMaxSide) * kMaxSide},
                         picture, fault)) {
    if (error) *error = fault;
    return std::nullopt;
  }
  TBitmap bmp;
  bmp.width = picture.width;
  bmp.height = picture.height;
  bmp.rgb.resize(size_t(bmp.width) * bmp.height * 3);
  const int drop[3] = {8 - picture.channelBits[0], 8 - picture.channelBits[1],
                       8 - picture.channelBits[2]};
  const bool exact = !drop[0] && !drop[1] && !drop[2];
  for (size_t i = 0; i < size_t(bmp.width) * bmp.height; ++i) {
    uint8_t* d = &bmp.rgb[i * 3];
    const uint8_t* s = &picture.rgba[i * 4];
    d[0] = s[0];
    d[1] = s[1];
    d[2] = s[2];
    if (exact) continue;
    // A file of fewer bits per channel (16-bit ones) stores the maze colours rounded down to
    // those bits: a pixel equal to one at that precision stands for it.
    for (const MazeColour& c : kMazeColours) {
      if ((c.r >> drop[0]) == (s[0] >> drop[0]) && (c.g >> drop[1]) == (s[1] >> drop[1]) &&
          (c.b >> drop[2]) == (s[2] >> drop[2])) {
        d[0] = c.r;
        d[1] = c.g;
        d[2] = c.b;
        break;
      }
    }
  }
  return bmp;
}

uint8_t CellKindOfColour(uint8_t r, uint8_t g, uint8_t b) {
  for (const MazeColour& e : kMazeColours)
    if (e.r == r && e.g == g && e.b == b) return e.kind;
  return ckWall;
}

TCell* CellAt(TMap& map, int32_t x, int32_t y) {
  if (x < 0 || y < 0 || x >= map.width || y >= map.height) return nullptr;
  return &map.cells[x][y];
}

const TCell* CellAt(const TMap& map, int32_t x, int32_t y) {
  if (x < 0 || y < 0 || x >= map.width || y >= map.height) return nullptr;
  return &map.cells[x][y];
}

const char* const kMapMissing = "the file is missing";

std::string LoadMap(TMap& map, const std::string& path) {
  const std::string real = ResolvePath(path);
  struct stat st;
  if (real.empty() || stat(real.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    if (zgl_Trace) zgl_Trace("missing-file", path.c_str());
    return kMapMissing;
  }
  std::vector<uint8_t> bytes;
  std::optional<TBitmap> bmp;
  std::string fault, decodeFault;
  if (!ReadWholeFile(real, bytes))
    fault = "the file cannot be read";
  else if (bytes.empty())
    fault = "the file is empty";
  else if (!(bmp = DecodeBmp(bytes.data(), bytes.size(), &decodeFault)))
    fault = "it is not a maze bitmap the game can read (" + decodeFault + ")";
  else if (bmp->width < kMinSide || bmp->height < kMinSide)
    fault = "the maze is smaller than 3 x 3 cells";
  else if (!HasHeroStart(*bmp))
    fault = "the maze has no start for the hero";
  if (!fault.empty()) {
    std::fprintf(stderr, "%s: %s; the maze stays as it was\n", path.c_str(), fault.c_str());
    return fault;
  }
  BuildMap(map, *bmp, path);
  return "";
}

void BuildMap(TMap& map, const TBitmap& bmp, const std::string& path) {
  static constexpr uint8_t kStart[3] = {255, 0, 0};
  static constexpr uint8_t kMarker[3] = {0, 148, 255};
  static constexpr uint8_t kHome[3] = {0, 38, 255};
  auto is = [](const uint8_t* p, const uint8_t* c) {
    return p[0] == c[0] && p[1] == c[1] && p[2] == c[2];
  };

  map.fileName = path;
  ++map.builds;
  for (int i = 1; i <= 4; ++i) Ghosts[i].active = false;
  map.ghostCount = 0;
  map.width = bmp.width;
  map.height = bmp.height;
  map.cells.assign(size_t(map.width), std::vector<TCell>(size_t(map.height)));
  SetPathMapSize(map.width, map.height);
  map.pelletsLeft = 0;
  map.pelletsTotal = 0;
  TutorialStep = 0;
  for (int i = 1; i <= 6; ++i) Portals[i].open = false;

  std::vector<std::pair<int32_t, int32_t>> markers;
  for (int32_t y = 0; y < map.height; ++y) {
    for (int32_t x = 0; x < map.width; ++x) {
      const uint8_t* p = &bmp.rgb[(size_t(y) * map.width + x) * 3];
      TCell& cell = map.cells[x][y];
      cell.kind = CellKindOfColour(p[0], p[1], p[2]);
      if (is(p, kStart)) {
        InitPlayer(Player, x, y);
        map.startX = float(x);
        map.startY = float(y);
      } else if (cell.kind == ckPellet) {
        ++map.pelletsLeft;
      } else if (is(p, kHome)) {
        // Only four ghosts exist; further homes are plain floor.
        if (map.ghostCount < 4) {
          ++map.ghostCount;
          TGhost& ghost = Ghosts[map.ghostCount];
          InitGhost(ghost, uint8_t(map.ghostCount), x, y);
          ghost.releaseDelay = (map.ghostCount - 1) * 2000;
        }
      } else if (is(p, kMarker)) {
        markers.emplace_back(x, y);
      }
    }
  }
  map.pelletsTotal = map.pelletsLeft;

  for (int32_t y = 0; y < map.height; ++y)
    for (int32_t x = 0; x < map.width; ++x) map.cells[x][y].mask = CellWallMask(map, x, y);

  // Markers open the fixed portals 3 to 6 in reading order. A marker whose portal would lie
  // outside the grid opens nothing, and markers beyond the fourth are plain floor.
  int32_t next = 3;
  for (const auto& [mx, my] : markers) {
    if (next > 6) break;
    int32_t dir;
    if (!IsWallAt(map, mx, my + 1))
      dir = 90;
    else if (!IsWallAt(map, mx, my - 1))
      dir = 270;
    else if (!IsWallAt(map, mx - 1, my))
      dir = 180;
    else
      dir = 0;
    const int32_t px = mx - RoundI(m_Cos(dir));
    const int32_t py = my - RoundI(m_Sin(dir));
    if (!CellAt(map, px, py)) continue;
    TPortal& portal = Portals[next++];
    portal.open = true;
    portal.glow = 0;
    portal.direction = dir;
    portal.x = float(px);
    portal.y = float(py);
  }
}

uint8_t CellWallMask(const TMap& map, int32_t x, int32_t y) {
  auto wallLike = [&](int32_t cx, int32_t cy) {
    const TCell* c = CellAt(map, cx, cy);
    return c && IsWallLike(c->kind);
  };
  uint8_t mask = 0;
  if (y > 0 && wallLike(x, y - 1)) mask += 1;
  if (x > 0 && wallLike(x - 1, y)) mask += 2;
  if (x < map.width - 2 && wallLike(x + 1, y)) mask += 4;
  if (y < map.height - 2 && wallLike(x, y + 1)) mask += 8;
  return mask == 0 ? 16 : mask;
}

bool IsPassable(const TMap& map, int32_t heading, bool blockDoor, float x, float y) {
  if (x < 0 || y < 0 || x > map.width - 1 || y > map.height - 1) return false;
  const int32_t cx = RoundI(x), cy = RoundI(y);
  const TCell* cell = CellAt(map, cx, cy);
  if (!cell) return false;
  bool result =
      !(cell->kind == ckWall || cell->kind == ckBadWall || (cell->kind == ckDoor && blockDoor));
  for (int i = 1; i <= 6; ++i) {
    const TPortal& p = Portals[i];
    if (!PairOpen(i) || RoundI(p.x) != cx || RoundI(p.y) != cy) continue;
    int32_t a = p.direction, h = heading;
    NormalizeAngle(a);
    NormalizeAngle(h);
    const int32_t diff = std::abs(a - h);
    if (diff < 45 || diff > 325) result = true;
  }
  return result;
}

bool IsAtCellCentre(const TMap&, float x, float y) {
  return std::fabs(x - RoundI(x)) < 0.008f && std::fabs(y - RoundI(y)) < 0.008f;
}

bool TouchesWall(const TMap&, uint8_t mask, float x, float y) {
  const float fx = x - float(RoundI(x)), fy = y - float(RoundI(y));
  if (mask == 1 || mask == 8) mask = 9;
  if (mask == 2 || mask == 4) mask = 6;
  if ((mask & 1) && fx >= -0.2f && fx <= 0.2f && fy >= -0.5f && fy <= 0) return true;
  if ((mask & 2) && fx >= -0.5f && fx <= 0 && fy >= -0.2f && fy <= 0.2f) return true;
  if ((mask & 4) && fx >= 0 && fx <= 0.5f && fy >= -0.2f && fy <= 0.2f) return true;
  if ((mask & 8) && fx >= -0.2f && fx <= 0.2f && fy >= 0 && fy <= 0.5f) return true;
  return false;
}

void NormalizeAngle(int32_t& angle) {
  while (angle < 0) angle += 360;
  while (angle >= 360) angle -= 360;
}

void ResetActors(TMap& map) {
  InitPlayer(Player, RoundI(map.startX), RoundI(map.startY));
  for (int i = 1; i <= map.ghostCount && i <= 4; ++i)
    InitGhost(Ghosts[i], uint8_t(i), RoundI(Ghosts[i].homeX), RoundI(Ghosts[i].homeY));
}

namespace {

zglPTexture WallTexture(const TCell& c) {
  return c.kind == ckWall      ? txWalls
         : c.kind == ckBadWall ? txBadWalls
         : c.kind == ckDoor    ? txSleepWalls
                               : nullptr;
}

// Each wall cell with its frame, with (x0, y0) the top-left corner of cell (0, 0).
// The cells a picture can show: columns and rows `first` to `last`, both included.
struct CellRange {
  int32_t firstX, firstY, lastX, lastY;
};

CellRange WholeMaze(const TMap& map) {
  return {0, 0, map.width - 1, map.height - 1};
}

void DrawWallCells(const TMap& map, float x0, float y0, const CellRange& r) {
  for (int32_t y = r.firstY; y <= r.lastY; ++y) {
    for (int32_t x = r.firstX; x <= r.lastX; ++x) {
      const TCell& c = map.cells[x][y];
      if (zglPTexture tex = WallTexture(c))
        asprite2d_Draw(tex, x0 + x * 16.0f, y0 + y * 16.0f, 16, 16, 0, c.mask, 255, FX_BLEND);
    }
  }
}

// The walls do not change while a maze lasts, yet there are hundreds of them, drawn again in
// every portal view. They are drawn once into a picture of their own, and each row's runs of
// walls side by side are shown from it with one quad (a quad over the whole maze would blend
// every floor pixel for nothing). The maze is only ever turned by quarter turns and moved by
// whole pixels, so each pixel takes the same texel from the picture as from the wall's own
// frame. The picture's sides are powers of two, like the wall textures', so the renderer draws
// it the way it draws them.
struct WallRun {
  int32_t x, y, cells;
};
struct WallPicture {
  zglPTexture texture = nullptr;
  zglPRenderTarget target = nullptr;
  int32_t width = 0, height = 0;  // of the texture; 0: none made yet
  const TMap* map = nullptr;
  uint32_t builds = 0;
  std::vector<WallRun> runs;
};
WallPicture Walls;

constexpr int32_t kWallPictureLimit = 1024;  // larger mazes draw their walls one by one

int32_t PowerOfTwoAtLeast(int32_t n) {
  int32_t p = 1;
  while (p < n) p *= 2;
  return p;
}

// Brings the picture up to date with the maze; false when the walls are to be drawn one by one.
// Draws into its own target, so it runs before anything else goes into the frame.
bool UpdateWallPicture(const TMap& map) {
  if (Walls.map == &map && Walls.builds == map.builds && Walls.width) return true;
  const int32_t width = PowerOfTwoAtLeast(map.width * 16);
  const int32_t height = PowerOfTwoAtLeast(map.height * 16);
  if (width > kWallPictureLimit || height > kWallPictureLimit) return false;
  if (width > Walls.width || height > Walls.height) {
    const int32_t w = std::max(width, Walls.width), h = std::max(height, Walls.height);
    zglPTexture texture = tex_CreateZero(uint16_t(w), uint16_t(h), 0, 0x232);
    zglPRenderTarget target = texture && texture->id ? rtarget_Add(texture, 0) : nullptr;
    if (!target) return false;
    Walls = WallPicture{texture, target, w, h, nullptr, 0, {}};
  }
  rtarget_Set(Walls.target);
  DrawWallCells(map, 0, 0, WholeMaze(map));
  rtarget_Set(nullptr);
  Walls.runs.clear();
  for (int32_t y = 0; y < map.height; ++y) {
    for (int32_t x = 0; x < map.width;) {
      int32_t end = x;
      while (end < map.width && WallTexture(map.cells[end][y])) ++end;
      if (end > x) Walls.runs.push_back({x, y, end - x});
      x = std::max(end, x + 1);
    }
  }
  Walls.map = &map;
  Walls.builds = map.builds;
  return true;
}

}  // namespace

// The cells whose 16-pixel squares can reach a picture of `width` x `height` whose camera sits at
// (left, top) and turns about the picture's middle: whatever the angle, that is a disc round the
// middle, half the picture's diagonal wide. A large maze costs no more a frame than a small one.
CellRange CellsInView(const TMap& map, float left, float top, int32_t width, int32_t height) {
  const float cx = left + width / 2.0f, cy = top + height / 2.0f;
  const float reach = std::sqrt(float(width) * width + float(height) * height) / 2 + 16;
  auto cell = [](float pixel) { return int32_t(std::floor(pixel / 16)); };
  return {std::max(0, cell(cx - reach)), std::max(0, cell(cy - reach)),
          std::min(map.width - 1, cell(cx + reach) + 1),
          std::min(map.height - 1, cell(cy + reach) + 1)};
}

void DrawMaze(TMap& map, int32_t depth, float offsetX, float offsetY, float angle) {
  // A portal view is drawn into its own target: the picture is made with the frame's maze.
  const bool wallPicture =
      depth == 0 ? UpdateWallPicture(map) : Walls.map == &map && Walls.builds == map.builds;
  const zglTCamera2D camera{float(RoundI(offsetX)), float(RoundI(offsetY)), angle, 1, 1};
  cam2d_Set(&camera);
  const int32_t side = depth == 0 ? 0 : kPortalViewSize;
  const CellRange view =
      CellsInView(map, camera.X, camera.Y, depth == 0 ? 640 : side, depth == 0 ? 480 : side);
  pr2d_Rect(8, 8, float((map.width - 2) * 16), float((map.height - 2) * 16), 0x111111, 255,
            PR2D_FILL);
  DrawParticles(Particles);
  for (int32_t y = view.firstY; y <= view.lastY; ++y) {
    for (int32_t x = view.firstX; x <= view.lastX; ++x) {
      const uint8_t kind = map.cells[x][y].kind;
      if (kind == ckPellet)
        asprite2d_Draw(txEat, (x - 0.5f) * 16, (y - 0.5f) * 16, 16, 16, 0, 1, 255, FX_BLEND);
      else if (kind == ckEnergizer)
        asprite2d_Draw(txEat, (x - 0.5f) * 16, (y - 0.5f) * 16, 16, 16, float(TickCount % 720) / 2,
                       2, 255, FX_BLEND);
    }
  }
  DrawHeroAndGun(Player);
  for (int i = 1; i <= 4; ++i)
    if (Ghosts[i].active) DrawGhost(Ghosts[i]);
  if (wallPicture)
    for (const WallRun& r : Walls.runs) {
      if (r.y < view.firstY || r.y > view.lastY) continue;
      const zglTRect cut{r.x * 16.0f, r.y * 16.0f, r.cells * 16.0f, 16};
      csprite2d_Draw(Walls.texture, cut.X - 8, cut.Y - 8, cut.W, cut.H, 0, &cut, 255, FX_BLEND);
    }
  else
    DrawWallCells(map, -8, -8, view);
  DrawPortals();
  if (depth == 0) DrawPortalViews(map, camera);
  cam2d_Apply(nullptr);
}

}  // namespace gg
