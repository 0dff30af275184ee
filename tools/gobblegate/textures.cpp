// Draws every picture of Gobblegate's laboratory: wall sets, items, hero, gun, ghosts, portals,
// the portal view's mask and rim, the GUI skin and the particle sprites.
// Usage: gobblegate_textures <game folder> [contact sheet PNG]
#include <iconv.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "canvas.h"

namespace gg {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr uint32_t kKeyBlack = 0x000000;
constexpr uint32_t kKeyBlue1 = 0x000001;

void Px(const Canvas& c, int x, int y, Rgb col) {
  c.Rect(x, y, 1, 1, col);
}

// ---------------------------------------------------------------- walls
// A wall tile joins its wall-like neighbours: bit 1 above, 2 left, 4 right, 8 below; 16 alone.
struct Sides {
  bool up, left, right, down;
  explicit Sides(int mask) : up(mask & 1), left(mask & 2), right(mask & 4), down(mask & 8) {
    if (mask == 16) up = left = right = down = false;
  }
};

// Colours of one wall set's faces: outline, then the first and second band inside an exposed
// face (lit on top and left, shaded on bottom and right).
struct FaceColours {
  Rgb outline, litBand, shadeBand, litInner, shadeInner;
  bool hasJoint = false;
  Rgb joint{};
};

// Draws the exposed faces of a 16 x 16 tile: bands along each side without a neighbour, rounded
// outer corners, and a joint pixel where both sides of a corner join.
void DrawFaces(const Canvas& c, int ox, int oy, const Sides& s, const FaceColours& f) {
  // Bands: outline at the edge, then a band, then an inner band.
  auto band = [&](int depth, Rgb lit, Rgb shade) {
    if (!s.up) c.Rect(ox, oy + depth, 16, 1, lit);
    if (!s.left) c.Rect(ox + depth, oy, 1, 16, lit);
    if (!s.down) c.Rect(ox, oy + 15 - depth, 16, 1, shade);
    if (!s.right) c.Rect(ox + 15 - depth, oy, 1, 16, shade);
  };
  band(2, f.litInner, f.shadeInner);
  band(1, f.litBand, f.shadeBand);
  band(0, f.outline, f.outline);
  // Corners, one at a time: (sx, sy) point from the corner into the tile.
  struct Corner {
    bool a, b;  // the two sides meeting there are joined
    int cx, cy, sx, sy;
    bool lit;
  };
  const Corner corners[] = {{s.up, s.left, 0, 0, 1, 1, true},
                            {s.up, s.right, 15, 0, -1, 1, false},
                            {s.down, s.left, 0, 15, 1, -1, false},
                            {s.down, s.right, 15, 15, -1, -1, false}};
  for (const Corner& k : corners) {
    auto at = [&](int i, int j, Rgb col) {
      Px(c, ox + k.cx + k.sx * i, oy + k.cy + k.sy * j, col);
    };
    Rgb bandCol = k.lit ? f.litBand : f.shadeBand;
    if (!k.a && !k.b) {
      // Rounded outer corner: cut away the tip, then run the outline and band around it.
      c.Rect(0, 0, 0, 0, f.outline);
      cairo_t* cr = c.cr();
      cairo_save(cr);
      cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
      for (auto [i, j] : {std::pair{0, 0}, {1, 0}, {0, 1}}) {
        cairo_rectangle(cr, ox + k.cx + k.sx * i, oy + k.cy + k.sy * j, 1, 1);
      }
      cairo_fill(cr);
      cairo_restore(cr);
      at(2, 0, f.outline);
      at(0, 2, f.outline);
      at(1, 1, f.outline);
      at(2, 1, bandCol);
      at(1, 2, bandCol);
      at(2, 2, bandCol);
    } else if (k.a && k.b && f.hasJoint) {
      // Both sides joined: in a solid block this is a seam crossing, beside a floor cell on
      // the diagonal it closes the outline. A seam-coloured pixel reads right in both.
      at(0, 0, f.joint);
    }
  }
}

// White laboratory panels that take portals: bevelled panels joined by seams, a thin blue glow
// along every face open to the floor.
Image LabPanelTile(int mask) {
  Canvas c(16, 16);
  Sides s(mask);
  c.Rect(0, 0, 16, 16, Hex(0xDCE6F1));
  // A soft diagonal sheen across each panel.
  for (int i = 0; i < 16; ++i) {
    for (int j = 0; j < 16; ++j) {
      int d = i + j;
      if (d >= 6 && d <= 8) Px(c, i, j, Hex(0xE6EEF7));
      if (d >= 21) Px(c, i, j, Hex(0xD2DDEA));
    }
  }
  // Panel bevels and seams: each tile owns its top/left highlight and bottom/right seam.
  c.Rect(0, 0, 16, 1, Hex(0xF4F8FC));
  c.Rect(0, 0, 1, 16, Hex(0xF4F8FC));
  c.Rect(0, 15, 16, 1, Hex(0xA9B8CA));
  c.Rect(15, 0, 1, 16, Hex(0xA9B8CA));
  // Four small screw heads.
  for (auto [x, y] : {std::pair{3, 3}, {12, 3}, {3, 12}, {12, 12}}) Px(c, x, y, Hex(0x9FB0C4));
  if (mask == 16) {
    // A lone pillar carries a status light.
    c.Rect(6, 6, 4, 4, Hex(0x2A5EA8));
    c.Rect(7, 7, 2, 2, Hex(0x9FDCFF));
  }
  DrawFaces(c, 0, 0, s,
            {pal::kOutline, Hex(0xA6DEFF), Hex(0x3F8AE0), Hex(0xF6FAFF), Hex(0xB4C3D6), true,
             Hex(0xA9B8CA)});
  return c.Take();
}

// Dark steel grating that takes no portal: a mesh of holes in a framed steel plate.
Image SteelGrateTile(int mask) {
  Canvas c(16, 16);
  Sides s(mask);
  c.Rect(0, 0, 16, 16, Hex(0x454E59));
  for (int y = 0; y < 16; y += 4)
    for (int x = 0; x < 16; x += 4) {
      c.Rect(x + 1, y + 1, 2, 2, Hex(0x161B21));
      Px(c, x + 3, y + 1, Hex(0x5E6975));
      Px(c, x + 3, y + 2, Hex(0x5E6975));
      c.Rect(x + 1, y + 3, 3, 1, Hex(0x5E6975));
    }
  DrawFaces(c, 0, 0, s,
            {pal::kOutline, Hex(0x9AA6B4), Hex(0x262C33), Hex(0x6D7885), Hex(0x343B44)});
  if (mask == 16) {
    c.Rect(5, 5, 6, 6, Hex(0x2C333B));
    c.Rect(6, 6, 4, 4, Hex(0xFF9400));
    c.Rect(6, 6, 2, 2, Hex(0xFFD080));
  }
  return c.Take();
}

// Barred pink gates for doors: bars across the corridor and a rail with a hazard lamp along the
// joined direction. The floor shows between the bars; neighbouring door cells continue the
// pattern (bars every four pixels).
Image DoorTile(int mask) {
  Canvas c(16, 16);
  Sides s(mask);
  const bool joinedAcross = s.left || s.right, joinedAlong = s.up || s.down;
  const Rgb barLit = Hex(0xFFA8D0), barDark = Hex(0xB0206A), railLit = Hex(0xFF7FB8),
            railDark = Hex(0x8A1248), outline = Hex(0x3C0A22);
  auto gate = [&](bool transpose, bool bars) {
    auto R = [&](int x, int y, int w, int h, Rgb col) {
      if (transpose)
        c.Rect(y, x, h, w, col);
      else
        c.Rect(x, y, w, h, col);
    };
    for (int x = 1; x < 16 && bars; x += 4) {
      R(x, 1, 1, 14, barLit);
      R(x + 1, 1, 1, 14, barDark);
      R(x, 0, 2, 1, outline);
      R(x, 15, 2, 1, outline);
    }
    R(0, 6, 16, 1, outline);
    R(0, 7, 16, 1, railLit);
    R(0, 8, 16, 1, railDark);
    R(0, 9, 16, 1, outline);
  };
  if (joinedAlong && !joinedAcross) {
    gate(true, true);
  } else {
    // Where gates meet at a corner or crossing, the second one shows only its rail.
    gate(false, true);
    if (joinedAlong) gate(true, false);
  }
  // Hazard lamp in the middle.
  c.Rect(6, 6, 4, 4, outline);
  c.Rect(7, 7, 2, 2, Hex(0xFFD84A));
  Px(c, 7, 7, Hex(0xFFF4C0));
  return c.Take();
}

Image WallSheet(const std::function<Image(int)>& tile) {
  Image sheet(64, 64);
  for (int mask = 1; mask <= 16; ++mask)
    Blit(sheet, tile(mask), ((mask - 1) % 4) * 16, ((mask - 1) / 4) * 16);
  return sheet;
}

// ---------------------------------------------------------------- shapes
cairo_pattern_t* Radial(double fx, double fy, double cx, double cy, double r,
                        std::initializer_list<std::pair<double, Rgb>> stops) {
  cairo_pattern_t* p = cairo_pattern_create_radial(fx, fy, 0, cx, cy, r);
  for (auto [t, c] : stops) cairo_pattern_add_color_stop_rgb(p, t, c.r, c.g, c.b);
  return p;
}

void UsePattern(cairo_t* cr, cairo_pattern_t* p) {
  cairo_set_source(cr, p);
  cairo_pattern_destroy(p);
}

// Gives a keyed sprite a crisp one-pixel outline: every opaque pixel next to a transparent one
// (or the picture's edge) takes the outline colour.
Image PixelOutline(const Image& src, Rgb col) {
  Image out = src;
  auto clear = [&](int x, int y) {
    return x < 0 || y < 0 || x >= src.w || y >= src.h || src.At(x, y)[3] == 0;
  };
  for (int y = 0; y < src.h; ++y)
    for (int x = 0; x < src.w; ++x) {
      if (clear(x, y)) continue;
      if (clear(x - 1, y) || clear(x + 1, y) || clear(x, y - 1) || clear(x, y + 1)) {
        uint8_t* p = out.At(x, y);
        p[0] = static_cast<uint8_t>(std::lround(col.r * 255));
        p[1] = static_cast<uint8_t>(std::lround(col.g * 255));
        p[2] = static_cast<uint8_t>(std::lround(col.b * 255));
      }
    }
  return out;
}

// ---------------------------------------------------------------- hero
// A round test robot seen from above, facing left: white shell, blue dome, a dark visor round
// its front and a steel jaw that chomps. The game turns the sprite by the hero's heading, so it
// is drawn mirror-alike across the line it faces along and reads right whichever way he walks.
Image HeroFrame(int frame) {
  Canvas c(16, 16);
  cairo_t* cr = c.cr();
  // Half the mouth's opening angle per frame; frame 3 (also the life icon) is the widest.
  const double half[] = {0.0, 0.0, 0.36, 0.70, 0.36};
  const double cx = 8, cy = 8, r = 7.6, h = half[frame];
  // Shell: a disc with the mouth cut out, lit from straight above.
  cairo_new_path(cr);
  cairo_move_to(cr, cx + 1.0, cy);
  cairo_arc(cr, cx, cy, r, kPi + h, 3 * kPi - h);
  cairo_close_path(cr);
  UsePattern(cr, Radial(cx + 1, cy, cx, cy, r + 0.6,
                        {{0, Hex(0xFFFFFF)}, {0.5, Hex(0xDCE4EE)}, {1, Hex(0x7E8CA0)}}));
  cairo_fill(cr);
  // Visor: a band of dark glass round the front, either side of the mouth, with a cyan glint.
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, 5.4, kPi + h + 0.2, kPi + 1.35);
  cairo_set_line_width(cr, 2.0);
  c.Colour(Hex(0x0E1C30));
  cairo_stroke(cr);
  Px(c, 3, 4, Hex(0x2FA8FF));
  Px(c, 4, 3, Hex(0xD8F6FF));
  // Dome: panel blue, behind the visor.
  cairo_new_path(cr);
  cairo_arc(cr, cx + 1.6, cy, 3.4, 0, 2 * kPi);
  UsePattern(cr, Radial(cx + 1.6, cy, cx + 1.6, cy, 3.6,
                        {{0, Hex(0x8CC4FF)}, {0.6, Hex(0x3A78C8)}, {1, Hex(0x1A3E78)}}));
  cairo_fill(cr);
  // Jaw: a dark seam when shut, small white teeth along its edge when open.
  if (h > 0) {
    for (double d : {3.0, 5.2})
      Px(c, int(cx - d * std::cos(h)), int(cy - d * std::sin(h)), Hex(0xF4F8FF));
  } else {
    c.Rect(1, 7.5, 7, 0.5, Hex(0x24466E));
  }
  // Hinge bolt at the back, in hazard orange, and the dome's light.
  c.Rect(13, 7, 2, 1, pal::kOrange);
  Px(c, 9, 7, Hex(0xFF9400));
  Image img = KeyHard(c.Take(), kKeyBlack, 110);
  // The lower half is the upper one mirrored, pixel for pixel.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x) std::copy_n(img.At(x, y), 4, img.At(x, 15 - y));
  return PixelOutline(img, Hex(0x141C28));
}

