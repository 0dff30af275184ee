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
  // The form the maze maker writes is read straight into the cells' colours; any other, or a
  // file of that form with anything odd about it, goes through the whole reader, which names
  // the fault of what it refuses.
  const decoders::Limits limits{kMaxSide, int64_t(kMaxSide) * kMaxSide};
  if (TBitmap plain;
      decoders::ReadPlainBmpRgb(data, size, limits, plain.width, plain.height, plain.rgb))
    return plain;
  decoders::Picture picture;
  std::string fault;
  if (!decoders::ReadBmp(data, size, limits, picture, fault)) {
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

namespace {

// The mask of row `y` of a column, given the columns left and right of it that count (null: none
// does). The last column and row do not look right and down: the edge's tunnels lead on there.
inline uint8_t WallMaskInColumn(const TCell* left, const TCell* column, const TCell* right,
                                int32_t y, int32_t height) {
  uint8_t mask = 0;
  if (y > 0 && IsWallLike(column[y - 1].kind)) mask += 1;
  if (left && IsWallLike(left[y].kind)) mask += 2;
  if (right && IsWallLike(right[y].kind)) mask += 4;
  if (y < height - 2 && IsWallLike(column[y + 1].kind)) mask += 8;
  return mask == 0 ? 16 : mask;
}

// Every cell's mask, column by column as the cells are kept.
void SetWallMasks(TMap& map) {
  for (int32_t x = 0; x < map.width; ++x) {
    const TCell* left = x > 0 ? map.cells[size_t(x) - 1].data() : nullptr;
    const TCell* right = x < map.width - 2 ? map.cells[size_t(x) + 1].data() : nullptr;
    TCell* column = map.cells[size_t(x)].data();
    for (int32_t y = 0; y < map.height; ++y)
      column[y].mask = WallMaskInColumn(left, column, right, y, map.height);
  }
}

}  // namespace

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

  // The kinds go in strips of columns, the cells' own order, a row of the strip after another;
  // the few cells that place someone or something are then taken in reading order. Neighbouring
  // pixels are mostly of one colour: the kind of the last one is kept at hand.
  struct Placing {
    int32_t y, x;
    const uint8_t* colour;
  };
  std::vector<Placing> placings;
  constexpr int32_t kStrip = 32;
  TCell* columns[kStrip];
  const uint8_t* last = nullptr;
  uint8_t lastKind = ckWall;
  for (int32_t x0 = 0; x0 < map.width; x0 += kStrip) {
    const int32_t strip = std::min(kStrip, map.width - x0);
    for (int32_t i = 0; i < strip; ++i) columns[i] = map.cells[size_t(x0 + i)].data();
    for (int32_t y = 0; y < map.height; ++y) {
      const uint8_t* p = &bmp.rgb[(size_t(y) * size_t(map.width) + size_t(x0)) * 3];
      for (int32_t i = 0; i < strip; ++i, p += 3) {
        if (!last || !is(p, last)) {
          last = p;
          lastKind = CellKindOfColour(p[0], p[1], p[2]);
        }
        columns[i][y].kind = lastKind;
        if (lastKind == ckPellet)
          ++map.pelletsLeft;
        else if (is(p, kStart) || is(p, kHome) || is(p, kMarker))
          placings.push_back({y, x0 + i, p});
      }
    }
  }
  std::sort(placings.begin(), placings.end(),
            [](const Placing& a, const Placing& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
  std::vector<std::pair<int32_t, int32_t>> markers;
  for (const auto& [y, x, colour] : placings) {
    if (is(colour, kStart)) {
      InitPlayer(Player, x, y);
      map.startX = float(x);
      map.startY = float(y);
    } else if (is(colour, kHome)) {
      // Only four ghosts exist; further homes are plain floor.
      if (map.ghostCount < 4) {
        ++map.ghostCount;
        TGhost& ghost = Ghosts[map.ghostCount];
        InitGhost(ghost, uint8_t(map.ghostCount), x, y);
        ghost.releaseDelay = (map.ghostCount - 1) * 2000;
      }
    } else {
      markers.emplace_back(x, y);
    }
  }
  map.pelletsTotal = map.pelletsLeft;

  SetWallMasks(map);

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
  if (!CellAt(map, x, y)) return 16;
  return WallMaskInColumn(
      x > 0 ? map.cells[size_t(x) - 1].data() : nullptr, map.cells[size_t(x)].data(),
      x < map.width - 2 ? map.cells[size_t(x) + 1].data() : nullptr, y, map.height);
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

// The cells a picture can show: columns and rows `first` to `last`, both included.
struct CellRange {
  int32_t firstX, firstY, lastX, lastY;
};

CellRange Overlap(const CellRange& a, const CellRange& b) {
  return {std::max(a.firstX, b.firstX), std::max(a.firstY, b.firstY), std::min(a.lastX, b.lastX),
          std::min(a.lastY, b.lastY)};
}

// Each wall cell of the range with its frame, with (x0, y0) the top-left corner of cell (0, 0).
void DrawWallCells(const TMap& map, float x0, float y0, const CellRange& r) {
  for (int32_t y = r.firstY; y <= r.lastY; ++y) {
    for (int32_t x = r.firstX; x <= r.lastX; ++x) {
      const TCell& c = map.cells[x][y];
      if (zglPTexture tex = WallTexture(c))
        asprite2d_Draw(tex, x0 + x * 16.0f, y0 + y * 16.0f, 16, 16, 0, c.mask, 255, FX_BLEND);
    }
  }
}

// The walls do not change while a maze lasts, yet a screen shows hundreds of them, drawn again in
// every portal view. They are drawn in tiles of 32 x 32 cells, each into a picture of its own, as
// the view first reaches the tile, and each row's runs of walls side by side are shown from the
// tile with one quad (a quad over the whole tile would blend every floor pixel for nothing). A
// few tiles more than a screen takes are kept, so a view going back and forth does not draw them
// again; a maze of any size keeps no more. The maze is only ever turned by quarter turns and moved
// by whole pixels, so each pixel takes the same texel from a tile as from the wall's own frame.
// The tiles' sides are powers of two, like the wall textures', so the renderer draws them the way
// it draws those.
constexpr int32_t kTileCells = 32;
constexpr int32_t kTilePixels = kTileCells * 16;
constexpr size_t kMostTiles = 16;  // a 640 x 480 view takes at most 3 x 3
// A row's walls side by side, from cell (x, y) on.
struct WallRun {
  int32_t x, y, cells;
};
struct WallTile {
  zglPTexture texture = nullptr;
  zglPRenderTarget target = nullptr;
  int32_t column = -1, row = -1;  // in tiles; -1: holds none
  uint64_t shown = 0;             // the frame that last showed it
  std::vector<WallRun> runs;
};
struct WallTiles {
  const TMap* map = nullptr;
  uint32_t builds = 0;
  uint64_t frame = 0;
  std::vector<WallTile> tiles;
};
WallTiles Walls;

CellRange TileCells(const TMap& map, int32_t column, int32_t row) {
  return Overlap({column * kTileCells, row * kTileCells, column * kTileCells + kTileCells - 1,
                  row * kTileCells + kTileCells - 1},
                 {0, 0, map.width - 1, map.height - 1});
}

WallTile* FindTile(const TMap& map, int32_t column, int32_t row) {
  if (Walls.map != &map || Walls.builds != map.builds) return nullptr;
  for (WallTile& tile : Walls.tiles)
    if (tile.column == column && tile.row == row) return &tile;
  return nullptr;
}

// Draws the tile into a new picture, or into the one shown longest ago if there are enough;
// nothing when no picture can be made. Draws into the tile's own target, so it runs before
// anything else goes into the frame.
void MakeTile(const TMap& map, int32_t column, int32_t row) {
  WallTile* tile = nullptr;
  if (Walls.tiles.size() < kMostTiles) {
    zglPTexture texture = tex_CreateZero(kTilePixels, kTilePixels, 0, 0x232);
    zglPRenderTarget target = texture && texture->id ? rtarget_Add(texture, 0) : nullptr;
    if (target) tile = &Walls.tiles.emplace_back(WallTile{texture, target, -1, -1, 0, {}});
  }
  if (!tile)
    for (WallTile& t : Walls.tiles)
      if (!tile || t.shown < tile->shown) tile = &t;
  if (!tile || tile->shown == Walls.frame) return;  // every one is in view
  tile->column = column;
  tile->row = row;
  tile->shown = Walls.frame;
  const CellRange cells = TileCells(map, column, row);
  rtarget_Set(tile->target);
  DrawWallCells(map, float(-column * kTilePixels), float(-row * kTilePixels), cells);
  rtarget_Set(nullptr);
  tile->runs.clear();
  for (int32_t y = cells.firstY; y <= cells.lastY; ++y) {
    for (int32_t x = cells.firstX; x <= cells.lastX;) {
      int32_t end = x;
      while (end <= cells.lastX && WallTexture(map.cells[end][y])) ++end;
      if (end > x) tile->runs.push_back({x, y, end - x});
      x = std::max(end, x + 1);
    }
  }
}

// Every tile the frame's view needs, drawn if it is not there yet.
void PrepareWallTiles(const TMap& map, const CellRange& view) {
  if (Walls.map != &map || Walls.builds != map.builds) {
    for (WallTile& tile : Walls.tiles) {
      tile.column = tile.row = -1;
      tile.shown = 0;
    }
    Walls.map = &map;
    Walls.builds = map.builds;
  }
  ++Walls.frame;
  if (view.firstX > view.lastX || view.firstY > view.lastY) return;
  for (int32_t row = view.firstY / kTileCells; row <= view.lastY / kTileCells; ++row)
    for (int32_t column = view.firstX / kTileCells; column <= view.lastX / kTileCells; ++column) {
      if (WallTile* tile = FindTile(map, column, row))
        tile->shown = Walls.frame;
      else
        MakeTile(map, column, row);
    }
}

// The walls of the cells in view: from the tiles there are, one by one where there is none.
void DrawWalls(const TMap& map, const CellRange& view) {
  if (view.firstX > view.lastX || view.firstY > view.lastY) return;
  for (int32_t row = view.firstY / kTileCells; row <= view.lastY / kTileCells; ++row)
    for (int32_t column = view.firstX / kTileCells; column <= view.lastX / kTileCells; ++column) {
      const CellRange r = Overlap(view, TileCells(map, column, row));
      const WallTile* tile = FindTile(map, column, row);
      if (!tile) {
        DrawWallCells(map, -8, -8, r);
        continue;
      }
      for (const WallRun& run : tile->runs) {
        if (run.y < r.firstY || run.y > r.lastY) continue;
        const int32_t first = std::max(run.x, r.firstX);
        const int32_t last = std::min(run.x + run.cells - 1, r.lastX);
        if (first > last) continue;
        const zglTRect cut{float((first - column * kTileCells) * 16),
                           float((run.y - row * kTileCells) * 16), float((last - first + 1) * 16),
                           16};
        csprite2d_Draw(tile->texture, first * 16.0f - 8, run.y * 16.0f - 8, cut.W, cut.H, 0, &cut,
                       255, FX_BLEND);
      }
    }
}

}  // namespace

// The cells whose 16-pixel squares can reach a picture of `width` x `height` whose camera sits at
// (left, top) and turns by `angle` about the picture's middle. Turned by quarter turns, as the
// maze always is, the picture shows a rectangle of the maze, on its side at 90 and 270 degrees;
// at any other angle, a disc round the middle, half the picture's diagonal wide. A large maze
// costs no more a frame than a small one.
CellRange CellsInView(const TMap& map, float left, float top, int32_t width, int32_t height,
                      float angle) {
  const float cx = left + width / 2.0f, cy = top + height / 2.0f;
  float reachX = std::sqrt(float(width) * width + float(height) * height) / 2, reachY = reachX;
  if (std::fmod(angle, 90.0f) == 0) {
    const bool onItsSide = std::fmod(angle, 180.0f) != 0;
    reachX = (onItsSide ? height : width) / 2.0f;
    reachY = (onItsSide ? width : height) / 2.0f;
  }
  reachX += 16;
  reachY += 16;
  auto cell = [](float pixel) { return int32_t(std::floor(pixel / 16)); };
  return {std::max(0, cell(cx - reachX)), std::max(0, cell(cy - reachY)),
          std::min(map.width - 1, cell(cx + reachX) + 1),
          std::min(map.height - 1, cell(cy + reachY) + 1)};
}

void DrawMaze(TMap& map, int32_t depth, float offsetX, float offsetY, float angle) {
  const zglTCamera2D camera{float(RoundI(offsetX)), float(RoundI(offsetY)), angle, 1, 1};
  const int32_t side = depth == 0 ? 0 : kPortalViewSize;
  const CellRange view =
      CellsInView(map, camera.X, camera.Y, depth == 0 ? 640 : side, depth == 0 ? 480 : side, angle);
  // A portal view is drawn into its own target: it takes the tiles the frame's view made.
  if (depth == 0) PrepareWallTiles(map, view);
  cam2d_Set(&camera);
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
  DrawWalls(map, view);
  DrawPortals();
  if (depth == 0) DrawPortalViews(map, camera);
  cam2d_Apply(nullptr);
}

}  // namespace gg
