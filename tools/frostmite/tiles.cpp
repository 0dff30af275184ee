// The two ground atlases: snowy ground, its shadows and marks, and walls joined for every
// combination of wall neighbours. Tile positions come from atlas_layout.h.
#include <algorithm>
#include <cmath>

#include "atlas_layout.h"
#include "canvas.h"
#include "frostart.h"

namespace frostart {
namespace {

namespace fa = frostmite_atlas;
// Paints two tile sheets on a Canvas and saves each as a picture. MakeTiles calls MakeAtlas once
// per sheet, and MakeAtlas asks atlas_layout.h for a tile's column and row, multiplies by T and
// hands the pixel origin to a Draw function. Those functions share one cairo context and clip
// themselves to their tile through BeginTile, so strokes may run over the edge without touching a
// neighbour. Ground is painted first and shadows or marks go over it. Literal coordinates such as
// the centre 14, 14 assume a 28 px tile, so changing T alone would put the drawings off centre.
constexpr int T = fa::kTile;

// Chosen once per atlas for its ground tiles. Walls don't follow it: DrawWall puts snow under its
// rounded corners in both atlases.
enum class Floor { Snow, Pond };
enum class WallKind { Ice, Hedge };

// A rectangle with its own radius at each corner (top-left, top-right, bottom-right, bottom-left).
void CornerRect(cairo_t* cr, double l, double t, double r, double b, double rtl, double rtr,
                double rbr, double rbl) {
  // Only appends a path, clockwise from the top edge; the caller fills, clips or strokes it. With
  // a radius of 0 the straight lines already meet at the corner, so the arc is left out and the
  // corner stays sharp.
  cairo_new_sub_path(cr);
  cairo_move_to(cr, l + rtl, t);
  cairo_line_to(cr, r - rtr, t);
  if (rtr > 0) cairo_arc(cr, r - rtr, t + rtr, rtr, -M_PI / 2, 0);
  cairo_line_to(cr, r, b - rbr);
  if (rbr > 0) cairo_arc(cr, r - rbr, b - rbr, rbr, 0, M_PI / 2);
  cairo_line_to(cr, l + rbl, b);
  if (rbl > 0) cairo_arc(cr, l + rbl, b - rbl, rbl, M_PI / 2, M_PI);
  cairo_line_to(cr, l, t + rtl);
  if (rtl > 0) cairo_arc(cr, l + rtl, t + rtl, rtl, M_PI, 1.5 * M_PI);
  cairo_close_path(cr);
}

// Opens a saved state in which 0, 0 is the tile's top-left corner and nothing outside the tile can
// be painted. The caller must end it with cairo_restore, or the clip and the shift would carry
// over to the next tile. The clip rectangle is set before the translation because x0 and y0 are
// canvas coordinates.
void BeginTile(cairo_t* cr, int x0, int y0) {
  cairo_save(cr);
  cairo_rectangle(cr, x0, y0, T, T);
  cairo_clip(cr);
  cairo_translate(cr, x0, y0);
}

// Covers the whole tile with opaque colour, so it has to run before anything meant to lie on the
// ground. The random sequence starts afresh from the seed, and adding or removing a draw changes
// all the values drawn after it in this tile.
void DrawFloor(Canvas& c, int x0, int y0, Floor floor, int sparkles, uint32_t seed) {
  cairo_t* cr = c.cr();
  Rng rng(seed);
  BeginTile(cr, x0, y0);
  if (floor == Floor::Snow) {
    SetColor(cr, 0xD9E5F4);
    cairo_paint(cr);
    // Soft wind ripples, kept inside the tile so neighbouring tiles never show a seam.
    for (int i = 0; i < 2; ++i) {
      // A centre between 7 and 21 and a radius of 5.5 keep the ripple between 1.5 and 26.5 across,
      // clear of both sides of a 28 px tile.
      double cx = rng.Uniform(7, 21), cy = rng.Uniform(7, 21);
      cairo_save(cr);
      cairo_translate(cr, cx, cy);
      cairo_scale(cr, 1.0, 0.45);
      SetColor(cr, kSnow, 0.35);
      cairo_arc(cr, 0, -1.5, 5.5, M_PI, 2 * M_PI);
      cairo_fill(cr);
      SetColor(cr, kSnowShadow, 0.3);
      cairo_arc(cr, 0, 1.5, 5.5, 0, M_PI);
      cairo_fill(cr);
      cairo_restore(cr);
    }
  } else {
    SetColor(cr, 0xB3D2EE);
    cairo_paint(cr);
    // Frozen pond: pale reflections and fine cracks.
    for (int i = 0; i < 2; ++i) {
      double x = rng.Uniform(4, 18), y = rng.Uniform(6, 24);
      SetColor(cr, 0xEAF4FC, 0.55);
      cairo_set_line_width(cr, 1.5);
      cairo_move_to(cr, x, y);
      cairo_line_to(cr, x + 6, y - 5);
      cairo_stroke(cr);
    }
    SetColor(cr, kIceDeep, 0.35);
    cairo_set_line_width(cr, 0.8);
    double x = rng.Uniform(6, 22), y = rng.Uniform(6, 22);
    cairo_move_to(cr, x, y);
    for (int i = 0; i < 3; ++i) {
      // The walk itself is not limited, only the points drawn. From x = 22 a step of 5 leads to
      // 27, which is drawn at 25, and the next step starts from 27. This keeps the crack off the
      // tile's edge.
      x += rng.Uniform(-5, 5);
      y += rng.Uniform(-5, 5);
      cairo_line_to(cr, std::clamp(x, 3.0, 25.0), std::clamp(y, 3.0, 25.0));
    }
    cairo_stroke(cr);
  }
  cairo_restore(cr);
  // Grain takes canvas coordinates, so the tile state is closed before it and opened again
  // afterwards. Its seed is derived from the tile's, and the unsigned product simply wraps if it
  // overflows.
  c.Grain(x0, y0, T, T, floor == Floor::Snow ? 4 : 3, seed * 7 + 1);
  BeginTile(cr, x0, y0);
  // Sparkles come after the grain so that they lie on top of it.
  for (int i = 0; i < sparkles; ++i) {
    double sx = rng.Uniform(4, 24), sy = rng.Uniform(4, 24);
    Sparkle(cr, sx, sy, rng.Uniform(1.8, 3.2), 0xFFFFFF, 0.95);
  }
  cairo_restore(cr);
}

// Blue shadow falling from a wall on the given sides of a ground cell. Where two shadows meet,
// the nearer wall decides, so the corner has no darker seam.
void DrawShadow(Canvas& c, int x0, int y0, bool north, bool west, bool corner) {
  cairo_t* cr = c.cr();
  BeginTile(cr, x0, y0);
  // The shadow fades out over the first 10 px and is nowhere stronger than 0.42.
  const double depth = 10, strength = 0.42;
  for (int y = 0; y < T; ++y) {
    for (int x = 0; x < T; ++x) {
      // Distances are taken from the pixel's centre. With a wall to the north, row 0 gives a =
      // 0.95, row 5 gives 0.45, and row 10 gives -0.05, which is skipped.
      double px = x + 0.5, py = y + 0.5, a = 0;
      if (north) a = std::max(a, 1 - py / depth);
      if (west) a = std::max(a, 1 - px / depth);
      // The corner case fades with the distance from the tile's top-left point. Along the left
      // edge this equals the fade of a north shadow, so it continues the one in the cell to the
      // left. It adds nothing when north or west is set, as the diagonal distance is never the
      // shorter one.
      if (corner) a = std::max(a, 1 - std::hypot(px, py) / depth);
      if (a <= 0) continue;
      // The smoothstep curve flattens both ends of the fade: a = 0.45 becomes about 0.43, for an
      // opacity near 0.18.
      SetColor(cr, kIceDeep, strength * a * a * (3 - 2 * a));
      // Whole-pixel squares don't overlap or leave soft edges, so the translucent colour is laid
      // down once per pixel.
      cairo_rectangle(cr, x, y, 1, 1);
      cairo_fill(cr);
    }
  }
  cairo_restore(cr);
}

// A set bit in mask means the wall goes on in that direction. The layers build up in order:
// ground, cast shadow, body texture, side rims, snow cap, front face, outline. Later layers hide
// the ragged ends of earlier ones, so their order matters.
void DrawWall(Canvas& c, int x0, int y0, WallKind kind, int mask, uint32_t seed) {
  cairo_t* cr = c.cr();
  const bool n = mask & fa::kNorth, e = mask & fa::kEast, s = mask & fa::kSouth,
             w = mask & fa::kWest;
  Rng rng(seed);
  // The ground under the rounded outer corners.
  DrawFloor(c, x0, y0, Floor::Snow, 0, seed + 11);
  BeginTile(cr, x0, y0);

  // On joined sides the body runs past the tile, so neither outline nor rounding shows there.
  const double kOut = 9, kR = 8;
  // An open side is inset by half a pixel: the 1.6 px outline then spans -0.3 to 1.3 and fully
  // covers the outermost pixel. A joined side lies 9 px outside, which still leaves at least 7 px
  // after the shadow's shift.
  double l = w ? -kOut : 0.5, r = e ? T + kOut : T - 0.5;
  double t = n ? -kOut : 0.5, b = s ? T + kOut : T - 0.5;
  // A corner is rounded only if both of its sides are open. If either one is joined, the corner
  // lies outside the tile and the wall must run straight to the edge.
  double rtl = (!n && !w) ? kR : 0, rtr = (!n && !e) ? kR : 0;
  double rbr = (!s && !e) ? kR : 0, rbl = (!s && !w) ? kR : 0;

  // Cast shadow on the snow, down and to the right.
  cairo_save(cr);
  cairo_translate(cr, 1.5, 2);
  CornerRect(cr, l, t, r, b, rtl, rtr, rbr, rbl);
  SetColor(cr, kIceDeep, 0.4);
  cairo_fill(cr);
  cairo_restore(cr);

  // This clip is nested inside the tile's clip and holds the texture, rims, cap and face within
  // the rounded body. Clipping uses up the path, which is why the outline has to build it again.
  CornerRect(cr, l, t, r, b, rtl, rtr, rbr, rbl);
  cairo_save(cr);
  cairo_clip(cr);

  const uint32_t top = kind == WallKind::Ice ? Mix(kIce, kIceDeep, 0.22) : kFir;
  const uint32_t face = kind == WallKind::Ice ? 0x6A9DD0 : kFirDark;
  const double faceH = 9;
  // An open south side gives its last 9 rows to the front face, from row 19 in a 28 px tile.
  const double faceTop = s ? 1e9 : T - faceH;
  SetColor(cr, top);
  cairo_paint(cr);

  if (kind == WallKind::Ice) {
    // Facets: engraved lines, light above and dark below, as if cut into the block.
    for (int i = 0; i < 1 + (mask % 2); ++i) {
      double x1 = rng.Uniform(6, 22), y1 = rng.Uniform(7, 13);
      double x2 = x1 + rng.Uniform(-5, 5), y2 = y1 + rng.Uniform(3, 7);
      cairo_set_line_width(cr, 1);
      SetColor(cr, 0xE4F2FC, 0.8);
      cairo_move_to(cr, x1, y1);
      cairo_line_to(cr, x2, y2);
      cairo_stroke(cr);
      SetColor(cr, kIceDeep, 0.5);
      cairo_move_to(cr, x1 + 1, y1 + 0.8);
      cairo_line_to(cr, x2 + 1, y2 + 0.8);
      cairo_stroke(cr);
    }
    // A frosted sheen across the block from the top-left light.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, T, T);
    AddStop(p, 0, 0xFFFFFF, 0.18);
    AddStop(p, 0.5, 0xFFFFFF, 0.0);
    AddStop(p, 1, kIceDeep, 0.12);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    // The context holds its own reference to the pattern, so ours can be dropped once the source
    // is set.
    cairo_pattern_destroy(p);
  } else {
    // Fir needles: short strokes in two greens.
    cairo_set_line_width(cr, 1);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Starting points reach 2 px beyond the tile so that the needles don't thin out toward its
    // edges, where joined hedges meet. Of the 70 strokes, 24 are dark.
    for (int i = 0; i < 70; ++i) {
      double x = rng.Uniform(-2, 30), y = rng.Uniform(-2, 30);
      double a = rng.Uniform(0, M_PI);
      SetColor(cr, (i % 3 == 0) ? kFirDark : Lighter(kFir, 0.25), 0.9);
      cairo_move_to(cr, x, y);
      cairo_line_to(cr, x + 3 * std::cos(a), y + 3 * std::sin(a));
      cairo_stroke(cr);
    }
    // Snow lying on the hedge in loose, uneven drifts; some stretches carry none.
    int clumps = rng.Int(3);
    for (int i = 0; i < clumps; ++i) {
      double cx = rng.Uniform(6, 22), cy = rng.Uniform(7, 17);
      int lumps = 2 + rng.Int(3);
      // Room for four lumps: the array fits as long as Int(3) returns no more than 2.
      double pts[4][3];
      for (int k = 0; k < lumps; ++k) {
        pts[k][0] = cx + rng.Uniform(-3.5, 3.5);
        pts[k][1] = cy + rng.Uniform(-1.2, 1.2);
        pts[k][2] = rng.Uniform(1.4, 2.8);
      }
      // The positions are stored because they are used twice, first for the shade and then for the
      // snow. All circles go into one path and are filled together, so overlapping shades don't
      // add up to darker spots.
      SetColor(cr, kFirDark, 0.7);
      for (int k = 0; k < lumps; ++k) {
        // Without a new sub-path, cairo would join one circle to the next with a straight line.
        cairo_new_sub_path(cr);
        cairo_arc(cr, pts[k][0] + 0.7, pts[k][1] + 1.1, pts[k][2], 0, 2 * M_PI);
      }
      cairo_fill(cr);
      SetColor(cr, kSnow);
      for (int k = 0; k < lumps; ++k) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, pts[k][0], pts[k][1], pts[k][2], 0, 2 * M_PI);
      }
      cairo_fill(cr);
    }
  }

