// The game's sprites: the player, the three snow spirits with their vulnerable and stunned
// looks, the crystals, the firs, the bonus icons and the life icon.
#include <cmath>

#include "canvas.h"
#include "frostart.h"

namespace frostart {
namespace {

// Shade uses this width when its caller names none; DrawHeartBonus passes it to its last stroke so
// that line falls exactly on the one Shade drew.
constexpr double kLine = 1.4;  // outline width of the small sprites

// Fills the current path with a top-left lit gradient and outlines it.
void Shade(cairo_t* cr, double x0, double y0, double x1, double y1, uint32_t base,
           double line = kLine, double alpha = 1.0) {
  // The gradient runs between the two points given by the caller, not the bounds of the path, so
  // moving a shape means moving these coordinates with it.
  cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
  AddStop(p, 0, Lighter(base, 0.35), alpha);
  AddStop(p, 0.55, base, alpha);
  AddStop(p, 1, Darker(base, 0.3), alpha);
  cairo_set_source(cr, p);
  // The path has to survive the fill because the outline below strokes the same path.
  cairo_fill_preserve(cr);
  // The context holds its own reference to the source pattern, so the local one can be dropped
  // before the stroke.
  cairo_pattern_destroy(p);
  // A width of zero or less gives a fill without an outline.
  if (line > 0) {
    SetColor(cr, kOutline, alpha);
    cairo_set_line_width(cr, line);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
  }
  // Both drawing calls above preserve the path, so it is dropped here. Otherwise the next shape's
  // points would be added to this one and be painted with it.
  cairo_new_path(cr);
}

}  // namespace

// Draws in the coordinates of the 64-pixel figure, with the face centred on x = 30.
// DrawPlayerFigure calls it unchanged and DrawLifeIcon maps it into a smaller canvas, so moving
// the head here shifts both sprites.
void DrawPlayerHead(cairo_t* cr) {
  // Scarf wrapped round the neck.
  RoundedRect(cr, 20.5, 34, 19, 6, 3);
  Shade(cr, 20, 34, 40, 40, kBerry);
  SetColor(cr, 0xFFFFFF, 0.85);
  cairo_rectangle(cr, 24.5, 35, 2, 4);
  cairo_rectangle(cr, 31.5, 35, 2, 4);
  cairo_fill(cr);
  // Face.
  cairo_arc(cr, 30, 26.5, 9.5, 0, 2 * M_PI);
  // The small inner circle sits up and to the left of the outer one, which puts the light on that
  // side. The outer circle, radius 11 around (30, 27), fully contains the face, radius 9.5 around
  // (30, 26.5).
  cairo_pattern_t* p = cairo_pattern_create_radial(27, 24, 1, 30, 27, 11);
  AddStop(p, 0, Lighter(kSkin, 0.4));
  AddStop(p, 1, Mix(kSkin, 0xD9957A, 0.5));
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  SetColor(cr, kOutline);
  cairo_set_line_width(cr, kLine);
  cairo_stroke(cr);
  // Eyes, cheeks and a small smile.
  for (double ex : {26.4, 33.6}) {
    Ellipse(cr, ex, 28, 1.5, 2.0);
    SetColor(cr, kNight);
    cairo_fill(cr);
    SetColor(cr, 0xFFFFFF);
    cairo_arc(cr, ex - 0.5, 27.2, 0.6, 0, 2 * M_PI);
    cairo_fill(cr);
  }
  for (double cx : {23.6, 36.4}) {
    SetColor(cr, kBerry, 0.3);
    Ellipse(cr, cx, 31.2, 2.2, 1.4);
    cairo_fill(cr);
  }
  SetColor(cr, kNight);
  cairo_set_line_width(cr, 1.1);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // Y grows downwards, so the angles from 0.2 to 0.8 pi pass through the bottom of the circle and
  // the arc curves up at its ends. Its lowest point is 30.8 + 2.2 = 33.
  cairo_arc(cr, 30, 30.8, 2.2, 0.2 * M_PI, 0.8 * M_PI);
  cairo_stroke(cr);
  // Knitted hat pulled low, a white band and a pompom.
  cairo_move_to(cr, 19.6, 25.5);
  // A curve reaches only three quarters of the way to control points at equal height: 25.5 * 0.25
  // + 13 * 0.75 puts the crown near y = 16.1, inside the pompom, which covers 9.2 to 17.8.
  cairo_curve_to(cr, 19.5, 13, 40.5, 13, 40.4, 25.5);
  cairo_close_path(cr);
  Shade(cr, 20, 14, 40, 26, kIceDeep);
  SetColor(cr, Lighter(kIceDeep, 0.3), 0.9);
  cairo_set_line_width(cr, 1);
  for (double x = 24; x <= 36; x += 4) {
    // The stitches start lower towards the sides to follow the dome: y = 18 at x = 28 but y = 19
    // at x = 24. They end at 22.5, under the band that is painted next from 21.8.
    cairo_move_to(cr, x, 17.5 + std::abs(x - 30) * 0.25);
    cairo_line_to(cr, x, 22.5);
  }
  cairo_stroke(cr);
  RoundedRect(cr, 18.8, 21.8, 22.4, 5, 2.5);
  Shade(cr, 19, 22, 41, 27, kSnow);
  cairo_arc(cr, 30, 13.5, 4.3, 0, 2 * M_PI);
  Shade(cr, 26, 10, 34, 18, kSnow);
  SetColor(cr, 0xFFFFFF);
  cairo_arc(cr, 28.8, 12.3, 1.3, 0, 2 * M_PI);
  cairo_fill(cr);
}

// Paints from back to front on a 64 by 64 canvas: each later part covers the raw edges of the
// earlier ones, so the order of the blocks matters as much as their coordinates.
void DrawPlayerFigure(cairo_t* cr) {
  // A soft blue shadow on the snow under the feet.
  SetColor(cr, kIceDeep, 0.35);
  Ellipse(cr, 31, 60.5, 13, 3.2);
  cairo_fill(cr);
  // Boots with fur cuffs.
  for (double bx : {22.5, 31.5}) {
    RoundedRect(cr, bx, 53, 8, 8.5, 2.5);
    Shade(cr, bx, 53, bx + 8, 61, 0x4A3A58);
    RoundedRect(cr, bx - 0.5, 52, 9, 3, 1.5);
    Shade(cr, bx, 52, bx + 9, 55, kSnow, 1.0);
  }
  // The coat: a warm orange that stands out on any snow.
  cairo_move_to(cr, 21, 37);
  cairo_line_to(cr, 39, 37);
  cairo_curve_to(cr, 42, 44, 43.5, 50, 44, 54.5);
  cairo_line_to(cr, 16, 54.5);
  cairo_curve_to(cr, 16.5, 50, 18, 44, 21, 37);
  cairo_close_path(cr);
  Shade(cr, 18, 37, 42, 55, kOrange);
  // Placket and toggles.
  SetColor(cr, Darker(kOrange, 0.35));
  cairo_set_line_width(cr, 1);
  cairo_move_to(cr, 30, 40);
  cairo_line_to(cr, 30, 52);
  cairo_stroke(cr);
  for (double ty : {42.5, 47.0}) {
    RoundedRect(cr, 28, ty, 4, 1.8, 0.9);
    SetColor(cr, kWood);
    cairo_fill(cr);
  }
  // Fur trim along the hem: a soft band with a gently lumpy lower edge.
  cairo_move_to(cr, 16.2, 52.2);
  cairo_curve_to(cr, 24, 51.2, 36, 51.2, 43.8, 52.2);
  cairo_curve_to(cr, 45, 54, 44.5, 56.8, 42.5, 57);
  for (int i = 0; i < 5; ++i) {
    // The hem is traced from right to left, and x is the far end of each lump. Five steps of 5.4
    // lead from 42.5 to 15.5, and the control points at 58.2 pull each lump down to about 57.9.
    double x = 42.5 - (i + 1) * 5.4;
    cairo_curve_to(cr, x + 3.6, 58.2, x + 1.8, 58.2, x, 57);
  }
  cairo_curve_to(cr, 14.8, 56.8, 14.8, 54, 16.2, 52.2);
  cairo_close_path(cr);
  Shade(cr, 16, 51, 44, 58, kSnow, 1.2);
  SetColor(cr, kSnowShadow, 0.8);
  cairo_set_line_width(cr, 0.8);
  // Gives five ticks, at 20, 24.5, 29, 33.5 and 38. They gather in one path and are stroked
  // together after the loop.
  for (double fx = 20; fx < 42; fx += 4.5) {
    cairo_move_to(cr, fx, 54);
    cairo_line_to(cr, fx + 0.8, 56);
  }
  cairo_stroke(cr);
  // Sleeves and mittens.
  for (int side : {-1, 1}) {
    // Multiplying the x offsets by side mirrors the arm about x = 30, so the shoulders stand at
    // 20.5 and 39.5. Only the outline is mirrored: the gradient points below are not, which keeps
    // the light coming from the left on both arms.
    double sx = 30 + side * 9.5;
    cairo_move_to(cr, sx - 2.5 * side, 38);
    cairo_curve_to(cr, sx + 4 * side, 39, sx + 6.5 * side, 44, sx + 6 * side, 48);
    cairo_line_to(cr, sx + 1.5 * side, 48.5);
    cairo_curve_to(cr, sx + 1.5 * side, 45, sx, 42, sx - 2.5 * side, 41);
    cairo_close_path(cr);
    Shade(cr, sx - 4, 38, sx + 6, 48, Darker(kOrange, 0.08));
    cairo_arc(cr, sx + 3.8 * side, 49.5, 3.1, 0, 2 * M_PI);
    Shade(cr, sx, 46, sx + 7, 53, kIceDeep);
  }
  // The scarf's loose end, striped, with a fringe.
  cairo_move_to(cr, 33, 38);
  cairo_line_to(cr, 38, 38.5);
  cairo_line_to(cr, 37.5, 49);
  cairo_line_to(cr, 32.5, 48.5);
  cairo_close_path(cr);
  Shade(cr, 32, 38, 38, 49, kBerry);
  SetColor(cr, 0xFFFFFF, 0.85);
  cairo_move_to(cr, 33, 42);
  cairo_line_to(cr, 37.8, 42.3);
  cairo_line_to(cr, 37.7, 44);
  cairo_line_to(cr, 32.9, 43.7);
  cairo_close_path(cr);
  cairo_fill(cr);
  SetColor(cr, kBerry);
  cairo_set_line_width(cr, 0.9);
  // Four threads, at 33.3, 34.6, 35.9 and 37.2. The limit lies clear of the last value, so
  // rounding in the repeated 1.3 steps can't drop or add a thread.
  for (double fx = 33.3; fx <= 37.3; fx += 1.3) {
    cairo_move_to(cr, fx, 49);
    cairo_line_to(cr, fx, 51);
  }
  cairo_stroke(cr);
  // The head comes last because its scarf, from y = 34 to 40, has to cover the collar at 37 and
  // the upper end of the loose scarf at 38.
  DrawPlayerHead(cr);
}

// Draws one 28 by 28 animation frame. The look decides size, movement and face; kind matters only
// for the normal look, where it must be 0 to 2, since the crest is chosen from its plain value.
// Neither kind nor frame may be negative, because % keeps the sign and the result indexes a table.
void DrawSpirit(cairo_t* cr, int kind, int frame, SpiritLook look) {
  struct Look {
    uint32_t body, light;
  };
  static const Look kLooks[3] = {
      {kBerry, 0xFF8A9A},    // a berry-red frost imp with ice horns
      {0x2F9A55, 0x9CF0B0},  // a fir-green wood spirit with a sprig
      {0x7A4FD0, 0xC9B2FF},  // an aurora-violet spirit with a star
  };
  // Three frames split one full turn into steps of 120 degrees, so the frame after the last would
  // equal frame 0 and the animation loops without a jump.
  const double phase = frame * 2 * M_PI / 3;
  // Negative y is up: the body sits at 0 in frame 0, rises by about 1.2 in frame 1 and sinks by
  // the same amount in frame 2.
  double bob = -1.4 * std::sin(phase), dx = 0;
  // For the other two looks these colours are placeholders that get replaced below, so wrapping
  // kind values of 3 and 4 has no visible effect.
  uint32_t body = kLooks[kind % 3].body, light = kLooks[kind % 3].light;
  uint32_t outline = kOutline;
  if (look == SpiritLook::Vulnerable) {
    // Deep frightened blue with pale features: pale colours vanish on the snow.
    body = 0x2458D0;
    light = 0x7FB2FF;
    outline = kNight;
    static const double kShiver[3] = {-1.0, 1.0, 0.0};
    // The body jumps left, right and back to the middle over the three frames, in place of the up
    // and down bob.
    dx = kShiver[frame % 3];
    bob = 0;
  }
  if (look == SpiritLook::Stunned) {
    body = 0xB9C8E0;
    light = 0xFFFFFF;
    bob = 0;
  }
  // The stunned body is made smaller so that it fits in the ice: it spans x from 6.5 to 21.5 and
  // starts at y = 9.5, while the cube covers 3.5 to 24.5 across and starts at 6.5. Everything else
  // on the body is measured from these four values, so it follows the bob and shiver by itself.
  const double top = look == SpiritLook::Stunned ? 9.5 : 4 + bob;
  const double cx = 14 + dx;
  const double r = look == SpiritLook::Stunned ? 7.5 : 9.5;
  const double bottom = look == SpiritLook::Stunned ? 23.5 : 24 + bob;

  if (look == SpiritLook::Normal) Glow(cr, cx, top + 9, 14, body, 0.35);
  if (look == SpiritLook::Vulnerable) Glow(cr, cx, top + 9, 14, 0x2458D0, 0.35);

  // Crests that tell the three spirits apart at a glance.
  if (look == SpiritLook::Normal) {
    if (kind == 0) {
      for (int side : {-1, 1}) {
        cairo_move_to(cr, cx + side * 3.5, top + 3);
        cairo_line_to(cr, cx + side * 7.5, top - 2.5);
        cairo_line_to(cr, cx + side * 7, top + 4);
        cairo_close_path(cr);
        Shade(cr, cx - 8, top - 3, cx + 8, top + 4, 0xD8F0FF, 1.0);
      }
    } else if (kind == 1) {
      for (int i = -1; i <= 1; ++i) {
        cairo_move_to(cr, cx + i * 3 - 1.6, top + 2);
        // The middle needle rises 3.5 above the head and the outer two only 2.3, and they fan out
        // because the tips are spaced wider than the roots.
        cairo_line_to(cr, cx + i * 3.8, top - 3.5 + std::abs(i) * 1.2);
        cairo_line_to(cr, cx + i * 3 + 1.6, top + 2);
        cairo_close_path(cr);
        Shade(cr, cx - 5, top - 4, cx + 5, top + 2, 0x2E6B3F, 1.0);
      }
      SetColor(cr, kSnow);
      cairo_arc(cr, cx - 0.5, top - 1.2, 1.3, 0, 2 * M_PI);
      cairo_fill(cr);
    } else {
      // The star rocks with the same phase as the bob: upright in frame 0, then tilted about 0.13
      // one way and the other.
      Star(cr, cx, top - 0.5, 5, 4.2, 1.8, 0.15 * std::sin(phase));
      Shade(cr, cx - 4, top - 4, cx + 4, top + 3, kGold, 1.0);
    }
  }

  // Body: a round head flowing into a tail of three waving tatters.
  const double mid = top + r;
  // cairo_arc joins its start to any current point with a line, so the path has to be empty here.
  cairo_new_path(cr);
  // From pi to 2 pi the arc runs from the left side over the top to the right, ending at (cx + r,
  // mid). The tail therefore continues down the right side and works back to the left.
  cairo_arc(cr, cx, mid, r, M_PI, 2 * M_PI);
  cairo_line_to(cr, cx + r, bottom - 3);
  const int tatters = 3;
  const double span = 2 * r / tatters;
  for (int i = 0; i < tatters; ++i) {
    double x0 = cx + r - i * span;
    // The offset of 2.1 is close to the 120 degrees between frames, so a tatter's position passes
    // on to its neighbour with each frame and the hem seems to ripple.
    double wave = look == SpiritLook::Stunned ? 0 : 1.2 * std::sin(phase + i * 2.1);
    cairo_curve_to(cr, x0 - span * 0.2, bottom + wave, x0 - span * 0.5, bottom + 1 + wave,
                   x0 - span * 0.55, bottom - 0.5 + wave);
    // Each tatter ends in a notch 2.5 above the hem, at the x where the next one starts. After
    // three spans of 2r / 3 the path arrives at cx - r, ready for the left side.
    cairo_curve_to(cr, x0 - span * 0.7, bottom - 3, x0 - span * 0.9, bottom - 3.5, x0 - span,
                   bottom - 2.5);
  }
  cairo_line_to(cr, cx - r, mid);
  cairo_close_path(cr);
  cairo_pattern_t* p = cairo_pattern_create_radial(cx - 3, top + 4, 1, cx, mid + 2, r + 6);
  AddStop(p, 0, light);
  AddStop(p, 0.45, body);
  AddStop(p, 1, Darker(body, 0.35));
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  SetColor(cr, outline);
  cairo_set_line_width(cr, 1.2);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
  // A highlight on the crown.
  SetColor(cr, 0xFFFFFF, 0.55);
  Ellipse(cr, cx - 3.5, top + 3.5, 2.2, 1.3);
  cairo_fill(cr);

  // Taken from mid so that the face moves with the head; in frame 0 of the normal look it is 4 +
  // 9.5 + 0.5 = 14.
  const double eyeY = mid + 0.5;
  if (look == SpiritLook::Normal) {
    for (int side : {-1, 1}) {
      Ellipse(cr, cx + side * 3.4, eyeY, 2.4, 2.9);
      SetColor(cr, 0xFFFFFF);
      cairo_fill_preserve(cr);
      SetColor(cr, kNight, 0.8);
      cairo_set_line_width(cr, 0.7);
      cairo_stroke(cr);
      SetColor(cr, kNight);
      // The shift of 0.5 is not multiplied by side, so both pupils look the same way instead of
      // crossing or parting.
      cairo_arc(cr, cx + side * 3.4 + 0.5, eyeY + 0.9, 1.3, 0, 2 * M_PI);
      cairo_fill(cr);
      // Frowning brows.
      cairo_set_line_width(cr, 1.2);
      cairo_move_to(cr, cx + side * 1.4, eyeY - 2.6);
      // The outer end lies 1.3 higher than the inner one, so the brows slope down towards the
      // nose.
      cairo_line_to(cr, cx + side * 5.4, eyeY - 3.9);
      cairo_stroke(cr);
    }
    // A grin with two small fangs.
    SetColor(cr, kNight);
    cairo_move_to(cr, cx - 3, eyeY + 4.2);
    cairo_curve_to(cr, cx - 1, eyeY + 6, cx + 1, eyeY + 6, cx + 3, eyeY + 4.2);
    cairo_line_to(cr, cx, eyeY + 5);
    cairo_close_path(cr);
    cairo_fill(cr);
    SetColor(cr, 0xFFFFFF);
    cairo_move_to(cr, cx - 1.9, eyeY + 4.8);
    cairo_line_to(cr, cx - 1.1, eyeY + 6.2);
    cairo_line_to(cr, cx - 0.6, eyeY + 5.1);
    // The second fang starts a new subpath. Filling closes each one by itself, so one fill paints
    // both triangles.
    cairo_move_to(cr, cx + 1.9, eyeY + 4.8);
    cairo_line_to(cr, cx + 1.1, eyeY + 6.2);
    cairo_line_to(cr, cx + 0.6, eyeY + 5.1);
    cairo_fill(cr);
  } else if (look == SpiritLook::Vulnerable) {
    // Small frightened eyes and a wobbling mouth.
    SetColor(cr, kSnow);
    for (int side : {-1, 1}) {
      cairo_arc(cr, cx + side * 3.2, eyeY - 0.5, 1.3, 0, 2 * M_PI);
      cairo_fill(cr);
    }
    // The mouth still uses the snow colour set before the eyes.
    cairo_set_line_width(cr, 1.1);
    cairo_move_to(cr, cx - 4, eyeY + 4.5);
    // Odd steps go up to 3.3 and even ones return to 4.5, giving a zigzag through x offsets -4,
    // -2, 0, 2 and 4.
    for (int i = 1; i <= 4; ++i) cairo_line_to(cr, cx - 4 + i * 2, eyeY + ((i % 2) ? 3.3 : 4.5));
    cairo_stroke(cr);
    // Shiver marks beside the body.
    SetColor(cr, kNight, 0.8);
    cairo_set_line_width(cr, 1);
    // The marks move one unit outwards in the middle frame, apart from the shift they share with
    // the body through cx.
    double off = frame % 2 ? 1 : 0;
    for (int side : {-1, 1}) {
      cairo_move_to(cr, cx + side * (r + 2 + off), mid - 2);
      cairo_line_to(cr, cx + side * (r + 3.5 + off), mid);
      cairo_line_to(cr, cx + side * (r + 2 + off), mid + 2);
      cairo_stroke(cr);
    }
  } else {
    // Dazed: eyes squeezed shut.
    SetColor(cr, kNight);
    cairo_set_line_width(cr, 1.1);
    for (int side : {-1, 1}) {
      // Each eye is an open chevron with its point outwards, at 4.4 from the middle; both are
      // gathered and stroked at once.
      cairo_move_to(cr, cx + side * 1.6, eyeY - 1);
      cairo_line_to(cr, cx + side * 4.4, eyeY + 0.3);
      cairo_line_to(cr, cx + side * 1.6, eyeY + 1.4);
    }
    cairo_stroke(cr);
    Ellipse(cr, cx, eyeY + 4.2, 1.3, 1.0);
    cairo_fill(cr);
    // Frozen inside a cube of ice.
    RoundedRect(cr, 3.5, 6.5, 21, 20.5, 3);
    // The ice is painted over the finished spirit at half opacity, so the body shows through. The
    // cube uses fixed coordinates, which works because the stunned look has neither bob nor shiver
    // and stays centred on x = 14.
    SetColor(cr, kIce, 0.5);
    cairo_fill_preserve(cr);
    SetColor(cr, kIceDeep);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    SetColor(cr, 0xFFFFFF, 0.75);
    cairo_set_line_width(cr, 1.3);
    cairo_move_to(cr, 5.5, 23);
    cairo_line_to(cr, 5.5, 9.8);
    cairo_curve_to(cr, 5.5, 8.8, 6, 8.5, 7, 8.5);
    cairo_line_to(cr, 20, 8.5);
    cairo_stroke(cr);
    cairo_move_to(cr, 16, 12);
    cairo_line_to(cr, 21, 17);
    cairo_move_to(cr, 17, 10.5);
    cairo_line_to(cr, 21.5, 15);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    SetColor(cr, kIceDeep, 0.5);
    cairo_rectangle(cr, 5, 24, 18, 1.6);
    cairo_fill(cr);
    // Stars circling above the cube.
    // Three stars evenly spaced turn a third of their spacing per frame, so the loop is smooth.
    for (int i = 0; i < 3; ++i) {
      // Each frame turns the ring by 40 degrees and the stars stand 120 apart. After three frames
      // every star has reached the place of the next one, so the loop closes although no star has
      // gone full circle.
      double a = frame * 2 * M_PI / 9 + i * 2 * M_PI / 3;
      double sx = 14 + 8.5 * std::cos(a), sy = 4.6 + 2.0 * std::sin(a);
      // The same sine sets height and size: a star low on the ellipse is nearer and grows to 2.7,
      // one at the back shrinks to 1.5.
      double size = 2.1 + 0.6 * std::sin(a);
      Star(cr, sx, sy, 5, size, size * 0.45, a);
      Shade(cr, sx - 2, sy - 2, sx + 2, sy + 2, kGold, 0.8);
    }
  }
}

void DrawBigCrystal(cairo_t* cr) {
  // A blue halo (it must show on bright snow) with a white heart.
  Glow(cr, 16, 18, 16, 0x4FA8F0, 0.75);
  Glow(cr, 16, 18, 10, 0xFFFFFF, 0.9);
  // Three shards growing from one base: two leaning out, one tall in the middle.
  struct Shard {
    double angle, length, width;
  };
  // Angles are in radians, with positive values leaning right. The upright shard is last so that
  // it covers the inner edges of the two leaning ones.
  const Shard shards[] = {{-0.55, 10, 3.6}, {0.55, 10, 3.6}, {0, 15, 5}};
  for (const Shard& s : shards) {
    cairo_save(cr);
    // Moving to the base before turning makes every shard pivot about (16, 26). In the opposite
    // order the bases would swing apart.
    cairo_translate(cr, 16, 26);
    cairo_rotate(cr, s.angle);
    // Shards grow along negative y, with the tip 4 beyond the length: the middle one reaches 19
    // above the base, to y = 7.
    cairo_move_to(cr, 0, -s.length - 4);
    cairo_line_to(cr, s.width, -s.length + 1);
    cairo_line_to(cr, s.width * 0.8, 0);
    cairo_line_to(cr, -s.width * 0.8, 0);
    cairo_line_to(cr, -s.width, -s.length + 1);
    cairo_close_path(cr);
    // Created and set while the shard's rotation is active, so the shading turns with the shard.
    cairo_pattern_t* p = cairo_pattern_create_linear(-s.width, 0, s.width, 0);
    AddStop(p, 0, 0xFFFFFF);
    AddStop(p, 0.5, 0xA8DCFF);
    // Two stops almost at the same place make a hard edge along the axis, which reads as two
    // facets rather than a round rod.
    AddStop(p, 0.51, 0x6FB4F0);
    AddStop(p, 1, kIceDeep);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    SetColor(cr, kOutline);
    cairo_set_line_width(cr, 1.1);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    // The bevel at the tip.
    SetColor(cr, 0xFFFFFF, 0.8);
    cairo_move_to(cr, -s.width + 0.8, -s.length + 1);
    cairo_line_to(cr, 0, -s.length - 2.5);
    cairo_line_to(cr, 0, -s.length + 1);
    cairo_close_path(cr);
    cairo_fill(cr);
    // Without this the next shard would be moved and turned on top of this one's transform.
    cairo_restore(cr);
  }
  Sparkle(cr, 9, 8, 3.5, 0xFFFFFF, 1);
  Sparkle(cr, 25, 12, 2.6, 0xFFFFFF, 0.9);
  Sparkle(cr, 22, 4.5, 2, 0xFFFFFF, 0.8);
}

namespace {

void DrawPoint(cairo_t* cr) {
  // Centred on the cell: the sprite's (14, 14) lands on the middle of its 28-pixel cell.
  Glow(cr, 14, 14, 9, 0x7FC0F4, 0.6);
  const double cx = 14, cy = 14;
  cairo_move_to(cr, cx, cy - 7);
  cairo_line_to(cr, cx + 4.5, cy - 1);
  cairo_line_to(cr, cx, cy + 6.5);
  cairo_line_to(cr, cx - 4.5, cy - 1);
  cairo_close_path(cr);
  // The gradient ends half a unit inside the gem's side corners; beyond its ends the last colour
  // simply continues. Its midpoint is at cx, so the sharp colour step runs from tip to tip.
  cairo_pattern_t* p = cairo_pattern_create_linear(cx - 4, 0, cx + 4, 0);
  AddStop(p, 0, 0xE8F6FF);
  AddStop(p, 0.5, 0x9CD2F6);
  AddStop(p, 0.51, 0x5FA8E6);
  AddStop(p, 1, kIceDeep);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  SetColor(cr, kOutline);
  cairo_set_line_width(cr, 1.0);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
  SetColor(cr, 0xFFFFFF, 0.9);
  cairo_move_to(cr, cx, cy - 6);
  cairo_line_to(cr, cx - 3.5, cy - 1.2);
  cairo_line_to(cr, cx, cy - 1.2);
  cairo_close_path(cr);
  cairo_fill(cr);
  Sparkle(cr, cx - 3.5, cy - 5, 2.2, 0xFFFFFF, 0.9);
}

// Draws one tier whose hem lies at bottom and reaches half to each side of cx. The snowLine is an
// absolute y, the mean height of the snow's edge, and scallops must be above zero because the hem
// width is divided by it.
void Tier(cairo_t* cr, double cx, double top, double bottom, double half, int scallops,
          uint32_t green, double snowLine) {
  // One layer of branches: a drooping cone with a scalloped hem.
  auto path = [&]() {
    // The outline is needed three times, for the fill, the clip and the last stroke, and each use
    // clears the path, so it is rebuilt from this one definition.
    cairo_new_path(cr);
    cairo_move_to(cr, cx, top);
    cairo_curve_to(cr, cx + half * 0.35, top + (bottom - top) * 0.45, cx + half * 0.8, bottom - 3,
                   cx + half, bottom);
    double w = 2 * half / scallops;
    for (int i = 0; i < scallops; ++i) {
      double x = cx + half - i * w;
      // The control points lie 3 below the hem, so each scallop hangs about 2.25 under bottom.
      cairo_curve_to(cr, x - w * 0.3, bottom + 3, x - w * 0.7, bottom + 3, x - w, bottom);
    }
    cairo_curve_to(cr, cx - half * 0.8, bottom - 3, cx - half * 0.35, top + (bottom - top) * 0.45,
                   cx, top);
    cairo_close_path(cr);
  };
  path();
  cairo_pattern_t* p = cairo_pattern_create_linear(cx - half, 0, cx + half, 0);
  AddStop(p, 0, Lighter(green, 0.2));
  AddStop(p, 0.5, green);
  AddStop(p, 1, Darker(green, 0.45));
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  SetColor(cr, kOutline);
  cairo_set_line_width(cr, 1.3);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
  // Snow resting on the upper slope, heavier on the lit left side.
  path();
  // A clip can only be narrowed, so the state is saved first and restored once the snow is
  // painted; otherwise the tiers drawn later would be cut to this one.
  cairo_save(cr);
  cairo_clip(cr);
  // The snow line waves across the tier and sits lower on the lit left side.
  double h = bottom - top;
  // The snow shape overshoots the tier by 2 at the top and sides and leaves it to the clip to trim
  // the edges to the branches.
  cairo_move_to(cr, cx - half - 2, top - 2);
  cairo_line_to(cr, cx + half + 2, top - 2);
  cairo_line_to(cr, cx + half + 2, snowLine - 3);
  const int waves = 4;
  for (int i = 0; i < waves; ++i) {
    double x1 = cx + half + 2 - (i + 1) * ((2 * half + 4) / waves);
    // The edge drops 1.5 with each wave while moving left, from snowLine - 3 on the right to
    // snowLine + 3 on the left.
    double y1 = snowLine - 3 + 6.0 * (i + 1) / waves;
    double wx = (2 * half + 4) / waves;
    cairo_curve_to(cr, x1 + wx * 0.7, y1 + 3.5, x1 + wx * 0.3, y1 + 3.5, x1, y1);
  }
  cairo_close_path(cr);
  cairo_pattern_t* sp = cairo_pattern_create_linear(cx - half, top, cx + half, top + h);
  AddStop(sp, 0, 0xFFFFFF);
  AddStop(sp, 0.7, kSnowShade);
  AddStop(sp, 1, kSnowShadow);
  cairo_set_source(cr, sp);
  cairo_fill(cr);
  cairo_pattern_destroy(sp);
  cairo_restore(cr);
  // The snow fills right up to the path and so hides the inner half of the first outline. Stroking
  // again brings back the full width.
  path();
  SetColor(cr, kOutline);
  cairo_set_line_width(cr, 1.3);
  cairo_stroke(cr);
}

}  // namespace

void DrawFir(cairo_t* cr, int variant) {
  // Here width is the half-width of the lowest tier and snow tells how deep the snow reaches into
  // each visible band. With the trunk line at x = 30, a width of 30 already touches the left edge
  // of the canvas.
  struct Shape {
    double top, bottom, width;
    int tiers;
    double snow;
    uint32_t green;
  };
  static const Shape kShapes[5] = {
      {22, 112, 27, 4, 0.55, kFir},     // a sturdy fir
      {8, 112, 20, 5, 0.5, 0x2A6340},   // tall and slender
      {38, 112, 30, 3, 0.8, 0x2F7045},  // low and broad, deep in snow
      {50, 112, 22, 4, 0.6, kFir},      // the maze's fir: no taller than the wall block behind it
      {18, 112, 27, 4, 0.5, 0x2C6A3E},  // the festive fir
  };
  // The variant must not be negative, as it indexes the table after the remainder.
  const Shape& s = kShapes[variant % 5];
  const double cx = 30;
  SetColor(cr, kIceDeep, 0.35);
  Ellipse(cr, cx + 4, 123, s.width * 0.75, 4.5);
  cairo_fill(cr);
  // The trunk starts 4 above the lowest hem, so the tiers painted over it hide its upper end.
  RoundedRect(cr, cx - 3.5, s.bottom - 4, 7, 124 - s.bottom + 4, 1.5);
  Shade(cr, cx - 3, s.bottom, cx + 3, 124, kWood, 1.2);
  // Tiers from the bottom up, each overlapping the one below.
  double h = s.bottom - s.top;
  for (int i = s.tiers - 1; i >= 0; --i) {
    // Tier 0 is the top one. In the first shape the lowest tier, i = 3, starts at 22 + 270 / 4.6 -
    // 8, about 72.7, while the hem of the tier above is at 89.5. That overlap of nearly 17 hides
    // its pointed top.
    double t0 = s.top + h * i / (s.tiers + 0.6) - (i == 0 ? 0 : 8);
    double t1 = s.top + h * (i + 1) / s.tiers;
    // Widths grow evenly down the tree: with four tiers the factor goes from 0.5875 at the top to
    // exactly 1 at the bottom.
    double half = s.width * (0.45 + 0.55 * (i + 1) / s.tiers);
    // Only the band below the tier above shows, so the snow is laid into that band.
    double above = i == 0 ? s.top : s.top + h * i / s.tiers;
    // For the lowest tier of the first shape the band runs from 89.5 to 112, and 22.5 * 0.55 *
    // 0.75 puts the mean snow edge near 98.8.
    double snowLine = above + (t1 - above) * s.snow * 0.75;
    // The integer division gives 3, 3, 4, 4 and 5 scallops from the top down, so the wider tiers
    // get more of them.
    Tier(cr, cx, i == 0 ? s.top : t0, t1, half, 3 + i / 2, s.green, snowLine);
  }
  if (variant % 5 == 4) {
    // Lights and berry baubles, and a golden star on top.
    const double baubles[][3] = {{22, 58, 0},  {37, 70, 1}, {26, 84, 2}, {41, 96, 0},
                                 {18, 102, 1}, {33, 46, 2}, {30, 90, 1}};
    for (const auto& b : baubles) {
      // The third number is a colour index kept as a double; small whole numbers are exact, so
      // comparing with == works. The positions are absolute and match the last shape only, so they
      // have to move along if that shape changes.
      uint32_t col = b[2] == 0 ? kBerry : (b[2] == 1 ? kOrange : kGold);
      Glow(cr, b[0], b[1], 5, col, 0.6);
      cairo_arc(cr, b[0], b[1], 2.2, 0, 2 * M_PI);
      Shade(cr, b[0] - 2, b[1] - 2, b[0] + 2, b[1] + 2, col, 0.9);
      SetColor(cr, 0xFFFFFF, 0.9);
      cairo_arc(cr, b[0] - 0.7, b[1] - 0.7, 0.6, 0, 2 * M_PI);
      cairo_fill(cr);
    }
    Glow(cr, cx, s.top - 2, 9, kGold, 0.7);
    Star(cr, cx, s.top - 2, 5, 6, 2.6, 0);
    Shade(cr, cx - 5, s.top - 8, cx + 5, s.top + 4, kGold, 1.1);
  } else {
    // A glint of frost on the snow.
    Sparkle(cr, cx - s.width * 0.4, s.top + h * 0.45, 2.5, 0xFFFFFF, 0.9);
    Sparkle(cr, cx + 3, s.top + 6, 2, 0xFFFFFF, 0.8);
  }
}

namespace {

void DrawFreezeBonus(cairo_t* cr) {
  Glow(cr, 16, 17, 16, 0x8FD0FF, 0.7);
  const double cx = 16, cy = 17;
  // Outline pass of every arm first, then the ice, so the arms join cleanly at the centre.
  for (int pass = 0; pass < 2; ++pass) {
    // Drawing the same arms at width 5 and then 3 leaves a rim of 1 on each side. The twigs use w
    // - 1, so 4 and 2 give them the same rim.
    double w = pass == 0 ? 5 : 3;
    uint32_t col = pass == 0 ? kOutline : 0xCDEBFF;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    SetColor(cr, col);
    for (int i = 0; i < 6; ++i) {
      // Six steps of 60 degrees, turned back by 90 so that the first arm points straight up.
      double a = i * M_PI / 3 - M_PI / 2;
      double ex = cx + 12 * std::cos(a), ey = cy + 12 * std::sin(a);
      cairo_set_line_width(cr, w);
      cairo_move_to(cr, cx, cy);
      cairo_line_to(cr, ex, ey);
      cairo_stroke(cr);
      for (int sgn : {-1, 1}) {
        double bx = cx + 7 * std::cos(a), by = cy + 7 * std::sin(a);
        // Twigs leave the arm 7 units out of its 12 and spread 60 degrees to either side, parallel
        // to the neighbouring arms.
        double ba = a + sgn * M_PI / 3;
        cairo_set_line_width(cr, w - 1);
        cairo_move_to(cr, bx, by);
        cairo_line_to(cr, bx + 4 * std::cos(ba), by + 4 * std::sin(ba));
        cairo_stroke(cr);
      }
    }
  }
  Star(cr, cx, cy, 6, 4.2, 2.6, 0);
  Shade(cr, cx - 4, cy - 4, cx + 4, cy + 4, kIceDeep, 1.0);
  Sparkle(cr, 8, 8, 2.5, 0xFFFFFF, 1);
}

void DrawBootsBonus(cairo_t* cr) {
  Glow(cr, 16, 17, 16, 0x8FB8F0, 0.7);
  // Motion wisps trailing behind.
  SetColor(cr, 0xFFFFFF, 0.8);
  cairo_set_line_width(cr, 1.4);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int i = 0; i < 3; ++i) {
    double y = 14 + i * 5;
    cairo_move_to(cr, 2 + i, y);
    cairo_curve_to(cr, 5, y - 2, 7, y + 2, 9, y);
    cairo_stroke(cr);
  }
  // Two ghostly boots, half see-through.
  for (int b = 0; b < 2; ++b) {
    // The second boot stands 8 to the right and 3 lower. It is painted later, so it and its wing
    // overlap the first, and its toe ends at 17 + 14 = 31, just inside the 32-pixel canvas.
    double ox = 9 + b * 8, oy = 6 + b * 3;
    cairo_move_to(cr, ox, oy);
    cairo_line_to(cr, ox + 7, oy);
    cairo_line_to(cr, ox + 7, oy + 11);
    cairo_curve_to(cr, ox + 12, oy + 11, ox + 14, oy + 13, ox + 14, oy + 16);
    cairo_line_to(cr, ox - 0.5, oy + 16);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(ox, oy, ox + 14, oy + 16);
    AddStop(p, 0, 0xFFFFFF, 0.95);
    AddStop(p, 1, 0x6FA0D8, 0.85);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    SetColor(cr, kOutline);
    cairo_set_line_width(cr, 1.3);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    SetColor(cr, kIceDeep, 0.8);
    cairo_rectangle(cr, ox + 0.5, oy + 2.5, 6, 1.4);
    cairo_fill(cr);
    // Little wings at the heel, like a ghost's.
    cairo_move_to(cr, ox, oy + 6);
    cairo_curve_to(cr, ox - 4, oy + 3, ox - 5, oy + 7, ox - 3, oy + 9);
    cairo_curve_to(cr, ox - 2, oy + 8, ox - 1, oy + 9, ox, oy + 9);
    cairo_close_path(cr);
    SetColor(cr, 0xFFFFFF, 0.9);
    cairo_fill_preserve(cr);
    SetColor(cr, kIceDeep);
    cairo_set_line_width(cr, 0.9);
    cairo_stroke(cr);
  }
  Sparkle(cr, 27, 7, 2.5, 0xFFFFFF, 1);
}

void DrawGiftBonus(cairo_t* cr) {
  Glow(cr, 16, 17, 16, kGold, 0.5);
  RoundedRect(cr, 6.5, 14, 19, 14, 1.5);
  Shade(cr, 6, 14, 26, 28, kBerry);
  // The lid is wider than the box by 1.5 on each side and reaches down to 15.5, over the box's
  // upper edge at 14.
  RoundedRect(cr, 5, 10.5, 22, 5, 1.5);
  Shade(cr, 5, 10, 27, 16, Lighter(kBerry, 0.1));
  // Ribbon and bow.
  SetColor(cr, kGold);
  cairo_rectangle(cr, 14.2, 10.5, 3.6, 17.5);
  cairo_fill(cr);
  SetColor(cr, kOutline, 0.6);
  cairo_set_line_width(cr, 0.8);
  // The fill above cleared the path, so the same rectangle is laid again for its outline.
  cairo_rectangle(cr, 14.2, 10.5, 3.6, 17.5);
  cairo_stroke(cr);
  for (int side : {-1, 1}) {
    cairo_move_to(cr, 16, 10.5);
    cairo_curve_to(cr, 16 + side * 3, 3, 16 + side * 10, 4, 16 + side * 6, 10.5);
    cairo_close_path(cr);
    Shade(cr, 10, 3, 22, 11, kGold, 1.1);
  }
  // The knot is drawn after both loops to cover the point at (16, 10.5) where they meet.
  cairo_arc(cr, 16, 10.3, 1.9, 0, 2 * M_PI);
  Shade(cr, 14, 8, 18, 12, kOrange, 1.0);
  Sparkle(cr, 24, 6, 2.4, 0xFFFFFF, 1);
}

void DrawHeartBonus(cairo_t* cr) {
  Glow(cr, 16, 17, 16, 0xFF8A9A, 0.6);
  auto heart = [&]() {
    cairo_new_path(cr);
    cairo_move_to(cr, 16, 28);
    cairo_curve_to(cr, 4, 20, 3, 13, 6, 9);
    cairo_curve_to(cr, 9, 5, 14, 6, 16, 10.5);
    cairo_curve_to(cr, 18, 6, 23, 5, 26, 9);
    cairo_curve_to(cr, 29, 13, 28, 20, 16, 28);
    cairo_close_path(cr);
  };
  heart();
  Shade(cr, 6, 6, 26, 28, kBerry);
  // Frosting of snow on the two lobes.
  heart();
  // The clip keeps the snow, which is drawn across the whole canvas width, inside the heart; the
  // restore afterwards lifts it again.
  cairo_save(cr);
  cairo_clip(cr);
  SetColor(cr, kSnow);
  cairo_move_to(cr, 0, 0);
  cairo_line_to(cr, 32, 0);
  cairo_line_to(cr, 32, 11);
  cairo_curve_to(cr, 27, 14, 25, 10, 22, 12.5);
  cairo_curve_to(cr, 19, 14.5, 17, 11, 14, 13);
  cairo_curve_to(cr, 10, 15, 8, 11, 0, 13);
  cairo_close_path(cr);
  cairo_fill(cr);
  cairo_restore(cr);
  // Strokes the outline a second time because the snow has covered its inner half along the lobes.
  heart();
  SetColor(cr, kOutline);
  cairo_set_line_width(cr, kLine);
  cairo_stroke(cr);
  SetColor(cr, 0xFFFFFF, 0.7);
  Ellipse(cr, 10, 17, 1.6, 2.6);
  cairo_fill(cr);
  Sparkle(cr, 25, 6, 2.4, 0xFFFFFF, 1);
}

void DrawShieldBonus(cairo_t* cr) {
  Glow(cr, 16, 17, 16, 0x8FD0FF, 0.6);
  // The inset moves the top and sides inwards by its own amount and the lower tip by 1.3 times as
  // much. With 2.5 the sides go from 5 and 27 to 7.5 and 24.5, and the tip from 29.5 to 26.25,
  // leaving a pale rim around the inner field.
  auto shield = [&](double inset) {
    cairo_new_path(cr);
    cairo_move_to(cr, 16, 4 + inset);
    cairo_curve_to(cr, 20, 6.5 + inset, 24, 7 + inset, 27 - inset, 7 + inset);
    cairo_curve_to(cr, 27 - inset, 18, 23, 25, 16, 29.5 - inset * 1.3);
    cairo_curve_to(cr, 9, 25, 5 + inset, 18, 5 + inset, 7 + inset);
    cairo_curve_to(cr, 8, 7 + inset, 12, 6.5 + inset, 16, 4 + inset);
    cairo_close_path(cr);
  };
  shield(0);
  Shade(cr, 5, 4, 27, 29, kIce);
  shield(2.5);
  Shade(cr, 6, 6, 26, 28, kIceDeep, 0.8);
  Star(cr, 16, 16.5, 5, 6.2, 2.6, 0);
  Shade(cr, 11, 11, 21, 22, kGold, 1.0);
  SetColor(cr, 0xFFFFFF, 0.6);
  cairo_move_to(cr, 8.5, 9.5);
  cairo_curve_to(cr, 8.5, 15, 10, 20, 13, 23);
  cairo_set_line_width(cr, 1.3);
  cairo_stroke(cr);
  Sparkle(cr, 25, 5, 2.4, 0xFFFFFF, 1);
}

void DrawLifeIcon(cairo_t* cr) {
  cairo_save(cr);
  // Transforms act on the drawing in reverse order: the head's point (30, 25.5) moves to the
  // origin, is enlarged by 1.08 and then placed at (16, 17.2). The hat band, from 18.8 to 41.2,
  // thus ends up between about 3.9 and 28.1.
  cairo_translate(cr, 16, 17.2);
  cairo_scale(cr, 1.08, 1.08);
  cairo_translate(cr, -30, -25.5);
  DrawPlayerHead(cr);
  cairo_restore(cr);
}

// Runs the draw callable before returning, so lambdas that capture loop variables by reference
// stay valid for as long as they are used.
template <typename F>
void Sprite(const std::string& root, const std::string& name, int w, int h, F draw) {
  Canvas c(w, h);
  draw(c.cr());
  c.Save(root, name, true);
}

}  // namespace

