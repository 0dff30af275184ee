// The level's own pieces: glass tubes, tissue walls, the one-way chevron, side pipes, entrance and
// exits, the replicator pod, spark emitter halves and the mutagen capsule.
//
// Tubes, walls, side pipes, the chevron and the tinted emitter half are drawn in neutral greys:
// the level multiplies them by its tint.
#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "textures.h"

namespace helixart {
namespace {

double Clamp01(double v) {
  return std::clamp(v, 0.0, 1.0);
}
double SmoothStep(double e0, double e1, double x) {
  const double t = Clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}
Rgba Scale(const Rgba& c, double k) {
  return {c.r * k, c.g * k, c.b * k, c.a};
}
Rgba Add(const Rgba& c, double k) {
  return {c.r + k, c.g + k, c.b + k, c.a};
}

// Light from the top left and slightly towards the viewer.
struct Light {
  double x = -0.45, y = -0.6, z = 0.66;
};

struct Shading {
  double diffuse;
  double specular;
};

// Shading of a cylinder (or sphere) cross-section: `r` is the distance from the axis over the
// radius, (nx, ny) the in-plane direction away from the axis.
Shading Cylinder(double r, double nx, double ny, double shininess = 40) {
  const Light l;
  const double len = std::sqrt(l.x * l.x + l.y * l.y + l.z * l.z);
  const double lx = l.x / len, ly = l.y / len, lz = l.z / len;
  r = std::min(r, 1.0);
  const double h = std::sqrt(std::max(0.0, 1 - r * r));
  const double Nx = nx * r, Ny = ny * r, Nz = h;
  const double diffuse = std::max(0.0, Nx * lx + Ny * ly + Nz * lz);
  double hx = lx, hy = ly, hz = lz + 1;
  const double hl = std::sqrt(hx * hx + hy * hy + hz * hz);
  hx /= hl;
  hy /= hl;
  hz /= hl;
  const double spec = std::pow(std::max(0.0, Nx * hx + Ny * hy + Nz * hz), shininess);
  return {diffuse, spec};
}

// The dark fluid between tubes; it tiles, so neighbouring tube cells meet without a seam.
Rgba Cytoplasm(double x, double y) {
  const double n = TileFbm(x / 16, y / 16, 4, 7, 3);
  const double fine = TileNoise(x / 4, y / 4, 16, 9);
  const double k = 0.75 + 0.5 * n + 0.12 * fine;
  Rgba c = Scale(FromHex(0x1A2F33), k);
  // A few faint vesicles in the corners, where no tube ever reaches.
  static const std::array<std::array<double, 3>, 4> kVesicles = {
      {{6.5, 7, 3.2}, {57, 5.5, 2.4}, {58, 57.5, 3.6}, {7, 58, 2.2}}};
  for (const auto& v : kVesicles) {
    const double d = std::hypot(x - v[0], y - v[1]);
    const double ring = 1 - SmoothStep(0.0, 0.9, std::abs(d - v[2]));
    c = Add(c, 0.05 * ring);
    if (d < v[2]) c = Add(c, 0.025);
  }
  return c;
}

constexpr double kTubeRadius = 17.0;

// One open-neighbour mask's glass tube: arms from the centre to each open side, a bulb where
// three or four meet, a rounded end where only one leaves, and half a joint ring at every open
// side (the neighbour draws the other half). The shape is a smooth distance field, so junctions
// flow into each other without seams.
double SmoothMin(double a, double b, double k) {
  const double h = std::clamp(0.5 + 0.5 * (b - a) / k, 0.0, 1.0);
  return b + (a - b) * h - k * h * (1 - h);
}

double TubeField(int mask, double px, double py) {
  const double cx = 32, cy = 32;
  static const int kDx[4] = {0, 1, 0, -1}, kDy[4] = {-1, 0, 1, 0};
  int arms = 0;
  for (int b = 0; b < 4; ++b) arms += (mask >> b) & 1;
  const bool straight = mask == 5 || mask == 10;
  const double node = arms == 0 ? 21.0 : arms >= 3 ? 19.0 : arms == 1 ? 18.0 : 17.0;
  double f = 1e9;
  for (int b = 0; b < 4; ++b) {
    if (!((mask >> b) & 1)) continue;
    // Arm from the centre to well past the side: the field is the same as the neighbour's there.
    const double vx = kDx[b] * 48.0, vy = kDy[b] * 48.0, l2 = vx * vx + vy * vy;
    const double t = std::clamp(((px - cx) * vx + (py - cy) * vy) / l2, 0.0, 1.0);
    const double d = std::hypot(px - (cx + vx * t), py - (cy + vy * t));
    f = f > 1e8 ? d : SmoothMin(f, d, 5.0);
  }
  if (!straight) {
    const double d = std::hypot(px - cx, py - cy) * kTubeRadius / node;
    f = f > 1e8 ? d : SmoothMin(f, d, 4.0);
  }
  return std::max(f, 0.0);
}

Rgba TubePixel(int mask, double x, double y) {
  Rgba bg = Cytoplasm(x, y);
  const double shadow = TubeField(mask, x - 2.5, y - 3.5) / kTubeRadius;
  if (shadow < 1.25) bg = Scale(bg, 0.4 + 0.6 * SmoothStep(0.8, 1.25, shadow));

  // Joint rings at the open sides.
  for (int b = 0; b < 4; ++b) {
    if (!((mask >> b) & 1)) continue;
    const double along = b == 0 ? y : b == 1 ? 64 - x : b == 2 ? 64 - y : x;
    const double across = (b == 0 || b == 2) ? x - 32 : y - 32;
    const double cr = kTubeRadius + 1.8;
    if (along < 2.6 && std::abs(across) < cr) {
      const double rr = std::abs(across) / cr;
      const double sx = (b == 0 || b == 2) ? (across < 0 ? -1 : 1) : 0;
      const double sy = (b == 1 || b == 3) ? (across < 0 ? -1 : 1) : 0;
      const Shading s = Cylinder(rr, sx, sy, 25);
      Rgba c = Scale(FromHex(0xC8D6D8), 0.35 + 0.7 * s.diffuse);
      c = Add(c, 0.3 * s.specular);
      if (along < 0.8) c = Scale(c, 0.75);  // the seam between the two halves
      if (rr > 0.9) c = Scale(c, 0.5);
      return c;
    }
  }

  const double f = TubeField(mask, x, y);
  const double r = f / kTubeRadius;
  if (r >= 1.0) return bg;
  // Direction away from the axis: the field's gradient.
  const double e = 0.35;
  double nx = TubeField(mask, x + e, y) - TubeField(mask, x - e, y);
  double ny = TubeField(mask, x, y + e) - TubeField(mask, x, y - e);
  const double nl = std::hypot(nx, ny);
  if (nl > 1e-9) nx /= nl, ny /= nl;
  const Shading s = Cylinder(r, nx, ny);
  Rgba out;
  if (r > 0.91) {
    out = Scale(FromHex(0x3C4C50), 0.75 + 0.55 * s.diffuse);
  } else if (r > 0.73) {
    // The glass wall, brightest where the light meets it, more opaque towards its rim.
    Rgba glass = Scale(FromHex(0xE6F0F2), 0.45 + 0.7 * s.diffuse);
    glass.a = 0.6 + 0.35 * SmoothStep(0.73, 0.91, r);
    out = Over(glass, bg);
  } else {
    // Fluid seen through the glass: the dark cytoplasm shows, so the dots shine in it.
    Rgba fluid = Scale(FromHex(0x9FB4B8), 0.5 + 0.5 * s.diffuse);
    fluid.a = 0.5 + 0.2 * r;
    out = Over(fluid, Scale(bg, 0.9));
    if (r > 0.68) out = Scale(out, 0.78);  // the inner face of the glass
    // A faint caustic on the far (lower right) side.
    const double far = std::max(0.0, nx * 0.6 + ny * 0.8);
    out = Add(out, 0.16 * far * SmoothStep(0.4, 0.68, r));
  }
  out.a = 1;
  return Add(out, 0.8 * s.specular);
}

void DrawTube(Canvas& c, int mask) {
  c.Shade(3, [mask](double x, double y) { return TubePixel(mask, x, y); });
}

// A tissue cell filling the square, lit from its middle so that it looks right turned by any
// multiple of 90 degrees; neighbouring walls meet as a sheet of cells.
Rgba WallPixel(double x, double y) {
  const double dx = x - 32, dy = y - 32;
  const double theta = std::atan2(dy, dx);
  const double a = 27.2 + 0.9 * std::sin(3 * theta + 0.7) + 0.6 * std::sin(5 * theta + 2.1);
  const double s = std::pow(std::pow(std::abs(dx) / a, 4) + std::pow(std::abs(dy) / a, 4), 0.25);
  const double edge = (s - 1) * a;  // pixels outside the membrane (negative inside)
  const Rgba gap = Scale(FromHex(0x142428), 0.8 + 0.4 * TileNoise(x / 6, y / 6, 11, 3));
  if (edge > 1.6) return gap;
  // Cytoplasm of the cell: granular, domed towards the middle.
  const double grain = TileFbm(x / 9, y / 9, 7, 21, 3);
  const double speck = TileNoise(x / 2.2, y / 2.2, 29, 5);
  const double dome = 1 - Clamp01(s * s);
  Rgba body = Scale(FromHex(0x7D8F93), 0.62 + 0.3 * dome + 0.3 * (grain - 0.5) + 0.1 * speck);

  // Organelles: a nucleus with its nucleolus, a mitochondrion and a few vesicles.
  const double ndx = (x - 40.5) / 10.0, ndy = (y - 23.5) / 8.5;
  const double nd = std::sqrt(ndx * ndx + ndy * ndy);
  if (nd < 1.0) {
    const double chrom = TileNoise(x / 2.5, y / 2.5, 26, 13);
    Rgba nuc = Scale(FromHex(0x5E7074), 0.85 + 0.35 * chrom + 0.25 * (1 - nd));
    if (nd > 0.84) nuc = FromHex(0xB7C7CA);
    const double nucleolus = std::hypot(x - 42.5, y - 21.5);
    if (nucleolus < 2.8) nuc = Scale(FromHex(0x33433F), 1.0 + 0.3 * (nucleolus / 2.8));
    body = nuc;
  } else if (nd < 1.18) {
    body = Scale(body, 0.8);  // a soft shadow round the nucleus
  }
  // Mitochondrion: a capsule with folded inner membranes.
  {
    const double ux = 0.8, uy = 0.6;  // its axis
    const double px = x - 21, py = y - 40;
    const double along = std::clamp(px * ux + py * uy, -6.0, 6.0);
    const double qx = px - ux * along, qy = py - uy * along;
    const double d = std::hypot(qx, qy);
    if (d < 3.6) {
      Rgba m = FromHex(0xA9BBBE);
      if (d < 2.7) {
        const double fold = std::sin((px * ux + py * uy) * 1.9);
        m = Scale(FromHex(0x72868A), 0.9 + 0.25 * fold);
      }
      body = m;
    }
  }
  static const std::array<std::array<double, 3>, 4> kVesicles = {
      {{20, 21, 2.6}, {44, 44, 3.0}, {36, 50, 1.9}, {15, 31, 1.6}}};
  for (const auto& v : kVesicles) {
    const double d = std::hypot(x - v[0], y - v[1]);
    if (d < v[2] + 0.6) body = d > v[2] - 0.8 ? FromHex(0xC3D1D3) : Scale(body, 0.85);
  }
  // The membrane: a bright line with a darker inner edge.
  if (edge > -1.2) return Lerp(FromHex(0xBCCBCD), gap, SmoothStep(0.2, 1.6, edge));
  if (edge > -3.2) body = Scale(body, 0.72);
  return body;
}

// A length of pipe for the replicator's sides, the same upside down and mirrored.
Rgba SidePipePixel(double x, double y) {
  const double across = (x - 8) / 7.5;  // -1..1 over the pipe
  if (std::abs(across) >= 1) return FromHex(0x142428);
  const Shading s = Cylinder(std::abs(across), across < 0 ? -1 : 1, 0, 20);
  // Symmetric lighting: the right-hand copies are mirrored, so the pipe is lit from the front.
  const double front = std::sqrt(std::max(0.0, 1 - across * across));
  const double band = std::abs(y - 16);  // ribs towards both ends
  double k = 0.45 + 0.5 * front + 0.15 * s.diffuse;
  if (band > 11.5)
    k *= (band > 14 ? 0.6 : 1.15);
  else if (std::fmod(band, 4.0) < 1.0)
    k *= 0.82;
  Rgba c = Scale(FromHex(0xD8E4E6), k);
  if (std::abs(across) > 0.85) c = Scale(c, 0.55);
  return Add(c, 0.35 * std::pow(front, 24));
}

// The one-way chevron: two arrow heads pointing up, which the game turns to the allowed way.
void DrawChevron(Canvas& cv) {
  cairo_t* cr = cv.cr();
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int i = 0; i < 2; ++i) {
    const double y = 26 + i * 14;
    cairo_move_to(cr, 21, y + 8);
    cairo_line_to(cr, 32, y - 3);
    cairo_line_to(cr, 43, y + 8);
    SetColor(cr, kOutline, 0.75);
    cairo_set_line_width(cr, 7.5);
    cairo_stroke_preserve(cr);
    SetColor(cr, i == 0 ? 0xFFFFFF : 0xC4D2D4, 0.95);
    cairo_set_line_width(cr, 4.2);
    cairo_stroke_preserve(cr);
    SetColor(cr, 0xFFFFFF, 0.9);
    cairo_set_line_width(cr, 1.4);
    cairo_translate(cr, -0.6, -0.8);
    cairo_stroke(cr);
    cairo_translate(cr, 0.6, 0.8);
  }
}

// A round membrane hatch facing up: the ring, a mouth towards the tube, and an iris in the
// middle that is closed (`open` = 0) or wide open (1).
void DrawHatch(Canvas& cv, uint32_t ring, uint32_t inner, double open, bool arrowsIn) {
  cairo_t* cr = cv.cr();
  const double cx = 32, cy = 32;
  // Socket shadow and ring.
  SetColor(cr, 0x000000, 0.4);
  cairo_arc(cr, cx + 1.5, cy + 2, 25, 0, 2 * M_PI);
  cairo_fill(cr);
  // The neck towards the open side (up).
  RoundedRect(cr, cx - 11, 0, 22, 20, 3);
  SetColor(cr, kOutline);
  cairo_fill(cr);
  RoundedRect(cr, cx - 9, 0, 18, 20, 2);
  cairo_pattern_t* neck = cairo_pattern_create_linear(cx - 9, 0, cx + 9, 0);
  AddStop(neck, 0, Mix(ring, 0xFFFFFF, 0.5));
  AddStop(neck, 0.5, ring);
  AddStop(neck, 1, Mix(ring, kOutline, 0.6));
  cairo_set_source(cr, neck);
  cairo_fill(cr);
  cairo_pattern_destroy(neck);

  cairo_arc(cr, cx, cy, 25, 0, 2 * M_PI);
  SetColor(cr, kOutline);
  cairo_fill(cr);
  cairo_pattern_t* rim = cairo_pattern_create_linear(cx - 20, cy - 20, cx + 20, cy + 20);
  AddStop(rim, 0, Mix(ring, 0xFFFFFF, 0.55));
  AddStop(rim, 0.5, ring);
  AddStop(rim, 1, Mix(ring, kOutline, 0.65));
  cairo_set_source(cr, rim);
  cairo_arc(cr, cx, cy, 23.5, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(rim);
  // Studs round the ring.
  for (int i = 0; i < 8; ++i) {
    const double a = i * M_PI / 4 + M_PI / 8;
    const double sx = cx + std::cos(a) * 20, sy = cy + std::sin(a) * 20;
    SetColor(cr, kOutline, 0.7);
    cairo_arc(cr, sx + 0.4, sy + 0.5, 1.7, 0, 2 * M_PI);
    cairo_fill(cr);
    SetColor(cr, 0xFFFFFF, 0.75);
    cairo_arc(cr, sx - 0.3, sy - 0.4, 1.0, 0, 2 * M_PI);
    cairo_fill(cr);
  }
  // The well.
  cairo_arc(cr, cx, cy, 16.5, 0, 2 * M_PI);
  SetColor(cr, kOutline);
  cairo_fill(cr);
  cairo_pattern_t* well = cairo_pattern_create_radial(cx, cy, 1, cx, cy, 16);
  AddStop(well, 0, Mix(inner, 0xFFFFFF, 0.6 * open));
  AddStop(well, 0.6, inner, 0.6 + 0.4 * open);
  AddStop(well, 1, Mix(inner, kOutline, 0.7));
  cairo_set_source(cr, well);
  cairo_arc(cr, cx, cy, 15.5, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(well);
  // Iris blades: six petals that leave a hole of radius `open` * 12.
  const double hole = 1.0 + open * 11.5;
  for (int i = 0; i < 6; ++i) {
    const double a = i * M_PI / 3 + 0.3;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, a);
    cairo_move_to(cr, hole, 0);
    cairo_curve_to(cr, hole + 4, -6, 12, -11, 15.5, -6);
    cairo_arc(cr, 0, 0, 15.5, -0.4, 0.75);
    cairo_line_to(cr, hole * std::cos(1.05), hole * std::sin(1.05));
    cairo_close_path(cr);
    cairo_pattern_t* blade = cairo_pattern_create_linear(0, -10, 0, 10);
    AddStop(blade, 0, Mix(ring, 0xFFFFFF, 0.25));
    AddStop(blade, 1, Mix(ring, kOutline, 0.55));
    cairo_set_source(cr, blade);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(blade);
    SetColor(cr, kOutline, 0.8);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    cairo_restore(cr);
  }
  if (open > 0.5) Glow(cr, cx, cy, hole + 3, Mix(inner, 0xFFFFFF, 0.5), 0.9);
  // Arrows on the ring pointing inwards (entrance) or outwards (exit) along the mouth.
  SetColor(cr, 0xFFFFFF, 0.85);
  const double ay = arrowsIn ? 9.5 : 5.5, tip = arrowsIn ? 4 : -4;
  cairo_move_to(cr, cx - 4, ay);
  cairo_line_to(cr, cx, ay + tip);
  cairo_line_to(cr, cx + 4, ay);
  cairo_set_line_width(cr, 2);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
  // Highlight of the light from the top left.
  cairo_arc(cr, cx, cy, 22, M_PI * 1.05, M_PI * 1.45);
  SetColor(cr, 0xFFFFFF, 0.5);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
}

// The replicator: a pod between the two side pipes with a glass dome in which new enemies form.
// Its glass is see-through, because the flash and the forming enemy are drawn beneath it; the
// row of green lights is drawn on its dark panel below the dome.
void DrawReplicator(Canvas& cv) {
  cairo_t* cr = cv.cr();
  // Clamps where the side pipes enter the pod (the pipes themselves are drawn beneath).
  for (int side = 0; side < 2; ++side) {
    const double x = side == 0 ? 15 : 94;
    for (int k = 0; k < 2; ++k) {
      const double y = k == 0 ? 6 : 52;
      RoundedRect(cr, x, y, 19, 6, 2);
      SetColor(cr, kOutline);
      cairo_fill(cr);
      RoundedRect(cr, x + 1, y + 1, 17, 4, 1.5);
      SetColor(cr, Mix(kSteel, 0xFFFFFF, 0.2));
      cairo_fill(cr);
    }
  }
  // Pod body.
  const double left = 31, right = 97, top = 3, bottom = 62;
  RoundedRect(cr, left + 2, top + 3, right - left, bottom - top, 16);
  SetColor(cr, 0x000000, 0.45);
  cairo_fill(cr);
  RoundedRect(cr, left, top, right - left, bottom - top, 16);
  SetColor(cr, kOutline);
  cairo_fill(cr);
  RoundedRect(cr, left + 1.5, top + 1.5, right - left - 3, bottom - top - 3, 15);
  cairo_pattern_t* body = cairo_pattern_create_linear(left, top, right, bottom);
  AddStop(body, 0, Mix(kSteel, 0xFFFFFF, 0.45));
  AddStop(body, 0.45, kSteel);
  AddStop(body, 1, Mix(kSteel, kOutline, 0.7));
  cairo_set_source(cr, body);
  cairo_fill(cr);
  cairo_pattern_destroy(body);
  // Magenta enzyme bands down both flanks.
  for (int side = 0; side < 2; ++side) {
    const double x = side == 0 ? left + 4 : right - 9;
    RoundedRect(cr, x, top + 14, 5, bottom - top - 24, 2.5);
    SetColor(cr, Mix(kEnzyme, kOutline, side ? 0.45 : 0.1));
    cairo_fill(cr);
    RoundedRect(cr, x + 1, top + 15, 1.5, bottom - top - 28, 0.7);
    SetColor(cr, 0xFFFFFF, side ? 0.25 : 0.55);
    cairo_fill(cr);
  }
  // Rivets.
  for (double x : {left + 7.0, right - 7.0})
    for (double y : {top + 8.0, bottom - 8.0}) {
      SetColor(cr, kOutline, 0.8);
      cairo_arc(cr, x + 0.4, y + 0.5, 1.6, 0, 2 * M_PI);
      cairo_fill(cr);
      SetColor(cr, 0xFFFFFF, 0.7);
      cairo_arc(cr, x - 0.3, y - 0.3, 0.9, 0, 2 * M_PI);
      cairo_fill(cr);
    }
  // Glass dome window over the chamber: x 36..92, y 8..42; cut out, then refilled translucent.
  RoundedRect(cr, 38, 7, 52, 37, 13);
  SetColor(cr, kOutline);
  cairo_set_line_width(cr, 3);
  cairo_stroke_preserve(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_pattern_t* glass = cairo_pattern_create_linear(0, 7, 0, 44);
  AddStop(glass, 0, kMembrane, 0.42);
  AddStop(glass, 0.5, kCytoplasm, 0.18);
  AddStop(glass, 1, kMembrane, 0.32);
  cairo_set_source(cr, glass);
  cairo_fill(cr);
  cairo_pattern_destroy(glass);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  // Reflections on the dome.
  SetColor(cr, 0xFFFFFF, 0.55);
  cairo_move_to(cr, 45, 30);
  cairo_curve_to(cr, 44, 18, 50, 12, 62, 11);
  cairo_set_line_width(cr, 2.2);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
  SetColor(cr, 0xFFFFFF, 0.3);
  cairo_move_to(cr, 68, 11);
  cairo_line_to(cr, 74, 11);
  cairo_stroke(cr);
  // Light panel: the waiting enemies light green lines at y 44..56.
  RoundedRect(cr, 53, 43, 22, 16, 3);
  SetColor(cr, kOutline);
  cairo_fill(cr);
  RoundedRect(cr, 54.5, 44.5, 19, 13, 2);
  SetColor(cr, 0x0A1C20);
  cairo_fill(cr);
  for (int k = 0; k < 7; ++k) {
    SetColor(cr, kNucleus, 0.12);
    cairo_rectangle(cr, 56, 44 + 2 * k, 16, 1);
    cairo_fill(cr);
  }
  // Amber warning lamps beside the panel.
  for (double x : {46.0, 82.0}) {
    SetColor(cr, kOutline);
    cairo_arc(cr, x, 51, 3.2, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_t* lamp = cairo_pattern_create_radial(x - 0.8, 50.2, 0.3, x, 51, 2.6);
    AddStop(lamp, 0, 0xFFF3C0);
    AddStop(lamp, 0.5, kAmber);
    AddStop(lamp, 1, Mix(kAmber, kOutline, 0.5));
    cairo_set_source(cr, lamp);
    cairo_arc(cr, x, 51, 2.6, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(lamp);
  }
  // Top-left rim light of the body.
  RoundedRect(cr, left + 2.5, top + 2.5, right - left - 5, bottom - top - 5, 14);
  cairo_save(cr);
  cairo_rectangle(cr, 0, 0, 64, 28);
  cairo_clip(cr);
  SetColor(cr, 0xFFFFFF, 0.35);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// Spark emitter, tinted half: a fleshy socket in the wall on the left with a stalk reaching right
// into the tube. The right edge of the image faces the tube's middle.
void DrawEmitterBody(Canvas& cv) {
  cairo_t* cr = cv.cr();
  // Socket, half sunk into the wall.
  cairo_pattern_t* g = cairo_pattern_create_radial(8, 12, 1, 10, 16, 15);
  AddStop(g, 0, 0xF2F8F9);
  AddStop(g, 0.6, 0xA8B8BB);
  AddStop(g, 1, 0x56666A);
  cairo_arc(cr, 9, 16, 13.5, 0, 2 * M_PI);
  SetColor(cr, kOutline);
  cairo_fill(cr);
  cairo_arc(cr, 9, 16, 12, 0, 2 * M_PI);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  // Stalk to the electrode.
  RoundedRect(cr, 14, 11.5, 17, 9, 3);
  SetColor(cr, kOutline);
  cairo_fill(cr);
  cairo_pattern_t* s = cairo_pattern_create_linear(0, 12.5, 0, 19.5);
  AddStop(s, 0, 0xE8F0F1);
  AddStop(s, 0.45, 0xB0C0C2);
  AddStop(s, 1, 0x5A6B6E);
  RoundedRect(cr, 15, 12.5, 15, 7, 2.5);
  cairo_set_source(cr, s);
  cairo_fill(cr);
  cairo_pattern_destroy(s);
  // Folds on the socket.
  SetColor(cr, 0x3A4A4E, 0.55);
  cairo_set_line_width(cr, 1);
  for (int i = 0; i < 3; ++i) {
    cairo_arc(cr, 9, 16, 5 + i * 2.6, M_PI * 0.2, M_PI * 0.8);
    cairo_stroke(cr);
  }
}

// Spark emitter, untinted half: copper coils round the stalk and a glowing magenta electrode at
// the tip; transparent where the tinted half shows.
void DrawEmitterDetail(Canvas& cv) {
  cairo_t* cr = cv.cr();
  for (int i = 0; i < 3; ++i) {
    const double x = 16.5 + i * 3.6;
    RoundedRect(cr, x, 10.5, 2.6, 11, 1.2);
    SetColor(cr, kOutline);
    cairo_fill(cr);
    cairo_pattern_t* coil = cairo_pattern_create_linear(x, 0, x + 2.6, 0);
    AddStop(coil, 0, 0xFFE1A0);
    AddStop(coil, 1, 0xA8641C);
    RoundedRect(cr, x + 0.4, 11, 1.8, 10, 0.9);
    cairo_set_source(cr, coil);
    cairo_fill(cr);
    cairo_pattern_destroy(coil);
  }
  // Electrode ball at the tip.
  Glow(cr, 28.5, 16, 6, kEnzyme, 0.6);
  cairo_arc(cr, 28, 16, 3.6, 0, 2 * M_PI);
  SetColor(cr, kOutline);
  cairo_fill(cr);
  cairo_pattern_t* ball = cairo_pattern_create_radial(27, 15, 0.3, 28, 16, 3);
  AddStop(ball, 0, 0xFFFFFF);
  AddStop(ball, 0.4, 0xFF9AD5);
  AddStop(ball, 1, kEnzyme);
  cairo_arc(cr, 28, 16, 2.8, 0, 2 * M_PI);
  cairo_set_source(cr, ball);
  cairo_fill(cr);
  cairo_pattern_destroy(ball);
  // The socket's eye: a small amber lamp.
  cairo_arc(cr, 8, 16, 3.2, 0, 2 * M_PI);
  SetColor(cr, kOutline);
  cairo_fill(cr);
  cairo_arc(cr, 8, 16, 2.3, 0, 2 * M_PI);
  SetColor(cr, kAmber);
  cairo_fill(cr);
  cairo_arc(cr, 7.3, 15.2, 0.9, 0, 2 * M_PI);
  SetColor(cr, 0xFFFFFF, 0.9);
  cairo_fill(cr);
}

// The mutagen capsule: a glossy two-coloured pill with a strand of helix inside it, standing
// upright (the game spins it). A capsule lying in a tube is drawn at half size among the
// coloured dots, so it sits in a bright halo and a heavy outline that still read at 16 x 16.
void DrawCapsule(Canvas& cv) {
  cairo_t* cr = cv.cr();
  const double cx = 16, top = 3, bottom = 29, w = 13;
  cairo_pattern_t* halo = cairo_pattern_create_radial(cx, 16, 0, cx, 16, 16);
  cairo_pattern_add_color_stop_rgba(halo, 0, 1.0, 1.0, 1.0, 1.0);
  cairo_pattern_add_color_stop_rgba(halo, 0.7, 0.95, 1.0, 1.0, 0.9);
  cairo_pattern_add_color_stop_rgba(halo, 1, 0.8, 1.0, 1.0, 0.0);
  cairo_set_source(cr, halo);
  cairo_paint(cr);
  cairo_pattern_destroy(halo);
  RoundedRect(cr, cx - w / 2 - 2.2, top - 2.2, w + 4.4, bottom - top + 4.4, w / 2 + 2.2);
  SetColor(cr, kOutline);
  cairo_fill(cr);
  // Upper half magenta, lower half green.
  cairo_save(cr);
  RoundedRect(cr, cx - w / 2, top, w, bottom - top, w / 2);
  cairo_clip(cr);
  for (const auto& [colour, halfTop] : {std::pair{kEnzyme, 0}, std::pair{kNucleus, 16}}) {
    cairo_pattern_t* shade = cairo_pattern_create_linear(cx - w / 2, 0, cx + w / 2, 0);
    AddStop(shade, 0, Mix(colour, 0xFFFFFF, 0.55));
    AddStop(shade, 0.4, Mix(colour, 0xFFFFFF, 0.15));
    AddStop(shade, 1, Mix(colour, kOutline, 0.35));
    cairo_set_source(cr, shade);
    cairo_rectangle(cr, 0, halfTop, 32, 16);
    cairo_fill(cr);
    cairo_pattern_destroy(shade);
  }
  // Seam.
  SetColor(cr, kOutline, 0.8);
  cairo_rectangle(cr, 0, 15.2, 32, 1.6);
  cairo_fill(cr);
  // Helix strand inside.
  cairo_set_line_width(cr, 1.3);
  for (int strand = 0; strand < 2; ++strand) {
    for (double y = top + 3; y <= bottom - 3; y += 0.5) {
      const double x = cx + 3.5 * std::sin((y - top) * 0.55 + strand * M_PI);
      if (y == top + 3)
        cairo_move_to(cr, x, y);
      else
        cairo_line_to(cr, x, y);
    }
    SetColor(cr, 0xFFFFFF, strand ? 0.45 : 0.8);
    cairo_stroke(cr);
  }
  // Gloss.
  RoundedRect(cr, cx - w / 2 + 2, top + 2.5, 3, bottom - top - 7, 1.5);
  SetColor(cr, 0xFFFFFF, 0.6);
  cairo_fill(cr);
  cairo_restore(cr);
}

}  // namespace

void AddLevelTextures(std::vector<Texture>& out) {
  for (int mask = 0; mask < 16; ++mask)
    out.push_back({"tube" + std::to_string(mask) + ".bmp", 64, 64, Storage::Bmp,
                   [mask](Canvas& c) { DrawTube(c, mask); }});
  out.push_back({"wall.bmp", 64, 64, Storage::Bmp, [](Canvas& c) { c.Shade(3, WallPixel); }});
  out.push_back(
      {"faketube.bmp", 16, 32, Storage::Bmp, [](Canvas& c) { c.Shade(3, SidePipePixel); }});
  out.push_back({"pass.tga", 64, 64, Storage::Tga, DrawChevron});
  out.push_back({"enter.tga", 64, 64, Storage::Tga,
                 [](Canvas& c) { DrawHatch(c, kMembrane, 0x1F7F88, 0.55, true); }});
  out.push_back({"exit.tga", 64, 64, Storage::Tga,
                 [](Canvas& c) { DrawHatch(c, kAmber, 0x6A3A08, 0.0, false); }});
  out.push_back({"exit1.tga", 64, 64, Storage::Tga,
                 [](Canvas& c) { DrawHatch(c, kNucleus, 0x6FD43A, 1.0, false); }});
  out.push_back({"replicator.tga", 128, 64, Storage::Tga, DrawReplicator});
  out.push_back({"sparker0.tga", 32, 32, Storage::Tga, DrawEmitterBody});
  out.push_back({"sparker1.tga", 32, 32, Storage::Tga, DrawEmitterDetail});
  out.push_back({"mut.tga", 32, 32, Storage::Tga, DrawCapsule});
}

}  // namespace helixart