  // Light from the top left: a bright rim on the left, a dark rim on the right.
  if (!w) {
    SetColor(cr, 0xFFFFFF, kind == WallKind::Ice ? 0.5 : 0.25);
    cairo_rectangle(cr, 0, 0, 3, T);
    cairo_fill(cr);
  }
  if (!e) {
    SetColor(cr, kNight, 0.25);
    cairo_rectangle(cr, T - 3.5, 0, 3.5, T);
    cairo_fill(cr);
  }
  // The north edge carries a cap of snow with a gently waving lower edge.
  if (!n) {
    // The wave has a period of 14 px, so a 28 px tile holds exactly two. At x = 0 and x = 28 the
    // edge is at 4.6, and the caps of walls joined side by side meet without a step. Another
    // period would have to divide the tile width too.
    auto capEdge = [](double x) { return 4.6 + 1.3 * std::sin(x * 2 * M_PI / 14.0); };
    cairo_move_to(cr, -1, 0);
    cairo_line_to(cr, T + 1, 0);
    // The same shape is drawn twice. This first one reaches 1.2 px lower and shows as a line of
    // shade beneath the snow.
    for (double x = T + 1; x >= -1; x -= 1) cairo_line_to(cr, x, capEdge(x) + 1.2);
    cairo_close_path(cr);
    SetColor(cr, kind == WallKind::Ice ? kIceDeep : kFirDark, 0.6);
    cairo_fill(cr);
    cairo_move_to(cr, -1, 0);
    cairo_line_to(cr, T + 1, 0);
    for (double x = T + 1; x >= -1; x -= 1) cairo_line_to(cr, x, capEdge(x));
    cairo_close_path(cr);
    SetColor(cr, kSnow);
    cairo_fill(cr);
    SetColor(cr, 0xFFFFFF);
    cairo_rectangle(cr, 0, 1, T, 1.2);
    cairo_fill(cr);
  }
  // The front face shows where the wall ends toward the viewer.
  if (!s) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, faceTop, 0, T);
    AddStop(p, 0, face);
    AddStop(p, 1, Darker(face, 0.35));
    cairo_set_source(cr, p);
    cairo_rectangle(cr, -1, faceTop, T + 2, faceH + 1);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    if (kind == WallKind::Ice) {
      // Vertical glints in the ice face.
      for (int i = 0; i < 3; ++i) {
        // Glints stand near 4, 13 and 22, shifted by at most 1.5, so none is cut by the tile's
        // side.
        double x = 4 + i * 9 + rng.Uniform(-1.5, 1.5);
        SetColor(cr, 0xD8ECFA, 0.55);
        cairo_rectangle(cr, x, faceTop + 2, 1.2, faceH - 4);
        cairo_fill(cr);
      }
    } else {
      cairo_set_line_width(cr, 1);
      for (int i = 0; i < 12; ++i) {
        double x = rng.Uniform(0, T);
        SetColor(cr, Lighter(kFirDark, 0.2), 0.8);
        cairo_move_to(cr, x, faceTop + 1);
        cairo_line_to(cr, x + rng.Uniform(-1.5, 1.5), faceTop + rng.Uniform(4, 8));
        cairo_stroke(cr);
      }
    }
    // The lip between the top and the front: a thin line of light, with a few icicles.
    SetColor(cr, 0xFFFFFF, 0.85);
    cairo_rectangle(cr, 0, faceTop - 0.5, T, 1.3);
    cairo_fill(cr);
    for (int i = 0; i < 2; ++i) {
      // The icicles hang near x = 6 and 18, and their tips end 4 to 6.5 px down, still on the 9 px
      // face.
      double x = 6 + i * 12 + rng.Uniform(-2, 2);
      cairo_move_to(cr, x - 1.5, faceTop + 0.5);
      cairo_line_to(cr, x + 1.5, faceTop + 0.5);
      cairo_line_to(cr, x, faceTop + rng.Uniform(4, 6.5));
      cairo_close_path(cr);
      SetColor(cr, 0xEAF6FF, 0.95);
      cairo_fill(cr);
    }
  }
  // The body clip must go before the outline is stroked, as it would cut off the outer half of the
  // line. The tile's clip stays and hides the parts of the outline on joined sides. Line width and
  // cap also return to their earlier values.
  cairo_restore(cr);  // body clip

  // Outline only where the wall meets open ground.
  CornerRect(cr, l, t, r, b, rtl, rtr, rbr, rbl);
  SetColor(cr, kOutline);
  cairo_set_line_width(cr, 1.6);
  cairo_stroke(cr);
  cairo_restore(cr);
  (void)e;
}

