// Glows (stored on black: the game adds them, so black is transparent) and the player's creature:
// its core, its spinning membrane shell, its four mouth frames and its power-mode aura.
#include <algorithm>
#include <cmath>

#include "textures.h"

namespace helixart {
namespace {

double SmoothStep(double e0, double e1, double x) {
  const double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

// A radial light: white-hot centre, `rgb` round it, nothing at `radius`.
void RadialLight(Canvas& c, double radius, uint32_t rgb, double hot, double falloff) {
  const double cx = c.width() / 2.0, cy = c.height() / 2.0;
  const Rgba col = FromHex(rgb);
  c.Shade(3, [=](double x, double y) {
    const double d = std::hypot(x - cx, y - cy) / radius;
    if (d >= 1) return Rgba{0, 0, 0, 1};
    const double fall = std::pow(1 - d, falloff);
    const double white = hot * std::exp(-d * d * 9);
    return Rgba{col.r * fall + white, col.g * fall + white, col.b * fall + white, 1};
  });
}

void DrawCore(Canvas& c) {
  RadialLight(c, 15.5, kNucleus, 1.0, 1.3);
}

void DrawGlowCore(Canvas& c) {
  RadialLight(c, 15.5, 0xFFFFFF, 0.5, 2.0);
}

// The membrane shell: a lipid bilayer ring of beads, brighter on three arcs so its spin shows.
void DrawShell(Canvas& c) {
  c.ClearBlack();
  cairo_t* cr = c.cr();
  cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
  const double cx = 32, cy = 32;
  // Soft halo.
  cairo_pattern_t* halo = cairo_pattern_create_radial(cx, cy, 18, cx, cy, 31.5);
  AddStop(halo, 0, kMembrane, 0);
  AddStop(halo, 0.45, kMembrane, 0.28);
  AddStop(halo, 1, kMembrane, 0);
  cairo_set_source(cr, halo);
  cairo_paint(cr);
  cairo_pattern_destroy(halo);
  // Two leaflets of beads, with tails between them.
  const int beads = 30;
  for (int layer = 0; layer < 2; ++layer) {
    const double r = layer == 0 ? 27.2 : 21.2;
    for (int i = 0; i < beads; ++i) {
      const double a = (i + layer * 0.5) * 2 * M_PI / beads;
      const double arc = 0.45 + 0.55 * std::pow(0.5 + 0.5 * std::cos(3 * a), 3);
      const double bx = cx + std::cos(a) * r, by = cy + std::sin(a) * r;
      Glow(cr, bx, by, 3.4, Mix(kMembrane, 0xFFFFFF, 0.35 * arc), 0.8 * arc);
      // Tail towards the middle of the bilayer.
      const double t0 = layer == 0 ? r - 1.8 : r + 1.8, t1 = layer == 0 ? r - 4 : r + 4;
      cairo_move_to(cr, cx + std::cos(a) * t0, cy + std::sin(a) * t0);
      cairo_line_to(cr, cx + std::cos(a) * t1, cy + std::sin(a) * t1);
      SetColor(cr, kMembrane, 0.35 * arc);
      cairo_set_line_width(cr, 0.8);
      cairo_stroke(cr);
    }
  }
  // Three bright arcs riding on the ring.
  for (int i = 0; i < 3; ++i) {
    const double a = i * 2 * M_PI / 3;
    cairo_arc(cr, cx, cy, 24.2, a - 0.35, a + 0.35);
    GlowStroke(cr, kMembrane, 0xE8FFFF, 1.4, 0.7);
  }
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

// The creature facing up: a round see-through jelly body (the core shines through it), two eyes,
// and a pair of magenta mandibles at the front that spread apart from frame 0 (closed) to frame 3
// (wide), with the mouth between them opening as they do.
void DrawMouth(Canvas& c, int frame) {
  cairo_t* cr = c.cr();
  const double cx = 16, cy = 17.5, r = 11.5;
  const double open = frame / 3.0;
  // Body, outlined as a ring only.
  cairo_arc(cr, cx, cy, r + 0.6, 0, 2 * M_PI);
  SetColor(cr, kOutline, 0.9);
  cairo_set_line_width(cr, 1.6);
  cairo_stroke(cr);
  const uint32_t skin = Mix(kMembrane, kNucleus, 0.45);
  cairo_pattern_t* g = cairo_pattern_create_radial(cx - 3, cy - 3, 1, cx, cy, r);
  AddStop(g, 0, 0xF4FFF0, 0.3);
  AddStop(g, 0.45, skin, 0.28);
  AddStop(g, 0.78, skin, 0.7);
  AddStop(g, 1, Mix(skin, kCytoplasm, 0.45), 0.95);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  // The mouth: a dark opening at the front of the body.
  const double mw = 2.2 + 3.2 * open, mh = 0.8 + 2.6 * open, my = cy - r + 3.6;
  cairo_save(cr);
  cairo_translate(cr, cx, my);
  cairo_scale(cr, mw, mh);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
  SetColor(cr, 0x3A0A2A);
  cairo_fill_preserve(cr);
  SetColor(cr, kOutline);
  cairo_set_line_width(cr, 0.9);
  cairo_stroke(cr);
  // Mandibles: two hooked jaws rooted either side of the mouth, turning outwards as it opens.
  for (int side = -1; side <= 1; side += 2) {
    cairo_save(cr);
    cairo_translate(cr, cx + side * 4.0, cy - r + 4.2);
    cairo_scale(cr, side, 1);  // the left jaw is the right one mirrored
    cairo_rotate(cr, (-10 + 38 * open) * M_PI / 180);
    cairo_move_to(cr, -1.4, 0.5);
    cairo_curve_to(cr, 3.4, -2.0, 3.0, -7.2, -2.2, -8.6);
    cairo_curve_to(cr, -0.4, -6.2, 0.6, -3.4, -1.4, 0.5);
    cairo_close_path(cr);
    SetColor(cr, kOutline);
    cairo_set_line_width(cr, 1.5);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    cairo_pattern_t* jaw = cairo_pattern_create_linear(-2, -8, 3, 0);
    AddStop(jaw, 0, Mix(kEnzyme, 0xFFFFFF, 0.55));
    AddStop(jaw, 0.5, kEnzyme);
    AddStop(jaw, 1, Mix(kEnzyme, kOutline, 0.45));
    cairo_set_source(cr, jaw);
    cairo_fill(cr);
    cairo_pattern_destroy(jaw);
    cairo_restore(cr);
  }
  // Eyes either side, looking ahead.
  for (int side = -1; side <= 1; side += 2) {
    const double a = -M_PI / 2 + side * 0.95;
    const double ex = cx + std::cos(a) * (r - 4.0), ey = cy + std::sin(a) * (r - 4.0);
    cairo_arc(cr, ex, ey, 2.7, 0, 2 * M_PI);
    SetColor(cr, kOutline);
    cairo_fill(cr);
    cairo_arc(cr, ex, ey, 2.0, 0, 2 * M_PI);
    SetColor(cr, 0xFFFFFF);
    cairo_fill(cr);
    cairo_arc(cr, ex, ey - 0.8, 1.1, 0, 2 * M_PI);
    SetColor(cr, kOutline);
    cairo_fill(cr);
  }
  // Gloss from the top left.
  cairo_arc(cr, cx, cy, r - 2.2, M_PI * 0.95, M_PI * 1.25);
  SetColor(cr, 0xFFFFFF, 0.6);
  cairo_set_line_width(cr, 1.4);
  cairo_stroke(cr);
}

// Power-mode aura: a crackling ring of arcs, a different crackle per frame.
void DrawAura(Canvas& c, int frame) {
  c.ClearBlack();
  cairo_t* cr = c.cr();
  cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
  Rng rng(100 + frame * 17);
  cairo_pattern_t* ring = cairo_pattern_create_radial(32, 32, 20, 32, 32, 31.5);
  AddStop(ring, 0, 0xFFFFFF, 0);
  AddStop(ring, 0.5, 0xFFFFFF, 0.16);
  AddStop(ring, 1, 0xFFFFFF, 0);
  cairo_set_source(cr, ring);
  cairo_paint(cr);
  cairo_pattern_destroy(ring);
  const int arcs = 4 + frame % 2;
  for (int i = 0; i < arcs; ++i) {
    const double a0 = (i + rng.Uniform(0, 0.5)) * 2 * M_PI / arcs;
    const double span = rng.Uniform(0.7, 1.3);
    const int steps = 9;
    for (int s = 0; s <= steps; ++s) {
      const double a = a0 + span * s / steps;
      const double rad = 25 + rng.Uniform(-2.6, 2.6) * std::sin(M_PI * s / steps);
      const double x = 32 + std::cos(a) * rad, y = 32 + std::sin(a) * rad;
      if (s == 0)
        cairo_move_to(cr, x, y);
      else
        cairo_line_to(cr, x, y);
    }
    GlowStroke(cr, 0xB0FFE0, 0xFFFFFF, 1.3, 0.9);
    // A short branch flicking outwards.
    const double ab = a0 + span * rng.Uniform(0.3, 0.7);
    cairo_move_to(cr, 32 + std::cos(ab) * 25, 32 + std::sin(ab) * 25);
    cairo_line_to(cr, 32 + std::cos(ab + 0.12) * 27.5, 32 + std::sin(ab + 0.12) * 27.5);
    cairo_line_to(cr, 32 + std::cos(ab + 0.05) * 28.8, 32 + std::sin(ab + 0.05) * 28.8);
    GlowStroke(cr, 0xB0FFE0, 0xFFFFFF, 0.9, 0.7);
  }
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

// A spark between two electrodes: a horizontal bolt with a thin branch, the game mirrors and
// swaps the frames at random.
void DrawSpark(Canvas& c, int frame) {
  c.ClearBlack();
  cairo_t* cr = c.cr();
  cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
  Rng rng(40 + frame * 29);
  cairo_pattern_t* haze = cairo_pattern_create_linear(0, 0, 0, 16);
  AddStop(haze, 0, kEnzyme, 0);
  AddStop(haze, 0.5, kEnzyme, 0.3);
  AddStop(haze, 1, kEnzyme, 0);
  cairo_set_source(cr, haze);
  cairo_paint(cr);
  cairo_pattern_destroy(haze);
  BoltPath(cr, rng, 0, 8, 64, 8, 10, 5.5);
  GlowStroke(cr, 0xF070D0, 0xFFFFFF, 1.6);
  const double bx = rng.Uniform(18, 40);
  BoltPath(cr, rng, bx, 8, bx + rng.Uniform(10, 18), frame % 2 ? 1.5 : 14.5, 4, 2.5);
  GlowStroke(cr, 0x9AE8FF, 0xE0FFFF, 0.8, 0.8);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

// The roaming bonus: a six-rayed star of light in a ring of sparks, tinted by the game.
void DrawBonus(Canvas& c) {
  c.ClearBlack();
  cairo_t* cr = c.cr();
  cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
  for (int i = 0; i < 6; ++i) {
    const double a = i * M_PI / 3, len = i % 2 ? 11.0 : 14.5;
    cairo_save(cr);
    cairo_translate(cr, 16, 16);
    cairo_rotate(cr, a);
    cairo_move_to(cr, 0, -2.6);
    cairo_line_to(cr, len, 0);
    cairo_line_to(cr, 0, 2.6);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, len, 0);
    AddStop(p, 0, 0xFFFFFF, 0.95);
    AddStop(p, 1, 0xFFFFFF, 0.1);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
    const double b = a + M_PI / 6;
    Glow(cr, 16 + std::cos(b) * 11.5, 16 + std::sin(b) * 11.5, 2.6, 0xFFFFFF, 0.8);
  }
  Glow(cr, 16, 16, 8, 0xFFFFFF, 1.0);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

// The replicator's flash: a bright band, coloured by the game. It is drawn opaque, seen through
// the dome in play and bare in the menu, so it never falls to black: its edges glow dimly.
void DrawFlash(Canvas& c) {
  c.Shade(3, [](double x, double y) {
    const double dx = (x - 32) / 32, dy = (y - 8) / 8;
    const double band = std::exp(-dy * dy * 2.2) * (1 - 0.6 * SmoothStep(0.6, 1.0, std::abs(dx)));
    const double streak = 0.18 * (0.5 + 0.5 * std::cos(x * 0.9)) * std::exp(-dy * dy * 6);
    const double v = std::min(1.0, 0.3 + 0.62 * band + streak);
    return Rgba{v, v, v, 1};
  });
}

// One line of the replicator's occupancy light.
void DrawLightLine(Canvas& c) {
  c.Shade(3, [](double x, double) {
    const double v = 1 - 0.55 * std::pow(std::abs(x - 8) / 8, 2);
    return Rgba{v, v, v, 1};
  });
}

}  // namespace

void AddGlowTextures(std::vector<Texture>& out) {
  out.push_back({"core.bmp", 32, 32, Storage::Bmp, DrawCore});
  out.push_back({"pg.bmp", 64, 64, Storage::Bmp, DrawShell});
  for (int n = 0; n < 4; ++n)
    out.push_back({"oral" + std::to_string(n) + ".tga", 32, 32, Storage::Tga,
                   [n](Canvas& c) { DrawMouth(c, n); }});
  for (int n = 0; n < 3; ++n)
    out.push_back({"spark" + std::to_string(n) + ".bmp", 64, 16, Storage::Bmp,
                   [n](Canvas& c) { DrawSpark(c, n); }});
  out.push_back({"coreinv.bmp", 32, 32, Storage::Bmp, DrawGlowCore});
  out.push_back({"bonus.bmp", 32, 32, Storage::Bmp, DrawBonus});
  for (int n = 0; n < 5; ++n)
    out.push_back({"thunder" + std::to_string(n) + ".bmp", 64, 64, Storage::Bmp,
                   [n](Canvas& c) { DrawAura(c, n); }});
  out.push_back({"repliflash.bmp", 64, 16, Storage::Bmp, DrawFlash});
  out.push_back({"replilight.bmp", 16, 1, Storage::Bmp, DrawLightLine});
}

}  // namespace helixart