// The portal gun, 32 x 32, pointing left: a slim white emitter held just in front of the hero
// on a short steel arm from his centre, with the two portal colours and a glowing muzzle.
Image Gun() {
  Canvas c(32, 32);
  // Arm from the hero's centre to the grip.
  c.Rect(9, 15, 8, 2, pal::kOutline);
  c.Rect(9, 15, 7, 1, Hex(0x9AA6B4));
  // Body, outlined, lit from the top.
  c.Rect(2, 12, 10, 7, pal::kOutline);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 13, 0, 18);
  cairo_pattern_add_color_stop_rgb(p, 0, 0.98, 0.99, 1.0);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.60, 0.66, 0.74);
  cairo_rectangle(c.cr(), 3, 13, 8, 5);
  UsePattern(c.cr(), p);
  cairo_fill(c.cr());
  // Portal colour lights on the body.
  c.Rect(6, 14, 2, 1, pal::kOrange);
  c.Rect(8, 14, 2, 1, pal::kBlue);
  c.Rect(5, 16, 5, 1, Hex(0x8A96A4));
  // Muzzle ring with a bright core.
  c.Rect(0, 13, 3, 5, pal::kOutline);
  c.Rect(1, 14, 1, 3, Hex(0x9FE8FF));
  Px(c, 1, 15, Hex(0xFFFFFF));
  return KeyHard(c.Take(), kKeyBlue1, 110);
}