// Writes every sprite under root. The canvas sizes given here must agree with the fixed
// coordinates in the drawing functions, which don't adapt to the canvas.
void MakeSprites(const std::string& root) {
  Sprite(root, "data/gfx/pack.png", 64, 64, DrawPlayerFigure);
  Sprite(root, "data/gfx/Life.png", 32, 32, DrawLifeIcon);
  Sprite(root, "data/gfx/Point1.png", 32, 32, DrawPoint);
  Sprite(root, "data/gfx/SPoint1.png", 32, 32, DrawBigCrystal);
  // The variant counts from 0 but the file names from 1, so variant 3 becomes tree4.png.
  for (int t = 0; t < 5; ++t)
    Sprite(root, "data/gfx/tree" + std::to_string(t + 1) + ".png", 64, 128,
           [t](cairo_t* cr) { DrawFir(cr, t); });
  // Sets 0..2 are the three spirits, 3 the vulnerable look, 4 the stunned one.
  for (int set = 0; set < 5; ++set) {
    for (int frame = 0; frame < 3; ++frame) {
      SpiritLook look =
          set < 3 ? SpiritLook::Normal : (set == 3 ? SpiritLook::Vulnerable : SpiritLook::Stunned);
      // The name joins the set counted from 1 and the frame counted from 0: set 4 in frame 2 gives
      // gh52.png. The set is also passed as the kind, which is harmless for 3 and 4 because their
      // looks replace the colours and skip the crest.
      Sprite(root, "data/gfx/gh" + std::to_string(set + 1) + std::to_string(frame) + ".png", 28, 28,
             [&](cairo_t* cr) { DrawSpirit(cr, set, frame, look); });
    }
  }
  Sprite(root, "data/gfx/b1.png", 32, 32, DrawFreezeBonus);
  Sprite(root, "data/gfx/b2.png", 32, 32, DrawBootsBonus);
  Sprite(root, "data/gfx/b3.png", 32, 32, DrawGiftBonus);
  Sprite(root, "data/gfx/b4.png", 32, 32, DrawHeartBonus);
  Sprite(root, "data/gfx/b5.png", 32, 32, DrawShieldBonus);
}

}  // namespace frostart
