// The five enemy types, eight looping frames each, facing up (the game turns them to their way):
// a spiky virus, a rod bacterium, an amoeba, a phage and a red blob. Each is drawn in the colour
// the game gives its type for the replicator flash and the fleeing glow.
#include <cmath>

#include "textures.h"

namespace helixart {
namespace {

// Each creature takes its lighter and darker tones from its own constant by mixing it with white
// or kOutline, so changing one value here recolours the whole body.
constexpr uint32_t kVirus = 0xF8B010;
constexpr uint32_t kRod = 0x90F040;
constexpr uint32_t kAmoeba = 0x58B0B8;
constexpr uint32_t kPhage = 0x7880F8;
constexpr uint32_t kBlob = 0xF80010;

// Body shading: light from the top left, dark towards the lower right.
cairo_pattern_t* BodyLight(double cx, double cy, double r, uint32_t rgb) {
  // The small inner circle lies towards the top left, about 0.6 of the radius from the centre,
  // which puts the bright spot off centre. The caller owns the returned pattern and must destroy
  // it.
  cairo_pattern_t* p = cairo_pattern_create_radial(cx - r * 0.4, cy - r * 0.45, r * 0.1, cx, cy, r);
  AddStop(p, 0, Mix(rgb, 0xFFFFFF, 0.6));
  AddStop(p, 0.45, rgb);
  AddStop(p, 1, Mix(rgb, kOutline, 0.55));
  return p;
}

// Fills the current path with an outline round it.
void FillOutlined(cairo_t* cr, cairo_pattern_t* fill, double outline = 2.0) {
  // The outline is stroked before the fill, so the fill covers its inner half: a width of 2.0
  // leaves about one pixel showing outside the shape. The preserving stroke keeps the path for the
  // fill, which then consumes it.
  SetColor(cr, kOutline);
  cairo_set_line_width(cr, outline);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke_preserve(cr);
  cairo_set_source(cr, fill);
  cairo_fill(cr);
}

// A pair of eyes looking ahead (up); `angry` slants brows over them.
void Eyes(cairo_t* cr, double cx, double y, double spread, double size, bool angry) {
  // Each eye is three discs painted in order: dark rim, white, pupil. The pupil is shifted up by
  // 0.35 of the size and has 0.55 of its radius, so it reaches 0.9 of the way to the edge and
  // stays inside the white.
  for (int side = -1; side <= 1; side += 2) {
    const double ex = cx + side * spread;
    cairo_arc(cr, ex, y, size + 0.7, 0, 2 * M_PI);
    SetColor(cr, kOutline);
    cairo_fill(cr);
    cairo_arc(cr, ex, y, size, 0, 2 * M_PI);
    SetColor(cr, 0xFFFFFF);
    cairo_fill(cr);
    cairo_arc(cr, ex, y - size * 0.35, size * 0.55, 0, 2 * M_PI);
    SetColor(cr, kOutline);
    cairo_fill(cr);
    if (angry) {
      // Outer end high, inner end low: a frown.
      cairo_move_to(cr, ex + side * (size + 0.8), y - size - 1.4);
      // Multiplying the offsets by `side` mirrors the brow. For the virus (size 2, y 15) it runs
      // from 2.8 outside the eye's centre at y 11.6 to 2.4 inside it at y 14.4.
      cairo_line_to(cr, ex - side * (size + 0.4), y - size * 0.3);
      SetColor(cr, kOutline);
      cairo_set_line_width(cr, 1.3);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_stroke(cr);
    }
  }
}

// A slanted white ellipse on the upper left of a body; `r` sets both its offset and its size.
// Start with an empty path, because cairo_arc draws a line from any current point to the arc's
// start.
void Gloss(cairo_t* cr, double cx, double cy, double r) {
  cairo_save(cr);
  cairo_translate(cr, cx - r * 0.38, cy - r * 0.42);
  cairo_rotate(cr, -0.7);
  cairo_scale(cr, 1, 0.55);
  cairo_arc(cr, 0, 0, r * 0.28, 0, 2 * M_PI);
  // The path keeps the shape it was given under the squashed, rotated axes. Restoring before the
  // fill only returns the axes to normal for later drawing.
  cairo_restore(cr);
  SetColor(cr, 0xFFFFFF, 0.7);
  cairo_fill(cr);
}

// Virus: a round capsid with knobbed spikes that turn and pulse.
void DrawVirus(Canvas& c, int frame) {
  cairo_t* cr = c.cr();
  // One loop is a full turn in eight steps of 45 degrees. A motion that uses a whole multiple of
  // `phase` is back at its start after frame 7; the divisor must match the frame count in
  // AddEnemyTextures.
  const double phase = frame * 2 * M_PI / 8;
  const double cx = 16, cy = 16.5, r = 8.3 + 0.35 * std::sin(phase);
  const int spikes = 9;
  const double turn = frame * (2 * M_PI / spikes) / 8;  // one spike spacing per loop
  // All dark outlines go down in the first pass and the colours in the second, so no spike's
  // outline cuts across a neighbour's coloured part.
  for (int pass = 0; pass < 2; ++pass)
    for (int i = 0; i < spikes; ++i) {
      const double a = turn + i * 2 * M_PI / spikes;
      // Lengths run from 3.5 to 5.7 and pulse twice per loop; the `i * 1.7` offset keeps the
      // spikes from pulsing all together.
      const double len = 4.6 + 1.1 * std::sin(phase * 2 + i * 1.7);
      // Spikes start one pixel inside the capsid, which is painted later and hides their roots.
      const double x0 = cx + std::cos(a) * (r - 1), y0 = cy + std::sin(a) * (r - 1);
      const double x1 = cx + std::cos(a) * (r + len), y1 = cy + std::sin(a) * (r + len);
      cairo_move_to(cr, x0, y0);
      cairo_line_to(cr, x1, y1);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      if (pass == 0) {
        SetColor(cr, kOutline);
        cairo_set_line_width(cr, 3.4);
        cairo_stroke(cr);
        cairo_arc(cr, x1, y1, 2.4, 0, 2 * M_PI);
        cairo_fill(cr);
      } else {
        SetColor(cr, Mix(kVirus, kOutline, 0.3));
        cairo_set_line_width(cr, 1.4);
        cairo_stroke(cr);
        cairo_arc(cr, x1, y1, 1.5, 0, 2 * M_PI);
        SetColor(cr, Mix(kEnzyme, 0xFFFFFF, 0.25));
        cairo_fill(cr);
        cairo_arc(cr, x1 - 0.5, y1 - 0.5, 0.6, 0, 2 * M_PI);
        SetColor(cr, 0xFFFFFF, 0.9);
        cairo_fill(cr);
      }
    }
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  cairo_pattern_t* body = BodyLight(cx, cy, r, kVirus);
  FillOutlined(cr, body);
  // The context holds its own reference to its current source, so the pattern can be released here
  // while still set.
  cairo_pattern_destroy(body);
  // Capsomere pits on the shell, turning with the spikes.
  for (int i = 0; i < 6; ++i) {
    const double a = turn + i * M_PI / 3 + 0.5;
    cairo_arc(cr, cx + std::cos(a) * r * 0.62, cy + std::sin(a) * r * 0.62, 1.0, 0, 2 * M_PI);
    SetColor(cr, Mix(kVirus, kOutline, 0.45), 0.7);
    cairo_fill(cr);
  }
  // Gloss and eyes come last, over the pits, and use no turn angle, so the face stays forward
  // while the shell rotates.
  Gloss(cr, cx, cy, r);
  Eyes(cr, cx, cy - 1.5, 3.2, 2.0, true);
}

// Rod bacterium: a capsule body that flexes, with two whipping flagella behind it.
void DrawRod(Canvas& c, int frame) {
  cairo_t* cr = c.cr();
  const double phase = frame * 2 * M_PI / 8;
  // The side-to-side sway is in `cx`, and every part below is placed from it, so hairs, flagella
  // and insides move with the body.
  const double cx = 16 + 0.6 * std::sin(phase), top = 4.5, bottom = 22.5, w = 11;
  // Flagella.
  for (int f = 0; f < 2; ++f) {
    const double x0 = cx + (f ? 2.5 : -2.5);
    for (int pass = 0; pass < 2; ++pass) {
      for (int i = 0; i <= 16; ++i) {
        // `t` goes from 0 at the root to 1 at the tip and scales both the outward drift and the
        // wave, so the root stays fixed in the body while the tip swings by 2.2. The `f * M_PI`
        // term puts the two flagella in opposite phase.
        const double t = i / 16.0;
        const double y = bottom - 1 + t * 9;
        const double x =
            x0 + (f ? 1 : -1) * t * 2.5 + 2.2 * t * std::sin(phase + t * 5.5 + f * M_PI);
        if (i == 0)
          cairo_move_to(cr, x, y);
        else
          cairo_line_to(cr, x, y);
      }
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      // A 2.4 wide dark line under a 0.9 wide light one leaves a rim of 0.75 on each side.
      if (pass == 0)
        SetColor(cr, kOutline), cairo_set_line_width(cr, 2.4);
      else
        SetColor(cr, Mix(kRod, 0xFFFFFF, 0.3)), cairo_set_line_width(cr, 0.9);
      cairo_stroke(cr);
    }
  }
  // Pili: short hairs along the flanks, swaying.
  for (int i = 0; i < 5; ++i) {
    const double y = top + 4 + i * 3.2;
    for (int side = -1; side <= 1; side += 2) {
      const double sway = 0.8 * std::sin(phase + i + side);
      cairo_move_to(cr, cx + side * (w / 2), y);
      cairo_line_to(cr, cx + side * (w / 2 + 2.3), y + sway);
      SetColor(cr, kOutline, 0.8);
      cairo_set_line_width(cr, 0.8);
      cairo_stroke(cr);
    }
  }
  // A corner radius of half the width turns the rectangle into a capsule. It is painted after the
  // flagella to cover their roots.
  RoundedRect(cr, cx - w / 2, top, w, bottom - top, w / 2);
  cairo_pattern_t* body = cairo_pattern_create_linear(cx - w / 2, 0, cx + w / 2, 0);
  AddStop(body, 0, Mix(kRod, 0xFFFFFF, 0.5));
  AddStop(body, 0.4, kRod);
  AddStop(body, 1, Mix(kRod, kOutline, 0.5));
  FillOutlined(cr, body);
  cairo_pattern_destroy(body);
  // Nucleoid and granules inside.
  cairo_move_to(cr, cx - 1.5, 13);
  // `i % 2` swings the strand between 1.5 left and 1.5 right of the middle, while y steps down by
  // 0.9 with a small wriggle.
  for (int i = 1; i <= 8; ++i)
    cairo_line_to(cr, cx - 1.5 + 3 * (i % 2), 13 + i * 0.9 + 0.3 * std::sin(phase + i));
  SetColor(cr, Mix(kRod, kOutline, 0.5), 0.8);
  cairo_set_line_width(cr, 0.9);
  cairo_stroke(cr);
  for (int i = 0; i < 3; ++i) {
    cairo_arc(cr, cx + (i == 1 ? 2.5 : -2.2), 17 + i * 1.6, 0.9, 0, 2 * M_PI);
    SetColor(cr, Mix(kRod, 0xFFFFFF, 0.5), 0.9);
    cairo_fill(cr);
  }
  RoundedRect(cr, cx - w / 2 + 1.8, top + 3, 1.8, bottom - top - 8, 0.9);
  SetColor(cr, 0xFFFFFF, 0.55);
  cairo_fill(cr);
  Eyes(cr, cx, top + 4.8, 2.4, 1.8, false);
}

// Amoeba: a wobbling translucent body pushing a pseudopod ahead of it.
void DrawAmoeba(Canvas& c, int frame) {
  cairo_t* cr = c.cr();
  const double phase = frame * 2 * M_PI / 8;
  const double cx = 16, cy = 17;
  auto radius = [&](double a) {
    // Y grows downwards, so the sine is negative towards the top. Without the clamp at zero, the
    // even power below would push out a second bulge at the bottom.
    const double ahead = std::max(0.0, -std::sin(a));  // towards the top
    // The three-lobed and five-lobed waves travel in opposite directions round the body. The
    // pseudopod adds 0.6 to 3.8 and the sixth power keeps it narrow. The radius cannot exceed
    // 15.8, which keeps the tip at y 1.2 or lower.
    return 9.6 + 1.5 * std::sin(3 * a + phase) + 0.9 * std::sin(5 * a - 2 * phase) +
           (2.2 + 1.6 * std::sin(phase)) * std::pow(ahead, 6);
  };
  // Traces the body at any scale in steps of 5 degrees, so the endoplasm repeats the outer wobble.
  // It only leaves a path; the caller fills it.
  auto outline = [&](double scale) {
    cairo_new_path(cr);
    for (int i = 0; i <= 72; ++i) {
      const double a = i * 2 * M_PI / 72;
      const double rr = radius(a) * scale;
      if (i == 0)
        cairo_move_to(cr, cx + std::cos(a) * rr, cy + std::sin(a) * rr);
      else
        cairo_line_to(cr, cx + std::cos(a) * rr, cy + std::sin(a) * rr);
    }
    cairo_close_path(cr);
  };
  outline(1.0);
  cairo_pattern_t* ecto = cairo_pattern_create_radial(cx - 4, cy - 5, 1, cx, cy, 12);
  AddStop(ecto, 0, Mix(kAmoeba, 0xFFFFFF, 0.55), 0.95);
  AddStop(ecto, 0.6, kAmoeba, 0.9);
  AddStop(ecto, 1, Mix(kAmoeba, kOutline, 0.4), 0.95);
  FillOutlined(cr, ecto, 1.8);
  cairo_pattern_destroy(ecto);
  // Darker, grainy endoplasm inside.
  outline(0.66);
  SetColor(cr, Mix(kAmoeba, kOutline, 0.35), 0.7);
  cairo_fill(cr);
  // The same seed on every call gives each grain the same random numbers in every frame; a seed
  // that changed by frame would make them flicker.
  Rng rng(77);
  for (int i = 0; i < 7; ++i) {
    const double a = rng.Uniform(0, 2 * M_PI) + phase * 0.25;
    const double d = rng.Uniform(1.5, 5.5);
    cairo_arc(cr, cx + std::cos(a) * d, cy + 1 + std::sin(a) * d, 0.7, 0, 2 * M_PI);
    SetColor(cr, Mix(kAmoeba, 0xFFFFFF, 0.6), 0.9);
    cairo_fill(cr);
  }
  // Nucleus, drifting.
  const double nx = cx + 2.2 * std::cos(phase), ny = cy + 3 + 1.2 * std::sin(phase);
  cairo_arc(cr, nx, ny, 2.6, 0, 2 * M_PI);
  SetColor(cr, Mix(kAmoeba, kOutline, 0.6));
  cairo_fill(cr);
  cairo_arc(cr, nx - 0.6, ny - 0.6, 0.9, 0, 2 * M_PI);
  SetColor(cr, Mix(kNucleus, 0xFFFFFF, 0.3), 0.8);
  cairo_fill(cr);
  Gloss(cr, cx, cy, 10);
  Eyes(cr, cx, cy - 4.5, 3.0, 1.8, false);
}

// Phage: a faceted head, a ringed tail and six legs that walk.
void DrawPhage(Canvas& c, int frame) {
  cairo_t* cr = c.cr();
  const double phase = frame * 2 * M_PI / 8;
  const double cx = 16, hy = 9.5 + 0.3 * std::sin(phase * 2), hr = 7.2;
  // Legs from the base plate, stepping in turn.
  const double baseY = 24.5;
  for (int pass = 0; pass < 2; ++pass)
    for (int side = -1; side <= 1; side += 2)
      for (int leg = 0; leg < 3; ++leg) {
        // Neighbouring legs are 2.1 radians apart, about a third of a cycle, and the two sides are
        // half a cycle apart, so they step in opposition.
        const double step = std::sin(phase + leg * 2.1 + (side > 0 ? M_PI : 0));
        const double kx = cx + side * (4.5 + leg * 1.6), ky = baseY - 3 + leg * 1.2 + step;
        // `step` slides the foot sideways only, while the knee also rises and falls; each foot
        // keeps its height.
        const double fx = cx + side * (6 + leg * 2.6 + step), fy = 30.5 - leg * 0.4;
        cairo_move_to(cr, cx + side * 1.5, baseY);
        cairo_line_to(cr, kx, ky);
        cairo_line_to(cr, fx, fy);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        if (pass == 0)
          SetColor(cr, kOutline), cairo_set_line_width(cr, 2.3);
        else
          SetColor(cr, Mix(kPhage, 0xFFFFFF, 0.35 - 0.1 * leg)), cairo_set_line_width(cr, 0.9);
        cairo_stroke(cr);
      }
  // Tail sheath with rings, contracting a little in step.
  const double tailTop = hy + hr - 1, squeeze = 0.5 * std::sin(phase * 2);
  RoundedRect(cr, cx - 2.6, tailTop, 5.2, baseY - tailTop + squeeze, 1.2);
  cairo_pattern_t* tail = cairo_pattern_create_linear(cx - 2.6, 0, cx + 2.6, 0);
  AddStop(tail, 0, Mix(kPhage, 0xFFFFFF, 0.5));
  AddStop(tail, 1, Mix(kPhage, kOutline, 0.5));
  FillOutlined(cr, tail, 1.6);
  cairo_pattern_destroy(tail);
  // Rings are spaced from the moving top, so they ride with the head. In frame 0 the top is 15.7
  // and four rings fit, at 17.5, 19.3, 21.1 and 22.9.
  for (double y = tailTop + 1.8; y < baseY - 0.5; y += 1.8) {
    cairo_move_to(cr, cx - 2.6, y);
    cairo_line_to(cr, cx + 2.6, y);
    SetColor(cr, kOutline, 0.6);
    cairo_set_line_width(cr, 0.7);
    cairo_stroke(cr);
  }
  RoundedRect(cr, cx - 4.5, baseY - 0.5, 9, 2.6, 1.2);
  SetColor(cr, Mix(kPhage, kOutline, 0.3));
  FillOutlined(cr, cairo_get_source(cr), 1.2);
  // Head: a hexagon with facets lit from the top left.
  double px[6], py[6];
  for (int i = 0; i < 6; ++i) {
    // The first corner points straight up and the others follow at 60 degrees, clockwise on
    // screen.
    const double a = -M_PI / 2 + i * M_PI / 3;
    px[i] = cx + std::cos(a) * hr;
    py[i] = hy + std::sin(a) * hr;
  }
  cairo_move_to(cr, px[0], py[0]);
  for (int i = 1; i < 6; ++i) cairo_line_to(cr, px[i], py[i]);
  cairo_close_path(cr);
  SetColor(cr, kOutline);
  cairo_set_line_width(cr, 2.2);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
  for (int i = 0; i < 6; ++i) {
    cairo_move_to(cr, cx, hy);
    cairo_line_to(cr, px[i], py[i]);
    cairo_line_to(cr, px[(i + 1) % 6], py[(i + 1) % 6]);
    cairo_close_path(cr);
    const double mid = -M_PI / 2 + (i + 0.5) * M_PI / 3;
    // This compares the facet's direction with the light direction (-0.6, -0.8) and maps the
    // result to 0..1. The upper left facet (i = 5) gets about 0.996 and the opposite one (i = 2)
    // about 0.004.
    const double lit = 0.5 + 0.5 * (-0.6 * std::cos(mid) - 0.8 * std::sin(mid));
    SetColor(cr, Mix(Mix(kPhage, kOutline, 0.5), Mix(kPhage, 0xFFFFFF, 0.55), lit));
    cairo_fill(cr);
  }
  // A glowing eye band across the head.
  const double glow = 0.6 + 0.4 * std::sin(phase);
  RoundedRect(cr, cx - 4.6, hy - 1.3, 9.2, 2.8, 1.4);
  SetColor(cr, kOutline);
  cairo_fill(cr);
  for (int side = -1; side <= 1; side += 2) {
    cairo_arc(cr, cx + side * 2.3, hy + 0.1, 1.0, 0, 2 * M_PI);
    SetColor(cr, Mix(kMembrane, 0xFFFFFF, 0.5), glow);
    cairo_fill(cr);
  }
}

// Blob: a red jelly that squashes and stretches as it hunts, with fangs.
void DrawBlob(Canvas& c, int frame) {
  cairo_t* cr = c.cr();
  const double phase = frame * 2 * M_PI / 8;
  const double stretch = std::sin(phase);
  // The opposite signs make the body narrow as it grows taller: 9.3 by 11.9 at full stretch, 11.7
  // by 9.1 when squashed.
  const double cx = 16, cy = 17, rx = 10.5 - 1.2 * stretch, ry = 10.5 + 1.4 * stretch;
  auto shape = [&](double grow) {
    cairo_new_path(cr);
    for (int i = 0; i <= 64; ++i) {
      const double a = i * 2 * M_PI / 64;
      const double wob = 0.7 * std::sin(4 * a + 2 * phase) * (std::sin(a) > 0 ? 1 : 0.3);
      const double x = cx + std::cos(a) * (rx + wob + grow);
      const double y = cy + std::sin(a) * (ry + wob + grow) - (std::sin(a) < 0 ? 1.5 : 0);
      if (i == 0)
        cairo_move_to(cr, x, y);
      else
        cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
  };
  shape(0);
  cairo_pattern_t* body = BodyLight(cx, cy, 11.5, kBlob);
  FillOutlined(cr, body, 2.0);
  cairo_pattern_destroy(body);
  // Bubbles suspended in the jelly.
  for (int i = 0; i < 3; ++i) {
    // Bubbles rise 1.2 per frame and wrap after 9 pixels. In frame 5 the second has travelled 6 +
    // 3.2 = 9.2, which wraps to 0.2 and puts it back near the bottom at y 22.8.
    const double by = cy + 6 - std::fmod(frame * 1.2 + i * 3.2, 9.0);
    cairo_arc(cr, cx - 4 + i * 4, by, 0.9 + 0.3 * i, 0, 2 * M_PI);
    SetColor(cr, 0xFFB0B8, 0.65);
    cairo_fill(cr);
  }
  Gloss(cr, cx, cy, 11);
  Eyes(cr, cx, cy - 5 - stretch, 3.6, 2.2, true);
  // Mouth with fangs, opening as it stretches.
  const double open = 1.5 + 1.2 * (0.5 + 0.5 * stretch);
  const double my = cy - 0.5 - stretch * 0.5;
  cairo_move_to(cr, cx - 4.2, my);
  cairo_curve_to(cr, cx - 2, my + open * 1.6, cx + 2, my + open * 1.6, cx + 4.2, my);
  cairo_close_path(cr);
  SetColor(cr, 0x3A0008);
  cairo_fill_preserve(cr);
  SetColor(cr, kOutline);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  for (int side = -1; side <= 1; side += 2) {
    // Each fang is left as an open path of two lines; the fill closes the triangle along the lip.
    cairo_move_to(cr, cx + side * 2.8, my + 0.2);
    cairo_line_to(cr, cx + side * 2.0, my + 2.2);
    cairo_line_to(cr, cx + side * 1.2, my + 0.4);
    SetColor(cr, 0xFFFFFF);
    cairo_fill(cr);
  }
}

}  // namespace

void AddEnemyTextures(std::vector<Texture>& out) {
  // The position in this table becomes the first digit of the file name and the frame the second:
  // enemy23.tga is the amoeba's frame 3. Reordering the table would put creatures under each
  // other's names.
  void (*const kDraw[5])(Canvas&, int) = {DrawVirus, DrawRod, DrawAmoeba, DrawPhage, DrawBlob};
  for (int k = 0; k < 5; ++k)
    for (int n = 0; n < 8; ++n) {
      // The function pointer and the frame number are captured by value because the stored
      // callback outlives these loop variables.
      auto draw = kDraw[k];
      out.push_back({"enemy" + std::to_string(k) + std::to_string(n) + ".tga", 32, 32, Storage::Tga,
                     [draw, n](Canvas& c) { draw(c, n); }});
    }
}

}  // namespace helixart