// ---------------------------------------------------------------- items
Image Items() {
  Canvas c(32, 16);
  cairo_t* cr = c.cr();
  // Pellet: a small energy cell.
  cairo_arc(cr, 8, 8, 2.6, 0, 2 * kPi);
  cairo_set_source_rgb(cr, 0.16, 0.36, 0.62);
  cairo_fill(cr);
  cairo_arc(cr, 8, 8, 1.7, 0, 2 * kPi);
  UsePattern(cr, Radial(7.4, 7.4, 8, 8, 1.8, {{0, Hex(0xFFFFFF)}, {1, Hex(0x8FDCFF)}}));
  cairo_fill(cr);
  // Energizer: a magenta core with three orbiting sparks (it turns as it is drawn).
  const double ex = 24, ey = 8;
  cairo_set_line_width(cr, 1.0);
  cairo_arc(cr, ex, ey, 6.2, 0, 2 * kPi);
  cairo_set_source_rgb(cr, 0.55, 0.10, 0.36);
  cairo_stroke(cr);
  cairo_arc(cr, ex, ey, 4.4, 0, 2 * kPi);
  cairo_set_source_rgb(cr, 0.24, 0.02, 0.14);
  cairo_fill(cr);
  cairo_arc(cr, ex, ey, 3.5, 0, 2 * kPi);
  UsePattern(cr, Radial(ex - 1.3, ey - 1.3, ex, ey, 3.6,
                        {{0, Hex(0xFFF0F8)}, {0.4, Hex(0xFF5AA8)}, {1, Hex(0xB0105A)}}));
  cairo_fill(cr);
  for (int i = 0; i < 3; ++i) {
    double a = -kPi / 2 + i * 2 * kPi / 3;
    double x = ex + 6.2 * std::cos(a), y = ey + 6.2 * std::sin(a);
    cairo_arc(cr, x, y, 1.3, 0, 2 * kPi);
    cairo_set_source_rgb(cr, 0.75, 0.95, 1.0);
    cairo_fill(cr);
  }
  return KeyHard(c.Take(), kKeyBlue1, 100);
}

// ---------------------------------------------------------------- ghosts
// The lab's specimens: a jelly bell with four swaying tentacles; `phase` 0..3 sways them.
enum class GhostKind { Normal, Scared, Eaten };

Image GhostBody(GhostKind kind, int phase) {
  Canvas bell(16, 16), legs(16, 16);
  if (kind == GhostKind::Eaten) return bell.Take();
  bool scared = kind == GhostKind::Scared;
  // Normal bodies are light and neutral, to be tinted by each ghost's colour.
  const Rgb hi = scared ? Hex(0x7A96FF) : Hex(0xFFFFFF),
            mid = scared ? Hex(0x2440D8) : Hex(0xE2E2E6),
            low = scared ? Hex(0x101C78) : Hex(0x8E8E96),
            leg = scared ? Hex(0x1A2EA8) : Hex(0xB4B4BC),
            legDark = scared ? Hex(0x0C1460) : Hex(0x7C7C86),
            outline = scared ? Hex(0x060A30) : Hex(0x2A2A30);
  cairo_t* cr = bell.cr();
  cairo_new_path(cr);
  cairo_arc(cr, 8, 7.0, 6.4, kPi, 2 * kPi);
  cairo_line_to(cr, 14.4, 10.2);
  // A scalloped rim.
  for (int i = 0; i <= 24; ++i) {
    double x = 14.4 - i * 0.533;
    cairo_line_to(cr, x, 10.4 + 0.7 * std::fabs(std::sin((x - 1.6) * kPi / 3.2)));
  }
  cairo_line_to(cr, 1.6, 7.0);
  cairo_close_path(cr);
  UsePattern(cr, Radial(5.4, 3.6, 8, 7, 9.0, {{0, hi}, {0.45, mid}, {1, low}}));
  cairo_fill(cr);
  // Spots on the bell and a glint.
  for (auto [x, y] : {std::pair{10, 2}, {12, 5}, {3, 8}}) Px(bell, x, y, Mix(mid, low, 0.45));
  Px(bell, 4, 3, hi);
  Px(bell, 5, 2, hi);
  if (scared) {
    for (int x = 4; x <= 11; ++x) Px(bell, x, (x % 2 == 0) ? 9 : 8, Hex(0xFFC8A0));  // wavy mouth
  }
  Image body = PixelOutline(KeyHard(bell.Take(), kKeyBlack, 120), outline);
  // Tentacles below the rim, swaying with the phase.
  cairo_t* lc = legs.cr();
  cairo_set_line_cap(lc, CAIRO_LINE_CAP_ROUND);
  for (int k = 0; k < 4; ++k) {
    double x0 = 3.2 + k * 3.2;
    cairo_new_path(lc);
    for (int j = 0; j <= 10; ++j) {
      double y = 10.5 + j * 0.45;
      double x =
          x0 + 1.1 * std::sin(phase * kPi / 2 + k * 1.4 + (y - 10.5) * 0.9) * ((y - 10.5) / 4.5);
      if (j == 0)
        cairo_move_to(lc, x, y);
      else
        cairo_line_to(lc, x, y);
    }
    cairo_set_line_width(lc, 2.2);
    legs.Colour(legDark);
    cairo_stroke_preserve(lc);
    cairo_set_line_width(lc, 1.1);
    legs.Colour(leg);
    cairo_stroke(lc);
  }
  Image tentacles = KeyHard(legs.Take(), kKeyBlack, 110);
  // The bell hangs over the roots of the tentacles.
  Over(tentacles, body, 0, 0);
  return tentacles;
}