void DrawFootprints(cairo_t* cr, int x0, int y0) {
  BeginTile(cr, x0, y0);
  for (int i = 0; i < 3; ++i) {
    // The prints alternate between x = 10 and 17 while y goes 22, 14, 6, so the trail leads up the
    // tile.
    double x = (i % 2 == 0) ? 10 : 17, y = 22 - i * 8;
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, 1.0, 1.6);
    SetColor(cr, kSnowShadow, 0.9);
    cairo_arc(cr, 0, 0, 2.2, 0, 2 * M_PI);
    cairo_fill(cr);
    SetColor(cr, kIceDeep, 0.35);
    cairo_arc(cr, 0.3, 0.4, 1.3, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_restore(cr);
  }
  cairo_restore(cr);
}

void DrawTreeBed(cairo_t* cr, int x0, int y0) {
  BeginTile(cr, x0, y0);
  cairo_save(cr);
  cairo_translate(cr, 14, 15);
  // Flattens the circles below into ovals: the mound's radius of 11 becomes about 6 in height.
  cairo_scale(cr, 1.0, 0.55);
  Glow(cr, 1.5, 3, 14, kIceDeep, 0.35);
  cairo_arc(cr, 0, 0, 11, 0, 2 * M_PI);
  cairo_pattern_t* p = cairo_pattern_create_radial(-4, -6, 1, 0, 0, 12);
  AddStop(p, 0, 0xFFFFFF);
  AddStop(p, 1, kSnowShade);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_restore(cr);
  // Fallen needles.
  SetColor(cr, kFir, 0.8);
  cairo_set_line_width(cr, 0.9);
  // These are tile coordinates, used after the flattening is undone. All four needles lie outside
  // the mound, on the ground around it.
  const double needles[][4] = {{5, 21, 8, 23}, {21, 8, 23, 6}, {19, 22, 22, 21}, {6, 7, 8, 9}};
  for (const auto& nd : needles) {
    cairo_move_to(cr, nd[0], nd[1]);
    cairo_line_to(cr, nd[2], nd[3]);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

void DrawBonusPad(cairo_t* cr, int x0, int y0) {
  BeginTile(cr, x0, y0);
  Glow(cr, 14, 14, 13, kOrange, 0.35);
  for (int i = 0; i < 6; ++i) {
    // Six stones, 60 degrees apart and starting at 30, so the first is at about 22.7, 18.5.
    double a = i * M_PI / 3 + M_PI / 6;
    double x = 14 + 10 * std::cos(a), y = 14 + 9 * std::sin(a);
    cairo_arc(cr, x, y, 2.4, 0, 2 * M_PI);
    FillOutline(cr, 0x8FA3BF, 0.8);
    // Clears any path left from the stone, so that the snow's arc isn't connected to it. The same
    // step follows FillOutline in the other drawings.
    cairo_new_path(cr);
    SetColor(cr, kSnow);
    cairo_arc(cr, x - 0.4, y - 1.1, 1.5, M_PI, 2 * M_PI);
    cairo_fill(cr);
  }
  Sparkle(cr, 14, 14, 3, kGold, 0.9);
  cairo_restore(cr);
}

void DrawSpiritDen(cairo_t* cr, int x0, int y0) {
  BeginTile(cr, x0, y0);
  Glow(cr, 14, 14, 13, 0x8A5CD0, 0.25);
  cairo_set_line_width(cr, 1.4);
  SetColor(cr, kIceDeep, 0.8);
  cairo_arc(cr, 14, 14, 10, 0, 2 * M_PI);
  cairo_stroke(cr);
  SetColor(cr, kIceDeep, 0.55);
  cairo_set_line_width(cr, 1);
  cairo_arc(cr, 14, 14, 6.5, 0, 2 * M_PI);
  cairo_stroke(cr);
  // Runes on the ring.
  for (int i = 0; i < 4; ++i) {
    double a = i * M_PI / 2 + M_PI / 4;
    // A radius of 8.3 puts the runes midway between the rings of 10 and 6.5, on the diagonals.
    double x = 14 + 8.3 * std::cos(a), y = 14 + 8.3 * std::sin(a);
    SetColor(cr, kNight, 0.7);
    cairo_move_to(cr, x - 1.2, y - 1.2);
    cairo_line_to(cr, x + 1.2, y + 1.2);
    cairo_move_to(cr, x + 1.2, y - 1.2);
    cairo_line_to(cr, x, y);
    cairo_stroke(cr);
  }
  Sparkle(cr, 14, 14, 2.5, 0xFFFFFF, 0.9);
  cairo_restore(cr);
}

void DrawStartMat(cairo_t* cr, int x0, int y0) {
  BeginTile(cr, x0, y0);
  // The shadow is the mat's own shape moved 1.5 px right and down, and has to be drawn first.
  SetColor(cr, kIceDeep, 0.3);
  RoundedRect(cr, 5.5, 6.5, 19, 17, 3);
  cairo_fill(cr);
  RoundedRect(cr, 4, 5, 19, 17, 3);
  FillOutline(cr, kBerry, 1);
  cairo_new_path(cr);
  // Woven stripes.
  for (int i = 0; i < 3; ++i) {
    SetColor(cr, kOrange, 0.9);
    cairo_rectangle(cr, 6, 8 + i * 5, 15, 1.8);
    cairo_fill(cr);
  }
  SetColor(cr, 0xFFFFFF, 0.35);
  cairo_rectangle(cr, 5, 6, 17, 1);
  cairo_fill(cr);
  cairo_restore(cr);
}

// Paints its own opaque ground, so it needs no floor beneath it. The grain seed is fixed instead
// of coming from the atlas seed.
void DrawPath(Canvas& c, int x0, int y0) {
  cairo_t* cr = c.cr();
  BeginTile(cr, x0, y0);
  SetColor(cr, 0xC9D9EE);
  cairo_paint(cr);
  cairo_restore(cr);
  c.Grain(x0, y0, T, T, 5, 4242);
}

void DrawPebbles(cairo_t* cr, int x0, int y0) {
  BeginTile(cr, x0, y0);
  const double stones[][3] = {{9, 17, 3.2}, {17, 20, 2.4}, {18, 10, 1.8}};
  for (const auto& st : stones) {
    SetColor(cr, kIceDeep, 0.35);
    cairo_arc(cr, st[0] + 1, st[1] + 1.2, st[2], 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_save(cr);
    cairo_translate(cr, st[0], st[1]);
    cairo_scale(cr, 1.2, 0.9);
    cairo_arc(cr, 0, 0, st[2], 0, 2 * M_PI);
    // The path keeps its oval shape when the scale is undone. Restoring before FillOutline keeps
    // the outline equally thick all round.
    cairo_restore(cr);
    FillOutline(cr, 0x7F93B2, 0.8);
    cairo_new_path(cr);
    SetColor(cr, kSnow);
    cairo_arc(cr, st[0] - 0.3, st[1] - st[2] * 0.45, st[2] * 0.8, M_PI * 1.05, M_PI * 1.95);
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

void DrawTwig(cairo_t* cr, int x0, int y0) {
  BeginTile(cr, x0, y0);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  SetColor(cr, kIceDeep, 0.3);
  cairo_set_line_width(cr, 2.2);
  // The shadow is the main stem shifted by 1 px both ways; it is drawn before the wood so that it
  // lies beneath.
  cairo_move_to(cr, 6, 20);
  cairo_line_to(cr, 22, 12);
  cairo_stroke(cr);
  SetColor(cr, kWood);
  cairo_set_line_width(cr, 1.8);
  cairo_move_to(cr, 5, 19);
  cairo_line_to(cr, 21, 11);
  cairo_move_to(cr, 14, 15);
  cairo_line_to(cr, 16, 20);
  cairo_stroke(cr);
  const double berries[][2] = {{17, 21}, {19.5, 20.5}};
  for (const auto& b : berries) {
    cairo_arc(cr, b[0], b[1], 1.8, 0, 2 * M_PI);
    FillOutline(cr, kBerry, 0.7);
    cairo_new_path(cr);
    SetColor(cr, 0xFFFFFF, 0.8);
    cairo_arc(cr, b[0] - 0.6, b[1] - 0.6, 0.5, 0, 2 * M_PI);
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

// Fills 16 wall tiles, 4 plain grounds, 4 shadows and 8 marked tiles: 32 in all, as many 28 px
// tiles as a 112 by 224 picture holds. A tile's seed is a fixed offset from the atlas seed, so
// redrawing one tile differently leaves the random details of the others alone.
void MakeAtlas(const std::string& root, const std::string& name, WallKind kind, Floor floor,
               uint32_t seed) {
  Canvas c(T * fa::kColumns, T * fa::kRows);
  cairo_t* cr = c.cr();
  for (int mask = 0; mask < 16; ++mask) {
    fa::TilePos p = fa::Wall(mask);
    DrawWall(c, p.col * T, p.row * T, kind, mask, seed + 100 + mask);
  }
  for (int v = 0; v < 4; ++v) {
    fa::TilePos p = fa::Ground(v);
    // Variant 0 has no sparkles; variants 1 to 3 have as many as their number.
    DrawFloor(c, p.col * T, p.row * T, floor, v == 0 ? 0 : v, seed + 200 + v);
  }
  auto floorAt = [&](fa::TilePos p, int sparkles, uint32_t s) {
    DrawFloor(c, p.col * T, p.row * T, floor, sparkles, s);
  };
  // The shadows are translucent, so the floor must already be in place under them.
  floorAt(fa::kShadowNorth, 0, seed + 300);
  DrawShadow(c, fa::kShadowNorth.col * T, fa::kShadowNorth.row * T, true, false, false);
  floorAt(fa::kShadowWest, 0, seed + 301);
  DrawShadow(c, fa::kShadowWest.col * T, fa::kShadowWest.row * T, false, true, false);
  floorAt(fa::kShadowNorthWest, 0, seed + 302);
  DrawShadow(c, fa::kShadowNorthWest.col * T, fa::kShadowNorthWest.row * T, true, true, false);
  floorAt(fa::kShadowCorner, 0, seed + 303);
  DrawShadow(c, fa::kShadowCorner.col * T, fa::kShadowCorner.row * T, false, false, true);

  floorAt(fa::kFootprints, 0, seed + 400);
  DrawFootprints(cr, fa::kFootprints.col * T, fa::kFootprints.row * T);
  floorAt(fa::kTreeBed, 0, seed + 401);
  DrawTreeBed(cr, fa::kTreeBed.col * T, fa::kTreeBed.row * T);
  floorAt(fa::kBonusPad, 0, seed + 402);
  DrawBonusPad(cr, fa::kBonusPad.col * T, fa::kBonusPad.row * T);
  floorAt(fa::kSpiritDen, 0, seed + 403);
  DrawSpiritDen(cr, fa::kSpiritDen.col * T, fa::kSpiritDen.row * T);

  floorAt(fa::kPlayerStart, 0, seed + 500);
  DrawStartMat(cr, fa::kPlayerStart.col * T, fa::kPlayerStart.row * T);
  if (floor == Floor::Snow) {
    DrawPath(c, fa::kPath.col * T, fa::kPath.row * T);
  } else {
    // In the pond atlas the path tile is ordinary pond ground.
    floorAt(fa::kPath, 0, seed + 501);
  }
  floorAt(fa::kPebbles, 0, seed + 502);
  DrawPebbles(cr, fa::kPebbles.col * T, fa::kPebbles.row * T);
  floorAt(fa::kTwigs, 0, seed + 503);
  DrawTwig(cr, fa::kTwigs.col * T, fa::kTwigs.row * T);
  c.Save(root, name, false);
}

}  // namespace

// The seeds are constants, so repeated runs draw the same pictures. The reproducibility test
// compares the files byte for byte, and the built files must be made again after any change to a
// seed or to the order of random draws.
void MakeTiles(const std::string& root) {
  MakeAtlas(root, "data/gfx/snow.png", WallKind::Ice, Floor::Snow, 1000);
  MakeAtlas(root, "data/gfx/snow2.png", WallKind::Hedge, Floor::Pond, 2000);
}

}  // namespace frostart