// Eyes looking right, down, left, up (frames 5..8).
Image GhostEyes(GhostKind kind, int look) {
  Canvas c(16, 16);
  const int dx[] = {1, 0, -1, 0}, dy[] = {0, 1, 0, -1};
  int ox = dx[look], oy = dy[look];
  if (kind == GhostKind::Scared) {
    for (int ex : {5, 10}) {
      c.Rect(ex - 1 + ox, 6 + oy, 2, 2, Hex(0xFFE4D0));
    }
    return KeyHard(c.Take(), kKeyBlack, 128);
  }
  for (int ex : {5, 11}) {
    int x = ex - 2 + ox, y = 4 + oy;
    // White of the eye, a rounded 4 x 5 block with a soft lower edge.
    c.Rect(x, y + 1, 4, 3, Hex(0xF6F9FF));
    c.Rect(x + 1, y, 2, 5, Hex(0xF6F9FF));
    c.Rect(x + 1, y + 4, 2, 1, Hex(0xC8D0E0));
    // Pupil at the side it looks to.
    int px = x + 1 + ox, py = y + 1 + oy + (look == 1 ? 1 : 0) + (look == 3 ? 0 : 1);
    if (look == 3) py = y + 0;
    c.Rect(px, py, 2, 2, Hex(0x142070));
  }
  return KeyHard(c.Take(), kKeyBlack, 128);
}

Image GhostSheet(GhostKind kind) {
  Image sheet(64, 32);
  for (int f = 0; f < 4; ++f) Blit(sheet, GhostBody(kind, f), f * 16, 0);
  for (int f = 0; f < 4; ++f) Blit(sheet, GhostEyes(kind, f), f * 16, 16);
  if (kind == GhostKind::Scared || kind == GhostKind::Normal) {
    // Colour-keyed textures keep black as the transparent background everywhere.
  }
  return sheet;
}

// ---------------------------------------------------------------- portals
const Rgb kPortalColours[6] = {pal::kOrange, pal::kBlue,  pal::kGreen,
                               pal::kGreen,  pal::kGreen, pal::kGreen};

// A portal seen edge-on on a wall face, 16 x 32, open side to the right: an oval ring around a
// shimmering film.
Image PortalRing(Rgb col) {
  Canvas c(16, 32);
  cairo_t* cr = c.cr();
  auto oval = [&](double rx, double ry) {
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, 8, 16);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
  };
  Rgb dark = Darker(col, 0.55);
  oval(5.6, 15.2);
  c.Colour(Darker(col, 0.75));
  cairo_fill(cr);
  oval(4.6, 14.2);
  c.Colour(col);
  cairo_fill(cr);
  oval(3.4, 12.6);
  c.Colour(Lighter(col, 0.55));
  cairo_fill(cr);
  // The film inside: dark in the middle, brighter towards the ring.
  oval(2.6, 11.6);
  cairo_pattern_t* p = cairo_pattern_create_linear(5, 0, 11, 0);
  cairo_pattern_add_color_stop_rgb(p, 0, dark.r, dark.g, dark.b);
  Rgb mid = Mix(dark, col, 0.45);
  cairo_pattern_add_color_stop_rgb(p, 0.5, mid.r, mid.g, mid.b);
  cairo_pattern_add_color_stop_rgb(p, 1, dark.r, dark.g, dark.b);
  UsePattern(cr, p);
  cairo_fill(cr);
  // Swirl streaks in the film.
  for (int i = 0; i < 4; ++i) {
    double y = 8 + i * 5.5;
    c.Rect(7 - (i % 2), y, 2, 2, Mix(col, Hex(0xFFFFFF), 0.3));
  }
  return KeyHard(c.Take(), kKeyBlue1, 110);
}

// The glow drawn over a portal whose partner the hero approaches: a soft bright oval.
Image PortalGlow(Rgb col) {
  Canvas c(16, 32);
  cairo_t* cr = c.cr();
  cairo_save(cr);
  cairo_translate(cr, 8, 16);
  cairo_scale(cr, 7.8, 15.8);
  cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
  cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
  Rgb hot = Lighter(col, 0.75);
  cairo_pattern_add_color_stop_rgba(p, 0, hot.r, hot.g, hot.b, 0.95);
  cairo_pattern_add_color_stop_rgba(p, 0.55, col.r, col.g, col.b, 0.75);
  cairo_pattern_add_color_stop_rgba(p, 1, col.r, col.g, col.b, 0.0);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_restore(cr);
  return KeySoft(c.Take(), kKeyBlue1);
}

Image PortalSheet() {
  Image sheet(96, 64);
  for (int i = 0; i < 6; ++i) {
    Blit(sheet, PortalRing(kPortalColours[i]), i * 16, 0);
    Blit(sheet, PortalGlow(kPortalColours[i]), i * 16, 32);
  }
  return sheet;
}

// The portal view's alpha mask, 128 x 128: a half-disc on the right, the side in front of the
// partner portal (the view is turned by the partner's direction when drawn).
Image ZeroMask() {
  Image img(128, 128);
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x) {
      double dx = x + 0.5 - 64, dy = y + 0.5 - 64;
      double edge = std::min(62.5 - std::sqrt(dx * dx + dy * dy), dx + 0.5);
      double a = std::clamp(edge + 0.5, 0.0, 1.0);
      uint8_t* p = img.At(x, y);
      p[0] = p[1] = p[2] = 255;
      p[3] = static_cast<uint8_t>(std::lround(a * 255));
    }
  return img;
}

// The rim around the portal view: a lab-metal arc along the half-disc's curved edge.
Image PortalRim() {
  Canvas c(128, 128);
  cairo_t* cr = c.cr();
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  auto arc = [&](double r, double w, Rgb col) {
    cairo_new_path(cr);
    cairo_arc(cr, 64, 64, r, -kPi / 2, kPi / 2);
    cairo_set_line_width(cr, w);
    c.Colour(col);
    cairo_stroke(cr);
  };
  arc(60.0, 5.0, pal::kOutline);
  arc(60.0, 3.0, Hex(0x8FA0B4));
  arc(59.2, 1.2, Hex(0xE8F0F8));
  // Small bolts along the arc.
  for (int i = 1; i < 6; ++i) {
    double a = -kPi / 2 + i * kPi / 6;
    double x = 64 + 60 * std::cos(a), y = 64 + 60 * std::sin(a);
    cairo_arc(cr, x, y, 2.2, 0, 2 * kPi);
    c.Colour(pal::kOutline);
    cairo_fill(cr);
    cairo_arc(cr, x, y, 1.2, 0, 2 * kPi);
    c.Colour(Hex(0x7CC8FF));
    cairo_fill(cr);
  }
  // End caps where the arc meets the wall.
  c.Rect(62, 1, 6, 4, pal::kOutline);
  c.Rect(62, 123, 6, 4, pal::kOutline);
  c.Rect(63, 2, 4, 2, Hex(0xB8C6D6));
  c.Rect(63, 124, 4, 2, Hex(0xB8C6D6));
  return KeyHard(c.Take(), kKeyBlue1, 110);
}

// ---------------------------------------------------------------- GUI skin
// Progress bar pieces at y 72..88: left cap x 0..2, fill column x 3, empty column x 4, right cap
// x 5..7. The columns next to the fill and the empty column repeat their interior, so a linear
// filter sampling between them blends alike.
Image GuiSkin() {
  Canvas c(128, 128);
  const int y0 = 72;
  // Vertical profile of the bar: outline, bevel, interior.
  auto column = [&](int x, Rgb top, Rgb mid, Rgb bottom) {
    c.Rect(x, y0, 1, 17, Hex(0x0A1220));
    c.Rect(x, y0 + 1, 1, 1, Hex(0xC8D8EC));
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0 + 2, 0, y0 + 15);
    cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(p, 0.45, mid.r, mid.g, mid.b);
    cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
    cairo_rectangle(c.cr(), x, y0 + 2, 1, 13);
    UsePattern(c.cr(), p);
    cairo_fill(c.cr());
    c.Rect(x, y0 + 15, 1, 1, Hex(0x5A6A80));
  };
  const Rgb fillTop = Hex(0xA8E0FF), fillMid = Hex(0x3A78C8), fillBot = Hex(0x1C3E78);
  const Rgb emptyTop = Hex(0x1A2230), emptyMid = Hex(0x232D3C), emptyBot = Hex(0x2E3A4C);
  column(2, fillTop, fillMid, fillBot);
  column(3, fillTop, fillMid, fillBot);
  column(4, emptyTop, emptyMid, emptyBot);
  column(5, emptyTop, emptyMid, emptyBot);
  // Caps: rounded metal ends.
  for (int x : {0, 7}) {
    c.Rect(x, y0 + 1, 1, 15, Hex(0x0A1220));
  }
  c.Rect(1, y0, 1, 17, Hex(0x0A1220));
  c.Rect(1, y0 + 2, 1, 13, Hex(0xDCE6F1));
  c.Rect(6, y0, 1, 17, Hex(0x0A1220));
  c.Rect(6, y0 + 2, 1, 13, Hex(0x8A9AB0));
  return KeyHard(c.Take(), kKeyBlack, 128);
}

// A 64 x 64 crosshair: a white ring with ticks and the two portal colours on its sides.
Image Cursor() {
  Canvas c(64, 64);
  cairo_t* cr = c.cr();
  auto ring = [&](double a0, double a1, double r, double w, Rgb col) {
    cairo_new_path(cr);
    cairo_arc(cr, 32, 32, r, a0, a1);
    cairo_set_line_width(cr, w);
    c.Colour(col);
    cairo_stroke(cr);
  };
  // Dark halo first so the cursor reads on white panels too.
  ring(0, 2 * kPi, 9, 4, Hex(0x101820));
  ring(0, 2 * kPi, 9, 1.6, Hex(0xF4F8FF));
  ring(kPi * 0.62, kPi * 1.38, 14, 4.5, Hex(0x101820));
  ring(kPi * 0.64, kPi * 1.36, 14, 2.5, pal::kBlue);
  ring(-kPi * 0.38, kPi * 0.38, 14, 4.5, Hex(0x101820));
  ring(-kPi * 0.36, kPi * 0.36, 14, 2.5, pal::kOrange);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int i = 0; i < 4; ++i) {
    double a = i * kPi / 2 + kPi / 2;
    double x0 = 32 + 17 * std::cos(a), y0 = 32 + 17 * std::sin(a);
    double x1 = 32 + 23 * std::cos(a), y1 = 32 + 23 * std::sin(a);
    if (i % 2 == 1) continue;  // ticks only above and below; the arcs mark the sides
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_set_line_width(cr, 4);
    c.Colour(Hex(0x101820));
    cairo_stroke(cr);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_set_line_width(cr, 1.6);
    c.Colour(Hex(0xF4F8FF));
    cairo_stroke(cr);
  }
  cairo_arc(cr, 32, 32, 2.2, 0, 2 * kPi);
  c.Colour(Hex(0x101820));
  cairo_fill(cr);
  cairo_arc(cr, 32, 32, 1.2, 0, 2 * kPi);
  c.Colour(Hex(0xFFFFFF));
  cairo_fill(cr);
  return KeySoft(c.Take(), kKeyBlack);
}

// Unicode of a Windows-1251 byte, empty for the one unassigned code.
std::string Cp1251ToUtf8(unsigned char code) {
  iconv_t cd = iconv_open("UTF-8", "CP1251");
  if (cd == reinterpret_cast<iconv_t>(-1)) return code < 128 ? std::string(1, char(code)) : "";
  char in[1] = {static_cast<char>(code)};
  char out[8] = {};
  char* ip = in;
  char* op = out;
  size_t il = 1, ol = sizeof out;
  size_t r = iconv(cd, &ip, &il, &op, &ol);
  iconv_close(cd);
  if (r == static_cast<size_t>(-1)) return "";
  return std::string(out, op);
}

// The 7 x 10 font: codes 32..255 of Windows-1251 in reading order, 16 glyphs a row. White
// glyphs (tinted by the text colour) with a dark shadow down-right for reading over the maze.
Image Font() {
  const int cols = 16, rows = 14;
  Canvas glyphs(cols * 7, rows * 10);
  Canvas shadow(cols * 7, rows * 10);
  for (Canvas* c : {&shadow, &glyphs}) {
    cairo_t* cr = c->cr();
    cairo_select_font_face(cr, "Liberation Mono", CAIRO_FONT_SLANT_NORMAL,
                           CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 10);
    cairo_font_options_t* fo = cairo_font_options_create();
    cairo_font_options_set_antialias(fo, CAIRO_ANTIALIAS_NONE);
    cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_FULL);
    cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_ON);
    cairo_set_font_options(cr, fo);
    cairo_font_options_destroy(fo);
    bool isShadow = c == &shadow;
    for (int code = 32; code < 256; ++code) {
      std::string s = Cp1251ToUtf8(static_cast<unsigned char>(code));
      if (s.empty()) continue;
      int frame = code - 32;
      int x = (frame % cols) * 7, y = (frame / cols) * 10;
      cairo_save(cr);
      cairo_rectangle(cr, x, y, 7, 10);
      cairo_clip(cr);
      if (isShadow)
        c->Colour(Hex(0x0A0E18));
      else
        c->Colour(Hex(0xFFFFFF));
      cairo_move_to(cr, x + (isShadow ? 1 : 0), y + 8 + (isShadow ? 1 : 0));
      cairo_show_text(cr, s.c_str());
      cairo_restore(cr);
    }
  }
  Image img = shadow.Take();
  Over(img, glyphs.Take(), 0, 0);
  return KeyHard(img, kKeyBlack, 128);
}

// ---------------------------------------------------------------- particles
// Particle sprites: black is their transparent background, soft edges keep their alpha.
Image Spark(Rgb col) {
  // Four frames of a twinkling four-pointed spark, 8 x 8 each.
  Canvas c(32, 8);
  cairo_t* cr = c.cr();
  for (int f = 0; f < 4; ++f) {
    double cx = f * 8 + 4, cy = 4;
    double len = 3.6 - (f % 2) * 1.2;
    Rgb hot = Lighter(col, 0.7);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int k = 0; k < 2; ++k) {
      double a = (f * kPi / 8) + k * kPi / 2;
      cairo_move_to(cr, cx - len * std::cos(a), cy - len * std::sin(a));
      cairo_line_to(cr, cx + len * std::cos(a), cy + len * std::sin(a));
      cairo_set_line_width(cr, 1.6);
      c.Colour(col, 0.8);
      cairo_stroke(cr);
    }
    cairo_arc(cr, cx, cy, 1.3, 0, 2 * kPi);
    c.Colour(hot);
    cairo_fill(cr);
  }
  return KeySoft(c.Take(), kKeyBlack);
}

Image Glow(Rgb col, int size) {
  Canvas c(size, size);
  cairo_t* cr = c.cr();
  double r = size / 2.0;
  cairo_pattern_t* p = cairo_pattern_create_radial(r, r, 0, r, r, r);
  Rgb hot = Lighter(col, 0.8);
  cairo_pattern_add_color_stop_rgba(p, 0, hot.r, hot.g, hot.b, 1.0);
  cairo_pattern_add_color_stop_rgba(p, 0.3, col.r, col.g, col.b, 0.7);
  cairo_pattern_add_color_stop_rgba(p, 1, col.r, col.g, col.b, 0.0);
  cairo_set_source(cr, p);
  cairo_paint(cr);
  cairo_pattern_destroy(p);
  return KeySoft(c.Take(), kKeyBlack);
}

// Score pops: the points in chunky outlined digits.
Image ScoreText(const char* text, Rgb col, int w) {
  Canvas c(w, 16);
  cairo_t* cr = c.cr();
  cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, 12);
  cairo_text_extents_t ext;
  cairo_text_extents(cr, text, &ext);
  double x = (w - ext.x_advance) / 2, y = 12.5;
  cairo_move_to(cr, x, y);
  cairo_text_path(cr, text);
  cairo_set_line_width(cr, 2.5);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  c.Colour(Hex(0x0A1020));
  cairo_stroke_preserve(cr);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 3, 0, 13);
  Rgb top = Lighter(col, 0.7);
  cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(p, 1, col.r, col.g, col.b);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  return KeySoft(c.Take(), kKeyBlack);
}

// ---------------------------------------------------------------- preview
// A mock screen of a small maze with every set, to judge how the pieces join.
Image MockScene(const Image& walls, const Image& bad, const Image& doors, const Image& items,
                const Image& hero, const Image& ghost, const Image& scared, const Image& portals,
                const Image& gun) {
  const char* rows[] = {
      "############%%%%%%%%", "#....#.....#%......%", "#.##.#.###.#%.%%%%.%",
      "#o#...........%..#.%", "#.#.###D###.#.%.##.%", "#.....#   #.#......%",
      "###.#.#####.####.#.#", "#...#.....o......#.#", "#.#####.#.####.###.#",
      "#.......#..........#", "####################",
  };
  const int H = sizeof rows / sizeof rows[0], W = static_cast<int>(std::strlen(rows[0]));
  auto wallLike = [&](int x, int y) {
    char k = rows[y][x];
    return k == '#' || k == '%' || k == 'D';
  };
  Image scene(W * 16, H * 16);
  for (size_t i = 0; i < scene.px.size(); i += 4) {
    scene.px[i] = scene.px[i + 1] = scene.px[i + 2] = 0x11;
    scene.px[i + 3] = 255;
  }
  auto frame = [](const Image& sheet, int fw, int fh, int n) {
    int cols = sheet.w / fw;
    Image f(fw, fh);
    int fx = ((n - 1) % cols) * fw, fy = ((n - 1) / cols) * fh;
    for (int y = 0; y < fh; ++y)
      for (int x = 0; x < fw; ++x) std::copy_n(sheet.At(fx + x, fy + y), 4, f.At(x, y));
    return f;
  };
  auto tint = [](Image img, Rgb col) {
    for (size_t i = 0; i < img.px.size(); i += 4) {
      img.px[i] = static_cast<uint8_t>(img.px[i] * col.r);
      img.px[i + 1] = static_cast<uint8_t>(img.px[i + 1] * col.g);
      img.px[i + 2] = static_cast<uint8_t>(img.px[i + 2] * col.b);
    }
    return img;
  };
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      char k = rows[y][x];
      if (k == '.') Over(scene, frame(items, 16, 16, 1), x * 16 - 8 + 8, y * 16);
      if (k == 'o') Over(scene, frame(items, 16, 16, 2), x * 16, y * 16);
    }
  Over(scene, frame(hero, 16, 16, 3), 9 * 16, 5 * 16);
  Over(scene, frame(gun, 32, 32, 1), 9 * 16 - 8, 5 * 16 - 8);
  const uint32_t ghostColours[] = {0xFF5703, 0xFFAB57, 0xFFABFF, 0x0383FF};
  const int gx[] = {3, 6, 13, 16}, gy[] = {7, 9, 1, 7};
  for (int i = 0; i < 4; ++i) {
    Image body = i == 3 ? frame(scared, 16, 16, 1 + i % 4)
                        : tint(frame(ghost, 16, 16, 1 + i), Hex(ghostColours[i]));
    Over(scene, body, gx[i] * 16, gy[i] * 16);
    Over(scene, frame(i == 3 ? scared : ghost, 16, 16, 5 + i), gx[i] * 16, gy[i] * 16);
  }
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      if (!wallLike(x, y)) continue;
      int m = 0;
      if (y > 0 && wallLike(x, y - 1)) m |= 1;
      if (x > 0 && wallLike(x - 1, y)) m |= 2;
      if (x < W - 1 && wallLike(x + 1, y)) m |= 4;
      if (y < H - 1 && wallLike(x, y + 1)) m |= 8;
      if (m == 0) m = 16;
      char k = rows[y][x];
      const Image& set = k == '#' ? walls : k == '%' ? bad : doors;
      Over(scene, frame(set, 16, 16, m), x * 16, y * 16);
    }
  // An orange portal on the right face of the wall at (5, 2) and a blue one facing down.
  Over(scene, frame(portals, 16, 32, 1), 5 * 16 + 8, 2 * 16 - 8);
  Image blue = frame(portals, 16, 32, 2);
  Image turned(32, 16);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 16; ++x) std::copy_n(blue.At(x, y), 4, turned.At(31 - y, x));
  Over(scene, turned, 8 * 16 - 8, 6 * 16 + 8);
  return scene;
}

// Turned by a quarter turn clockwise on screen, `quarters` times.
Image Turn(const Image& src, int quarters) {
  Image out = src;
  for (int q = 0; q < ((quarters % 4) + 4) % 4; ++q) {
    Image t(out.h, out.w);
    for (int y = 0; y < out.h; ++y)
      for (int x = 0; x < out.w; ++x) std::copy_n(out.At(x, y), 4, t.At(out.h - 1 - y, x));
    out = t;
  }
  return out;
}

// What the game makes of a portal view: the 8 x 8 cells around the partner q, cut by the mask
// and framed by the rim (both turned by q's direction), turned by 180 + p - q and drawn over p.
Image PortalViewPreview(const Image& scene, const Image& mask, const Image& rim, int px, int py,
                        int pDir, int qx, int qy, int qDir) {
  Image view(128, 128);
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x) {
      int sx = qx * 16 + 8 - 64 + x, sy = qy * 16 + 8 - 64 + y;
      if (sx >= 0 && sy >= 0 && sx < scene.w && sy < scene.h)
        std::copy_n(scene.At(sx, sy), 4, view.At(x, y));
    }
  Image m = Turn(mask, qDir / 90);
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x)
      view.At(x, y)[3] = static_cast<uint8_t>(view.At(x, y)[3] * m.At(x, y)[3] / 255);
  Over(view, Turn(rim, qDir / 90), 0, 0);
  Image out = scene;
  Over(out, Turn(view, (180 + pDir - qDir) / 90), px * 16 + 8 - 64, py * 16 + 8 - 64);
  return out;
}

// Windows-1251 bytes of a UTF-8 text, for the font preview.
std::string Utf8ToCp1251(const std::string& text) {
  iconv_t cd = iconv_open("CP1251", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return text;
  std::string in = text, out(text.size() * 2, '\0');
  char* ip = in.data();
  char* op = out.data();
  size_t il = in.size(), ol = out.size();
  iconv(cd, &ip, &il, &op, &ol);
  iconv_close(cd);
  out.resize(out.size() - ol);
  return out;
}

// The head-up display as the game draws it: the progress bar, labels, lives and score, and a
// tutorial line, over the floor colour.
Image HudPreview(const Image& skin, const Image& font, const Image& hero) {
  Image img(400, 80);
  for (size_t i = 0; i < img.px.size(); i += 4) {
    img.px[i] = img.px[i + 1] = img.px[i + 2] = 0x11;
    img.px[i + 3] = 255;
  }
  auto piece = [&](int sx, int sy, int sw, int sh, int dx, int dy, int dw) {
    for (int y = 0; y < sh; ++y)
      for (int x = 0; x < dw; ++x) {
        Image px(1, 1);
        std::copy_n(skin.At(sx + (sw ? x * sw / dw : 0), sy + y), 4, px.At(0, 0));
        Over(img, px, dx + x, dy + y);
      }
  };
  const int W = 100, filled = 62;
  piece(0, 72, 3, 17, 10, 10, 3);
  piece(3, 72, 0, 17, 13, 10, filled);
  piece(4, 72, 1, 17, 13 + filled, 10, W - filled);
  piece(5, 72, 3, 17, 13 + W, 10, 3);
  auto text = [&](const std::string& utf8, int x, int y, Rgb tint) {
    std::string t = Utf8ToCp1251(utf8);
    for (unsigned char ch : t) {
      int frame = ch - 32;
      Image g(7, 10);
      for (int j = 0; j < 10; ++j)
        for (int i = 0; i < 7; ++i) {
          const uint8_t* s = font.At((frame % 16) * 7 + i, (frame / 16) * 10 + j);
          uint8_t* d = g.At(i, j);
          d[0] = static_cast<uint8_t>(s[0] * tint.r);
          d[1] = static_cast<uint8_t>(s[1] * tint.g);
          d[2] = static_cast<uint8_t>(s[2] * tint.b);
          d[3] = s[3];
        }
      Over(img, g, x + 2, y + 4);
      x += 7;
    }
  };
  text("Собрано", 60 - 7 * 7 / 2 - 1, 10, Hex(0xFFFFFF));
  for (int i = 0; i < 3; ++i) {
    Image life(16, 16);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) std::copy_n(hero.At(32 + x, y), 4, life.At(x, y));
    Over(img, life, i * 16 + 10, 36);
  }
  text("12340", 3 * 16 + 10, 36, Hex(0x54F68F));
  text("Добро пожаловать в центр исследования порталов!", 30, 58, Hex(0x54F68F));
  text("Тяжело", 240, 10, Hex(0xFFFFFF));
  return img;
}

Image SheetOf(const std::vector<std::pair<Image, int>>& parts, int width) {
  // Rows of pictures, each enlarged by its factor, on a mid grey so keyed pixels stand out.
  int x = 8, y = 8, rowH = 0, height = 8;
  std::vector<std::pair<int, int>> at;
  for (auto& [img, f] : parts) {
    if (x + img.w * f + 8 > width) {
      x = 8;
      y += rowH + 8;
      rowH = 0;
    }
    at.push_back({x, y});
    x += img.w * f + 8;
    rowH = std::max(rowH, img.h * f);
    height = std::max(height, y + rowH + 8);
  }
  Image sheet(width, height);
  for (int j = 0; j < height; ++j)
    for (int i = 0; i < width; ++i) {
      uint8_t* p = sheet.At(i, j);
      bool check = ((i / 8) + (j / 8)) % 2;
      p[0] = p[1] = p[2] = check ? 0x55 : 0x66;
      p[3] = 255;
    }
  for (size_t k = 0; k < parts.size(); ++k) {
    Image big = Scale(parts[k].first, parts[k].second);
    Over(sheet, big, at[k].first, at[k].second);
  }
  return sheet;
}

// A keyed picture shown as the game shows it: key-coloured pixels transparent.
Image Keyed(Image img, uint32_t key) {
  for (size_t i = 0; i < img.px.size(); i += 4) {
    uint32_t c = (img.px[i] << 16) | (img.px[i + 1] << 8) | img.px[i + 2];
    if (c == key) img.px[i + 3] = 0;
  }
  return img;
}

}  // namespace

void WriteAll(const std::string& dir, const std::string& sheetPath) {
  const std::string tex = dir + "/Data/Textures/";
  Image walls = WallSheet(LabPanelTile), bad = WallSheet(SteelGrateTile),
        doors = WallSheet(DoorTile);
  doors = KeyHard(doors, kKeyBlack, 128);
  walls = KeyHard(walls, kKeyBlack, 128);
  bad = KeyHard(bad, kKeyBlack, 128);
  Image hero(64, 16);
  for (int f = 1; f <= 4; ++f) Blit(hero, HeroFrame(f), (f - 1) * 16, 0);
  Image ghost = GhostSheet(GhostKind::Normal), scared = GhostSheet(GhostKind::Scared),
        eaten = GhostSheet(GhostKind::Eaten);
  Image items = Items(), gun = Gun(), portals = PortalSheet(), mask = ZeroMask(), rim = PortalRim();
  SaveTga(tex + "txWalls.tga", walls);
  SaveTga(tex + "txBadWalls.tga", bad);
  SaveTga(tex + "txSleepWalls.tga", doors);
  SaveTga(tex + "txGobbler.tga", hero);
  SaveTga(tex + "txGhost.tga", ghost);
  SaveTga(tex + "txGhostScared.tga", scared);
  SaveTga(tex + "txGhostEaten.tga", eaten);
  SaveTga(tex + "txEat.tga", items);
  SaveTga(tex + "txWeapon.tga", gun);
  SaveTga(tex + "txPortals.tga", portals);
  SaveTga(tex + "txZeroMask.tga", mask);
  SaveTga(tex + "txPortalEnd.tga", rim);

  Image skin = GuiSkin(), font = Font(), cursor = Cursor();
  SaveTga(dir + "/Data/GUI/Gui.tga", skin);
  SaveTga(dir + "/Data/GUI/Thefont.tga", font);
  SaveTga(dir + "/Data/GUI/Cursor.tga", cursor);

  const std::string fx = dir + "/Data/Effects/";
  const std::pair<const char*, Rgb> colours[] = {
      {"orange", pal::kOrange}, {"blue", Hex(0x2C8CFF)}, {"green", Hex(0x3CE020)}};
  std::vector<std::pair<Image, int>> fxParts;
  for (auto& [name, col] : colours) {
    Image spark = Spark(col), glow = Glow(col, 16);
    SaveTga(fx + "spark_" + name + ".tga", spark);
    SaveTga(fx + "glow_" + name + ".tga", glow);
    fxParts.push_back({Keyed(spark, kKeyBlack), 4});
    fxParts.push_back({Keyed(glow, kKeyBlack), 4});
  }
  Image dust = Glow(Hex(0xCFE8FF), 8);
  SaveTga(fx + "dust.tga", dust);
  const struct {
    const char* file;
    const char* text;
    Rgb col;
    int w;
  } pops[] = {{"plus10.tga", "+10", Hex(0xB8ECFF), 32},
              {"plus100.tga", "+100", Hex(0xFF6AB4), 32},
              {"plus500.tga", "+500", Hex(0xFFC62E), 32}};
  for (auto& p : pops) {
    // Stored a quarter turn clockwise: the pop is drawn turned by its flight angle, which
    // points up the screen, and so reads upright.
    Image flat = ScoreText(p.text, p.col, p.w), img(flat.h, flat.w);
    for (int y = 0; y < flat.h; ++y)
      for (int x = 0; x < flat.w; ++x) std::copy_n(flat.At(x, y), 4, img.At(flat.h - 1 - y, x));
    SaveTga(fx + p.file, img);
    fxParts.push_back({Keyed(img, kKeyBlack), 4});
  }

  if (sheetPath.empty()) return;
  std::vector<std::pair<Image, int>> parts = {
      {Keyed(walls, kKeyBlack), 4},
      {Keyed(bad, kKeyBlack), 4},
      {Keyed(doors, kKeyBlack), 4},
      {Keyed(hero, kKeyBlack), 4},
      {Keyed(ghost, kKeyBlack), 4},
      {Keyed(scared, kKeyBlack), 4},
      {Keyed(eaten, kKeyBlack), 4},
      {Keyed(items, kKeyBlue1), 4},
      {Keyed(gun, kKeyBlue1), 4},
      {Keyed(portals, kKeyBlue1), 4},
      {mask, 2},
      {Keyed(rim, kKeyBlue1), 2},
      {Keyed(skin, kKeyBlack), 2},
      {Keyed(cursor, kKeyBlack), 2},
      {Keyed(font, kKeyBlack), 3},
      {MockScene(Keyed(walls, kKeyBlack), Keyed(bad, kKeyBlack), Keyed(doors, kKeyBlack),
                 Keyed(items, kKeyBlue1), Keyed(hero, kKeyBlack), Keyed(ghost, kKeyBlack),
                 Keyed(scared, kKeyBlack), Keyed(portals, kKeyBlue1), Keyed(gun, kKeyBlue1)),
       3}};
  for (auto& p : fxParts) parts.push_back(p);
  {
    Image scene =
        MockScene(Keyed(walls, kKeyBlack), Keyed(bad, kKeyBlack), Keyed(doors, kKeyBlack),
                  Keyed(items, kKeyBlue1), Keyed(hero, kKeyBlack), Keyed(ghost, kKeyBlack),
                  Keyed(scared, kKeyBlack), Keyed(portals, kKeyBlue1), Keyed(gun, kKeyBlue1));
    // The orange portal faces right on the wall at (5, 2); its partner faces down at (8, 6).
    parts.push_back({PortalViewPreview(scene, mask, Keyed(rim, kKeyBlue1), 5, 2, 0, 8, 6, 90), 2});
  }
  parts.push_back(
      {HudPreview(Keyed(skin, kKeyBlack), Keyed(font, kKeyBlack), Keyed(hero, kKeyBlack)), 3});
  SavePng(sheetPath, SheetOf(parts, 1400));
}

}  // namespace gg

// Fontconfig keeps its configuration cache until the process ends; under LeakSanitizer that is
// not a leak of ours.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig";
}

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <game folder> [contact sheet PNG]\n", argv[0]);
    return 2;
  }
  try {
    gg::WriteAll(argv[1], argc > 2 ? argv[2] : "");
    cairo_debug_reset_static_data();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
