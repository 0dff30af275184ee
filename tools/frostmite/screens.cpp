// The big pictures: the studio logo, the menu's winter valley, the title lettering, the falling
// snowflakes and the three result panels shown over the maze.
#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "canvas.h"
#include "frostart.h"
#include "language.h"

namespace frostart {
namespace {

// Fills the path the caller has just laid and uses it up. Stop positions are fractions of the way
// from y0 to y1; beyond those the end colours continue, so the menu sky, which ends at 420, keeps
// its last colour down to 600.
void VerticalGradient(cairo_t* cr, double y0, double y1,
                      std::initializer_list<std::pair<double, uint32_t>> stops) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
  for (const auto& [at, col] : stops) AddStop(p, at, col);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

void Stars(cairo_t* cr, double x, double y, double w, double h, int count, uint32_t seed) {
  Rng rng(seed);
  for (int i = 0; i < count; ++i) {
    double sx = x + rng.Uniform(0, w), sy = y + rng.Uniform(0, h);
    // Stars dim toward the bottom of the area, from full strength at its top to 0.3 at its lower
    // edge, as if haze lay near the horizon.
    double fade = 1.0 - (sy - y) / h * 0.7;
    // About one star in twelve becomes a four-pointed sparkle; the others are plain dots.
    if (rng.Int(12) == 0) {
      Sparkle(cr, sx, sy, rng.Uniform(2.5, 4.5), 0xFFFFFF, 0.8 * fade);
    } else {
      SetColor(cr, rng.Int(3) == 0 ? 0xCFE4FF : 0xFFFFFF, rng.Uniform(0.35, 0.9) * fade);
      cairo_arc(cr, sx, sy, rng.Uniform(0.5, 1.3), 0, 2 * M_PI);
      cairo_fill(cr);
    }
  }
}

void Moon(cairo_t* cr, double cx, double cy, double r) {
  Glow(cr, cx, cy, r * 4, 0xBFD8FF, 0.35);
  Glow(cr, cx, cy, r * 1.8, 0xFFFFFF, 0.4);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  // The inner circle of the gradient sits up and to the left of the centre, so the brightest spot
  // faces the light and the far rim turns bluish.
  cairo_pattern_t* p = cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.3, r * 0.1, cx, cy, r);
  AddStop(p, 0, 0xFFFFFF);
  AddStop(p, 1, 0xD6E6FA);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  // Offsets and radii are fractions of r: with r = 40 the second crater lies 10 right and 12 below
  // the centre and has radius 8.8.
  const double craters[][3] = {
      {-0.3, -0.2, 0.18}, {0.25, 0.3, 0.22}, {0.35, -0.35, 0.1}, {-0.2, 0.45, 0.12}};
  for (const auto& c : craters) {
    SetColor(cr, kIce, 0.35);
    cairo_arc(cr, cx + c[0] * r, cy + c[1] * r, c[2] * r, 0, 2 * M_PI);
    cairo_fill(cr);
  }
}

// A ridge line through the given x positions with random heights, filled down to `base`.
void Ridge(cairo_t* cr, double width, double base, double mean, double rough, int points,
           uint32_t seed, uint32_t fill, uint32_t snowCap, bool peaks) {
  Rng rng(seed);
  std::vector<std::pair<double, double>> pts;
  // Gives points + 1 heights, the first at x = 0 and the last at x = width.
  for (int i = 0; i <= points; ++i) {
    double x = width * i / points;
    double y = mean + rng.Uniform(-rough, rough);
    // y grows downward, so subtracting raises the odd points into summits. With mean 300 and rough
    // 40, even points fall in 260..340 and odd ones in 212..292.
    if (peaks && i % 2 == 1) y -= rough * 1.2;
    pts.push_back({x, y});
  }
  // The outline runs 10 past both sides, which keeps the ends of the shape out of the picture.
  cairo_move_to(cr, -10, base);
  cairo_line_to(cr, -10, pts[0].second);
  for (size_t i = 0; i < pts.size(); ++i) {
    if (peaks) {
      cairo_line_to(cr, pts[i].first, pts[i].second);
    } else if (i > 0) {
      // Both control points sit halfway across, at the heights of the two ends. The curve is
      // therefore level at the points and the hills join without kinks. Index 0 adds nothing,
      // since the path already stands at its height.
      double mx = (pts[i - 1].first + pts[i].first) / 2;
      cairo_curve_to(cr, mx, pts[i - 1].second, mx, pts[i].second, pts[i].first, pts[i].second);
    }
  }
  cairo_line_to(cr, width + 10, pts.back().second);
  cairo_line_to(cr, width + 10, base);
  cairo_close_path(cr);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, mean - rough * 2, 0, base);
  AddStop(p, 0, Lighter(fill, 0.12));
  AddStop(p, 1, Darker(fill, 0.25));
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  // Rolling hills skip this block, so snowCap has no effect on them and their callers pass 0.
  if (peaks) {
    // Snow on the peaks, lit from the left.
    for (size_t i = 1; i + 1 < pts.size(); ++i) {
      // Caps go only to points at least as high as both neighbours. The loop leaves out the first
      // and last points, which lack one.
      if (pts[i].second > pts[i - 1].second || pts[i].second > pts[i + 1].second) continue;
      double px = pts[i].first, py = pts[i].second;
      // The cap reaches 35% of the way down the left flank and 30% down the right. A peak at (80,
      // 220) with its left neighbour at (0, 320) gets its left corner at (52, 255).
      double lx = px + (pts[i - 1].first - px) * 0.35, ly = py + (pts[i - 1].second - py) * 0.35;
      double rx = px + (pts[i + 1].first - px) * 0.3, ry = py + (pts[i + 1].second - py) * 0.3;
      cairo_move_to(cr, px, py);
      cairo_line_to(cr, rx, ry);
      // The lower edge goes back from right to left in a zigzag, so the snow line looks ragged and
      // not cut straight.
      cairo_line_to(cr, px + (rx - px) * 0.5, ry - 4);
      cairo_line_to(cr, px, ly + 6);
      cairo_line_to(cr, px - (px - lx) * 0.5, ly - 2);
      cairo_line_to(cr, lx, ly);
      cairo_close_path(cr);
      SetColor(cr, snowCap, 0.9);
      cairo_fill(cr);
    }
  }
}

// Paints a figure drawn by `draw` tinted toward night blue, as seen from afar in moonlight.
template <typename F>
void Tinted(cairo_t* cr, double amount, F draw) {
  // The group gives the figure a transparent layer of its own. ATOP colours just what is already
  // painted there; without the group the tint would also cover the scenery behind the figure.
  cairo_push_group(cr);
  draw();
  cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
  SetColor(cr, kNight, amount);
  cairo_paint(cr);
  // Popping the group also brings back the operator in force before it, so the paint below lays
  // the figure over the scene normally.
  cairo_pop_group_to_source(cr);
  cairo_paint(cr);
}

// Plants a fir by its foot. The matrix calls work on a point in reverse order: the foot at (30,
// 124) moves to the origin, is scaled there, then goes to (footX, footY). So growing a tree leaves
// its foot in place. The tint is the share of night blue, larger for trees farther away.
void FirAt(cairo_t* cr, double footX, double footY, double scale, int variant, double tint) {
  Tinted(cr, tint, [&] {
    cairo_save(cr);
    cairo_translate(cr, footX, footY);
    cairo_scale(cr, scale, scale);
    cairo_translate(cr, -30, -124);
    DrawFir(cr, variant);
    cairo_restore(cr);
  });
}

// (x, y) is the top left corner of the 62 x 36 log wall; the roof, chimney and smoke rise above
// it.
void Cabin(cairo_t* cr, double x, double y) {
  // A log cabin with warm windows and a chimney.
  Glow(cr, x + 30, y + 20, 70, kOrange, 0.25);
  // The chimney comes before the roof because its foot must be hidden. It ends at y - 10, while
  // the right slope crosses it between about y - 21 and y - 15.
  cairo_rectangle(cr, x + 38, y - 30, 9, 20);
  FillOutline(cr, 0x5A4A5E, 1.5);
  // FillOutline kept the chimney's path; without this the first smoke puff would fill the chimney
  // again in pale blue.
  cairo_new_path(cr);
  SetColor(cr, 0xDDE8F5, 0.35);
  for (int i = 0; i < 4; ++i) {
    // The puffs grow and sway as they rise: the last has radius 11 and its centre at y - 74.
    cairo_arc(cr, x + 44 + i * 6 + std::sin(i) * 4, y - 38 - i * 12, 5 + i * 2, 0, 2 * M_PI);
    cairo_fill(cr);
  }
  cairo_rectangle(cr, x, y, 62, 36);
  cairo_pattern_t* p = cairo_pattern_create_linear(x, 0, x + 62, 0);
  AddStop(p, 0, 0x6E4530);
  AddStop(p, 1, 0x432A22);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  SetColor(cr, kOutline);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  SetColor(cr, kNight, 0.4);
  cairo_set_line_width(cr, 1);
  for (int i = 1; i < 5; ++i) {
    cairo_move_to(cr, x, y + i * 7.2);
    cairo_line_to(cr, x + 62, y + i * 7.2);
  }
  cairo_stroke(cr);
  // Roof laden with snow.
  cairo_move_to(cr, x - 10, y + 2);
  cairo_line_to(cr, x + 31, y - 26);
  cairo_line_to(cr, x + 72, y + 2);
  cairo_curve_to(cr, x + 60, y + 8, x + 45, y + 1, x + 31, y + 6);
  cairo_curve_to(cr, x + 15, y + 1, x, y + 8, x - 10, y + 2);
  cairo_close_path(cr);
  FillOutline(cr, kSnow, 1.5);
  cairo_new_path(cr);
  for (double wx : {x + 9, x + 39}) {
    // The glow goes under its window, so it lights the logs around the frame without washing out
    // the pane.
    Glow(cr, wx + 7, y + 17, 16, kGold, 0.6);
    cairo_rectangle(cr, wx, y + 11, 14, 12);
    FillOutline(cr, kGold, 1.2);
    // Clears the kept pane outline, so the orange fill covers the lower half alone and leaves the
    // upper half gold.
    cairo_new_path(cr);
    SetColor(cr, kOrange);
    cairo_rectangle(cr, wx, y + 17, 14, 6);
    cairo_fill(cr);
    SetColor(cr, 0x432A22);
    cairo_rectangle(cr, wx + 6.3, y + 11, 1.4, 12);
    cairo_rectangle(cr, wx, y + 16.3, 14, 1.4);
    cairo_fill(cr);
  }
}

// Hangs three wavy curtains of light, the middle one violet and the others green. The seed shifts
// each band up or down by at most 10, and the phase term keeps their waves from lining up.
void Aurora(cairo_t* cr, double w, uint32_t seed) {
  Rng rng(seed);
  for (int band = 0; band < 3; ++band) {
    uint32_t col = band == 1 ? 0x8A5CD0 : 0x59E0A8;
    double y0 = 60 + band * 35 + rng.Uniform(-10, 10);
    // One-pixel columns on whole pixels: no overlap, so no seams between them.
    const int slices = static_cast<int>(w);
    for (int i = 0; i < slices; ++i) {
      double x = w * i / slices;
      double y = y0 + 30 * std::sin(x / w * 5 + band * 1.7);
      // The gradient is made anew per column because the wave moves its height. It runs from 50
      // above y to 20 below, strongest at three quarters, 2.5 below y.
      cairo_pattern_t* p = cairo_pattern_create_linear(0, y - 50, 0, y + 20);
      AddStop(p, 0, col, 0);
      AddStop(p, 0.75, col, 0.2);
      AddStop(p, 1, col, 0);
      cairo_set_source(cr, p);
      cairo_rectangle(cr, x, y - 50, 1, 70);
      cairo_fill(cr);
      cairo_pattern_destroy(p);
    }
  }
}

// Paints from back to front, since later shapes cover earlier ones: sky, mountains, two rows of
// firs, hills, cabin and the large near trees. Trees get bigger and less tinted as they come
// closer, with tints from 0.6 down to 0.2.
void MakeMenuBackground(const std::string& root) {
  const int W = 800, H = 600;
  Canvas c(W, H);
  cairo_t* cr = c.cr();
  cairo_rectangle(cr, 0, 0, W, H);
  VerticalGradient(cr, 0, 420, {{0, 0x0B1428}, {0.55, kNight}, {1, 0x3E5F92}});
  Aurora(cr, W, 5);
  Stars(cr, 0, 0, W, 330, 220, 77);
  Moon(cr, 650, 105, 40);
  // Far mountains, then nearer ones, then the snowy valley.
  Ridge(cr, W, 460, 300, 40, 10, 11, 0x3F5F96, 0xC9DCF2, true);
  Ridge(cr, W, 470, 345, 30, 14, 12, 0x2D4676, 0xAFC6E6, true);
  for (int i = 0; i < 14; ++i)
    FirAt(cr, 20 + i * 58 + (i % 3) * 9, 372 + (i % 2) * 6, 0.3, i % 4, 0.6);
  Ridge(cr, W, H, 395, 12, 6, 13, 0x8FAAD2, 0, false);
  for (int i = 0; i < 9; ++i)
    FirAt(cr, 30 + i * 95 + (i % 2) * 20, 420 + (i % 3) * 5, 0.45, i % 4, 0.45);
  Ridge(cr, W, H, 440, 18, 5, 14, 0xB3C8E6, 0, false);
  // Moonlight on the snow and the path down to the cabin.
  Glow(cr, 560, 470, 260, 0xFFFFFF, 0.12);
  Cabin(cr, 360, 432);
  Ridge(cr, W, H, 505, 14, 4, 15, 0xCFDDF0, 0, false);
  // The path is 180 wide at the bottom edge and narrows to 10 below the cabin. It follows the last
  // ridge, whose snow would otherwise bury it.
  cairo_move_to(cr, 120, 600);
  cairo_curve_to(cr, 250, 540, 330, 520, 392, 470);
  cairo_line_to(cr, 402, 470);
  cairo_curve_to(cr, 360, 530, 330, 560, 300, 600);
  cairo_close_path(cr);
  SetColor(cr, 0xA9C0E2, 0.7);
  cairo_fill(cr);
  FirAt(cr, 70, 560, 1.25, 3, 0.25);
  FirAt(cr, 150, 585, 0.9, 0, 0.2);
  FirAt(cr, 735, 575, 1.4, 1, 0.25);
  FirAt(cr, 660, 590, 0.8, 2, 0.2);
  Stars(cr, 0, 440, W, 160, 60, 99);  // glitter in the snow
  // Grain comes last, so sky, trees and snow share one texture. The background covers the canvas,
  // which is why the picture can be saved without alpha.
  c.Grain(0, 0, W, H, 2, 123);
  c.Save(root, "data/gfx/Titul.png", false);
}

// Builds the lettering in layers, with y as the baseline. Fill and stroke use the path up, so the
// text is laid out again for most layers. One generator feeds the streaks, icicles and sparkles in
// turn, so a changed number of draws in one moves those after it.
void IcyText(cairo_t* cr, const std::string& text, double x, double y, double size, uint32_t seed) {
  Rng rng(seed);
  // Soft shadow under the letters.
  for (int i = 3; i >= 1; --i) {
    // Three passes, widest and farthest first, overlap so that the shadow darkens toward the
    // letters. The offset shrinks from (5, 6) to (3, 4) and the stroke from 14 to 10.
    TextPath(cr, text, x + 2 + i, y + 3 + i, size, true);
    SetColor(cr, kNight, 0.18);
    cairo_set_line_width(cr, 8 + i * 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
  }
  TextPath(cr, text, x, y, size, true);
  SetColor(cr, kNight);
  cairo_set_line_width(cr, 8);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
  TextPath(cr, text, x, y, size, true);
  SetColor(cr, kIce);
  // This stroke reaches 1.75 outside the letters and the night one 4, so a dark rim of 2.25
  // remains. The gradient fill then covers the inner halves of both.
  cairo_set_line_width(cr, 3.5);
  cairo_stroke_preserve(cr);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y - size * 0.75, 0, y);
  AddStop(p, 0, 0xFFFFFF);
  // White fades slowly down to 0.45, then the blue drops sharply by 0.5, which reads as a
  // reflection line on polished ice.
  AddStop(p, 0.45, 0xCFE8FB);
  AddStop(p, 0.5, 0x8EC2EA);
  AddStop(p, 1, kIceDeep);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  // Frost streaks inside the letters.
  TextPath(cr, text, x, y, size, true);
  // A clip can be widened again only by a restore, so it is bracketed here. Streaks are scattered
  // over a width of five letter sizes, and whatever misses the letters is cut off.
  cairo_save(cr);
  cairo_clip(cr);
  cairo_set_line_width(cr, 2);
  for (int i = 0; i < 14; ++i) {
    double sx = x + rng.Uniform(0, size * 5), sy = y - rng.Uniform(0, size * 0.7);
    SetColor(cr, 0xFFFFFF, 0.55);
    cairo_move_to(cr, sx, sy);
    cairo_line_to(cr, sx + size * 0.12, sy - size * 0.16);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
  // Snow caps: the part of the letters raised a little that the letters lowered do not cover.
  cairo_push_group(cr);
  TextPath(cr, text, x, y - size * 0.07, size, true);
  SetColor(cr, 0xFFFFFF);
  cairo_fill(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
  TextPath(cr, text, x, y + size * 0.03, size, true);
  // DEST_OUT looks at alpha alone, so the black does not show. Raised by 0.07 and cut by a copy
  // lowered by 0.03, the caps are a tenth of the size high: 9.6 at size 96.
  SetColor(cr, 0, 1);
  cairo_fill(cr);
  cairo_pop_group_to_source(cr);
  cairo_paint(cr);
  // Icicles under the letters where they stand on the baseline.
  TextPath(cr, text, x, y, size, true);
  std::vector<double> feet;
  // Samples the letters 2 above the baseline, and cairo_in_fill tests the path without painting
  // it. At size 100 the samples are 9 apart; those that hit a letter are places where an icicle
  // can hang.
  for (double ix = x; ix < x + size * 6; ix += size * 0.09)
    if (cairo_in_fill(cr, ix, y - 2)) feet.push_back(ix);
  // The text path was needed for testing only; left in place, it would be painted along with the
  // first icicle.
  cairo_new_path(cr);
  // Takes every second hit, so icicles stand at least 0.18 of the size apart. No hits means no
  // icicles.
  for (size_t i = 0; i < feet.size(); i += 2) {
    double ix = feet[i], len = rng.Uniform(size * 0.08, size * 0.2);
    cairo_move_to(cr, ix - size * 0.035, y - 1);
    cairo_line_to(cr, ix + size * 0.035, y - 1);
    cairo_line_to(cr, ix, y + len);
    cairo_close_path(cr);
    SetColor(cr, kNight);
    cairo_set_line_width(cr, 2);
    // Outline first, fill second: the fill covers the inner half of the stroke, which keeps thin
    // icicles bright.
    cairo_stroke_preserve(cr);
    SetColor(cr, 0xE4F3FF);
    cairo_fill(cr);
  }
  for (int i = 0; i < 6; ++i)
    Sparkle(cr, x + rng.Uniform(0, size * 4.8), y - rng.Uniform(0, size * 0.8), rng.Uniform(4, 8),
            0xFFFFFF, 1);
}

// Draws the game title and a translated tagline on a transparent square. The folder must end with
// a slash, since the file name is joined straight to it.
void MakeTitleArt(const std::string& root, const std::string& folder) {
  Canvas c(512, 512);
  cairo_t* cr = c.cr();
  const std::string title = "Tinzelvik";
  double size = 96;
  double w = TextWidth(cr, title, size, true);
  // Fits the title to 440 units: a width of 480 at size 96 gives size 88. It is measured again
  // afterwards, as the centring needs the width at the final size.
  size *= 440 / w;
  w = TextWidth(cr, title, size, true);
  IcyText(cr, title, (512 - w) / 2, 150, size, 31);
  // A tagline on a ribbon of night blue.
  const std::string tag = desktop::Tr("зимний лабиринт");
  // The ribbon follows the measured tagline, so another language fits too: a width of 200 gives a
  // ribbon 236 wide starting at x = 138.
  double tw = TextWidth(cr, tag, 26, true);
  RoundedRect(cr, (512 - tw) / 2 - 18, 178, tw + 36, 38, 19);
  SetColor(cr, kNight, 0.75);
  cairo_fill_preserve(cr);
  SetColor(cr, kIce, 0.9);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  TextPath(cr, tag, (512 - tw) / 2, 205, 26, true);
  SetColor(cr, kOrange);
  cairo_fill(cr);
  c.Save(root, folder + "Titul11.png", true);
}

// Adds one arm, pointing up from the origin, to the current path and paints nothing. The caller
// rotates it six times and strokes the whole flake at once.
void SnowflakeArm(cairo_t* cr, int style, double r) {
  cairo_move_to(cr, 0, 0);
  cairo_line_to(cr, 0, -r);
  if (style == 0) {
    // Dendrite: three pairs of side branches.
    for (int i = 1; i <= 3; ++i) {
      // Branches shorten toward the tip: the first pair starts at 0.48 r with length 0.30 r, the
      // third at 0.84 r with 0.14 r.
      double y = -r * (0.3 + i * 0.18), len = r * (0.38 - i * 0.08);
      cairo_move_to(cr, 0, y);
      cairo_line_to(cr, -len * 0.8, y - len);
      cairo_move_to(cr, 0, y);
      cairo_line_to(cr, len * 0.8, y - len);
    }
  } else if (style == 2) {
    // Stellar: a fork near the tip and a bead.
    cairo_move_to(cr, 0, -r * 0.62);
    cairo_line_to(cr, -r * 0.22, -r * 0.86);
    cairo_move_to(cr, 0, -r * 0.62);
    cairo_line_to(cr, r * 0.22, -r * 0.86);
    // Moves to the point where the arc begins; otherwise a line would join the fork to the bead.
    cairo_move_to(cr, r * 0.09, -r * 0.35);
    cairo_arc(cr, 0, -r * 0.35, r * 0.09, 0, 2 * M_PI);
  }
}

// Draws one flake on a 64 x 64 transparent canvas: style 1 is a plate, the other styles are built
// from arms. Styles count from 0 and file names from 1, so style 2 becomes sn3.png.
void MakeSnowflake(const std::string& root, int style) {
  Canvas c(64, 64);
  cairo_t* cr = c.cr();
  const double r = 27;
  // Must precede the translate below, because its centre is given in canvas coordinates.
  Glow(cr, 32, 32, 31, 0xFFFFFF, 0.35);
  cairo_translate(cr, 32, 32);
  if (style == 1) {
    // A hexagonal plate with an inner star of ridges.
    Star(cr, 0, 0, 6, r * 0.95, r * 0.62, 0);
    SetColor(cr, 0xE4F2FF, 0.7);
    cairo_fill_preserve(cr);
    SetColor(cr, 0xFFFFFF, 1.0);
    cairo_set_line_width(cr, 2.2);
    cairo_stroke(cr);
    for (int i = 0; i < 6; ++i) {
      cairo_save(cr);
      cairo_rotate(cr, i * M_PI / 3);
      cairo_move_to(cr, 0, 0);
      cairo_line_to(cr, 0, -r * 0.9);
      // Restore undoes the rotation but not the path, so the six ridges gather and are stroked
      // together with the inner star below.
      cairo_restore(cr);
    }
    Star(cr, 0, 0, 6, r * 0.42, r * 0.25, M_PI / 6);
    SetColor(cr, 0xE8F4FF, 0.9);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
  } else {
    // Two passes over the same arms: a wide, half-transparent blue one for a soft edge, then a
    // narrow white one. The arms are added again because the first stroke used them up.
    for (int pass = 0; pass < 2; ++pass) {
      for (int i = 0; i < 6; ++i) {
        cairo_save(cr);
        cairo_rotate(cr, i * M_PI / 3);
        SnowflakeArm(cr, style, r);
        cairo_restore(cr);
      }
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      SetColor(cr, pass == 0 ? 0xCFE6FF : 0xFFFFFF, pass == 0 ? 0.5 : 0.95);
      cairo_set_line_width(cr, pass == 0 ? 5.5 : 2.4);
      cairo_stroke(cr);
    }
    // A small star covers the middle, where the six strokes run into each other.
    Star(cr, 0, 0, 6, 6, 3.5, 0);
    SetColor(cr, 0xFFFFFF, 0.95);
    cairo_fill(cr);
  }
  c.Save(root, "data/gfx/sn" + std::to_string(style + 1) + ".png", true);
}

void MakeLogo(const std::string& root) {
  Canvas c(256, 256);
  cairo_t* cr = c.cr();
  const double cx = 128, cy = 98;
  // The studio's mark: a Q drawn as a ring of ice with an ember tail and a snow crystal inside.
  Glow(cr, cx, cy, 80, kIce, 0.35);
  // The night ring is 15 wide and the ice ring 10 on the same circle, which leaves a dark edge of
  // 2.5 on both sides.
  cairo_set_line_width(cr, 15);
  SetColor(cr, kNight);
  cairo_arc(cr, cx, cy, 56, 0, 2 * M_PI);
  cairo_stroke(cr);
  cairo_set_line_width(cr, 10);
  cairo_pattern_t* ring = cairo_pattern_create_linear(cx - 56, cy - 56, cx + 56, cy + 56);
  AddStop(ring, 0, 0xCFE8FB);
  AddStop(ring, 0.5, kIce);
  AddStop(ring, 1, kIceDeep);
  cairo_set_source(cr, ring);
  cairo_arc(cr, cx, cy, 56, 0, 2 * M_PI);
  cairo_stroke(cr);
  cairo_pattern_destroy(ring);
  // The tail of the Q: an ember stroke across the ring.
  cairo_move_to(cr, cx + 20, cy + 28);
  // The tail is drawn after the ring so that it crosses over it, as in the letter Q.
  cairo_curve_to(cr, cx + 40, cy + 45, cx + 55, cy + 60, cx + 78, cy + 66);
  cairo_curve_to(cr, cx + 60, cy + 72, cx + 40, cy + 66, cx + 14, cy + 38);
  cairo_close_path(cr);
  cairo_pattern_t* ember = cairo_pattern_create_linear(cx + 14, cy + 30, cx + 78, cy + 66);
  AddStop(ember, 0, kBerry);
  AddStop(ember, 1, kOrange);
  cairo_set_source(cr, ember);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(ember);
  SetColor(cr, kNight);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  // Six-armed crystal inside the ring.
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  // Dark, wide arms first and lighter, narrow ones on top give the crystal an outline. Its radius
  // of 36 stays clear of the ring, whose inner edge is at 48.5.
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < 6; ++i) {
      cairo_save(cr);
      cairo_rotate(cr, i * M_PI / 3);
      SnowflakeArm(cr, 0, 36);
      cairo_restore(cr);
    }
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    SetColor(cr, pass == 0 ? kNight : kIceDeep);
    cairo_set_line_width(cr, pass == 0 ? 7 : 3.5);
    cairo_stroke(cr);
  }
  Star(cr, 0, 0, 6, 9, 5, 0);
  SetColor(cr, kOrange);
  cairo_fill_preserve(cr);
  SetColor(cr, kNight);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  cairo_restore(cr);
  // The name.
  const std::string name = "QUORVEL";
  double nw = TextWidth(cr, name, 40, true);
  TextPath(cr, name, cx - nw / 2, 205, 40, true);
  SetColor(cr, kNight);
  cairo_fill(cr);
  const std::string studio = "s t u d i o";
  double sw = TextWidth(cr, studio, 20, false);
  TextPath(cr, studio, cx - sw / 2, 233, 20, false);
  SetColor(cr, kIceDeep);
  cairo_fill(cr);
  SetColor(cr, kOrange);
  // The underline takes the measured width of the name, so the two stay aligned; it fills y 213 to
  // 216, between the two text baselines.
  cairo_rectangle(cr, cx - nw / 2, 213, nw, 3);
  cairo_fill(cr);
  c.Save(root, "data/mylogo.png", true);
}

// ---- Result panels ----

constexpr double kPanel = 512;
// The picture window inside the 512-unit panel: x 40 to 472 and y 46 to 346. The space below it
// holds the caption and the Enter hint.
constexpr double kSceneX = 40, kSceneY = 46, kSceneW = 432, kSceneH = 300;

// Paints the panel's body and its double border; the scene, snow and text go on top of it.
void PanelFrame(cairo_t* cr, uint32_t accent) {
  // Outer frame: a slab of ice with a dark edge.
  RoundedRect(cr, 10, 18, kPanel - 20, kPanel - 28, 30);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 18, 0, kPanel - 10);
  AddStop(p, 0, 0x2A4272);
  AddStop(p, 1, 0x111C35);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  SetColor(cr, kNight);
  cairo_set_line_width(cr, 6);
  // Keeps the path for the ice stroke. That one is 3 wide on a night stroke of 6, so 1.5 of dark
  // shows on both sides.
  cairo_stroke_preserve(cr);
  SetColor(cr, kIce);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  // The accent line runs 8 inside the outer edge on all four sides.
  RoundedRect(cr, 18, 26, kPanel - 36, kPanel - 44, 24);
  SetColor(cr, accent, 0.6);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
}

void PanelSnowCap(cairo_t* cr, uint32_t seed) {
  // Snow lying on the top edge of the frame, with icicles.
  Rng rng(seed);
  cairo_move_to(cr, 22, 30);
  cairo_curve_to(cr, 22, 8, 40, 6, 60, 8);
  double x = 60;
  while (x < kPanel - 70) {
    double nx = x + rng.Uniform(30, 60);
    // The control points lie near y 2 to 8, while the joints lie near 6 to 10, so the top edge
    // rises into soft mounds between them.
    cairo_curve_to(cr, x + 10, 2 + rng.Uniform(0, 6), nx - 10, 2 + rng.Uniform(0, 6), nx,
                   8 + rng.Uniform(-2, 2));
    x = nx;
  }
  cairo_curve_to(cr, kPanel - 40, 6, kPanel - 22, 8, kPanel - 22, 30);
  // The underside of the drift, in soft sags back to the left end.
  for (double bx = kPanel - 22; bx > 22.5;) {
    // Walks left in steps of 24, and the max makes the last one end exactly at 22: from 490,
    // nineteen full steps and one of 12. The loop test at 22.5 then ends the walk.
    double nx = std::max(22.0, bx - 24);
    cairo_curve_to(cr, bx - (bx - nx) / 3, 24 + rng.Uniform(0, 5), nx + (bx - nx) / 3,
                   24 + rng.Uniform(0, 5), nx, 26);
    bx = nx;
  }
  cairo_close_path(cr);
  SetColor(cr, kNight);
  cairo_set_line_width(cr, 3);
  cairo_stroke_preserve(cr);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 4, 0, 30);
  AddStop(p, 0, 0xFFFFFF);
  AddStop(p, 1, kSnowShade);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  // Icicles hang from y 27 down to between 35 and 49. The longest dip a little into the scene
  // window, which starts at 46.
  for (double ix = 50; ix < kPanel - 50; ix += rng.Uniform(28, 60)) {
    double len = rng.Uniform(8, 22);
    cairo_move_to(cr, ix - 4, 27);
    cairo_line_to(cr, ix + 4, 27);
    cairo_line_to(cr, ix, 27 + len);
    cairo_close_path(cr);
    SetColor(cr, kNight);
    cairo_set_line_width(cr, 2);
    cairo_stroke_preserve(cr);
    SetColor(cr, 0xE4F3FF);
    cairo_fill(cr);
  }
}

// Fills the window with sky, stars, a mountain range and a snowy hill, using seed, seed + 1 and
// seed + 2 so that the three parts differ. The ridges run past the sides, so the caller must have
// clipped to the window first.
void SceneBackground(cairo_t* cr, uint32_t skyTop, uint32_t skyBottom, uint32_t seed) {
  cairo_rectangle(cr, kSceneX, kSceneY, kSceneW, kSceneH);
  VerticalGradient(cr, kSceneY, kSceneY + kSceneH * 0.75, {{0, skyTop}, {1, skyBottom}});
  Stars(cr, kSceneX, kSceneY, kSceneW, kSceneH * 0.55, 70, seed);
  cairo_save(cr);
  // Ridge counts x from 0, so it is moved to the window's left edge. Heights are not moved, which
  // is why kSceneY is added to them below.
  cairo_translate(cr, kSceneX, 0);
  Ridge(cr, kSceneW, kSceneY + kSceneH, kSceneY + 190, 22, 8, seed + 1, 0x3F5F96, 0xC9DCF2, true);
  Ridge(cr, kSceneW, kSceneY + kSceneH, kSceneY + 245, 8, 4, seed + 2, 0xC3D6EE, 0, false);
  cairo_restore(cr);
}

// Belongs after the scene's clip is lifted: under the clip, the outer half of this border would be
// cut away.
void SceneFrame(cairo_t* cr) {
  RoundedRect(cr, kSceneX, kSceneY, kSceneW, kSceneH, 18);
  SetColor(cr, kNight);
  cairo_set_line_width(cr, 4);
  cairo_stroke_preserve(cr);
  SetColor(cr, 0xFFFFFF, 0.5);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
}

void Caption(cairo_t* cr, const std::string& text, uint32_t glow) {
  double size = 40;
  double w = TextWidth(cr, text, size, true);
  // Long captions shrink to fit: a width of 500 at size 40 becomes size 34.4. Short ones keep
  // their size and are not stretched.
  if (w > 430) {
    size *= 430 / w;
    w = TextWidth(cr, text, size, true);
  }
  const double x = (kPanel - w) / 2, y = 403;
  // The glow is centred on the middle of the letters, not on their baseline. It has to come before
  // TextPath, because its own fill would use up the text.
  Glow(cr, kPanel / 2, y - size * 0.35, 150, glow, 0.25);
  TextPath(cr, text, x, y, size, true);
  SetColor(cr, kNight);
  cairo_set_line_width(cr, 7);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // Stroke first, fill second, so the dark outline thickens outward and does not eat into the
  // letters.
  cairo_stroke_preserve(cr);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y - size * 0.75, 0, y);
  AddStop(p, 0, 0xFFFFFF);
  AddStop(p, 1, Lighter(glow, 0.45));
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

void EnterHint(cairo_t* cr) {
  // "Нажмите [Enter]" with the key drawn as a key cap.
  const std::string press = desktop::Tr("Нажмите");
  const std::string key = "Enter";
  double pw = TextWidth(cr, press, 22, false);
  double kw = TextWidth(cr, key, 20, true);
  // The word, a gap of 12 and the key are centred as one group. With pw = 90 and kw = 52 the key
  // is 80 wide, the total 182, the text starts at 165 and the key at 267.
  double capW = kw + 28, total = pw + 12 + capW;
  double x = (kPanel - total) / 2, y = 458;
  TextPath(cr, press, x, y, 22, false);
  SetColor(cr, kSnowShade);
  cairo_fill(cr);
  double kx = x + pw + 12;
  // The dark shape is the key's side. The light top is inset by 1.5 at left and right but ends 5.5
  // higher, so the key seems to stand up from the panel.
  RoundedRect(cr, kx, y - 24, capW, 34, 7);
  SetColor(cr, kNight);
  cairo_fill(cr);
  RoundedRect(cr, kx + 1.5, y - 25.5, capW - 3, 30, 6);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y - 25, 0, y + 5);
  AddStop(p, 0, 0xFFFFFF);
  AddStop(p, 1, kSnowShade);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  SetColor(cr, kIceDeep);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  TextPath(cr, key, kx + 14, y - 4, 20, true);
  SetColor(cr, kNight);
  cairo_fill(cr);
  // A little return arrow after the word.
}

// Runs draw with its origin at (x, y) and its units scaled; line widths set inside grow as well.
// At (95, 140) with scale 3, the player's feet at (30, 64) land on (185, 332).
template <typename F>
void At(cairo_t* cr, double x, double y, double scale, F draw) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, scale, scale);
  draw();
  cairo_restore(cr);
}

void DizzyStars(cairo_t* cr, double cx, double cy, double rx, double ry) {
  SetColor(cr, kGold, 0.6);
  cairo_set_line_width(cr, 2);
  Ellipse(cr, cx, cy, rx, ry);
  cairo_stroke(cr);
  for (int i = 0; i < 4; ++i) {
    // A quarter turn between stars, with 0.4 added so that none sits exactly at the side or the
    // top of the ring. The same angle turns the star itself, so they appear to tumble.
    double a = i * M_PI / 2 + 0.4;
    double sx = cx + rx * std::cos(a), sy = cy + ry * std::sin(a);
    Star(cr, sx, sy, 5, 9, 4, a);
    SetColor(cr, kGold);
    cairo_fill_preserve(cr);
    SetColor(cr, kNight);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
  }
}

void BrokenHeart(cairo_t* cr, double cx, double cy, double s) {
  for (int half = 0; half < 2; ++half) {
    cairo_save(cr);
    // The halves move 7 apart to left and right, the right one also sinks by 4, and they lean away
    // from each other.
    cairo_translate(cr, cx + (half ? 7 : -7), cy + (half ? 4 : 0));
    cairo_rotate(cr, half ? 0.12 : -0.12);
    cairo_scale(cr, s, s);
    cairo_move_to(cr, 0, 18);
    if (half == 0) {
      cairo_curve_to(cr, -12, 10, -13, 3, -10, -1);
      cairo_curve_to(cr, -7, -5, -2, -4, 0, 0.5);
      // Both halves use the same zigzag points for this edge, so the break looks as if the pieces
      // would fit together.
      cairo_line_to(cr, -3, 5);
      cairo_line_to(cr, 1.5, 9);
      cairo_line_to(cr, -2, 13);
    } else {
      cairo_curve_to(cr, 12, 10, 13, 3, 10, -1);
      cairo_curve_to(cr, 7, -5, 2, -4, 0, 0.5);
      cairo_line_to(cr, -3, 5);
      cairo_line_to(cr, 1.5, 9);
      cairo_line_to(cr, -2, 13);
    }
    cairo_close_path(cr);
    // Restored before painting, so the outline stays 3 wide whatever s is. The gradient below is
    // likewise in panel units and shades both halves as one heart.
    cairo_restore(cr);
    cairo_pattern_t* p =
        cairo_pattern_create_linear(cx - 13 * s, cy - 5 * s, cx + 13 * s, cy + 18 * s);
    AddStop(p, 0, 0xFF8A9A);
    AddStop(p, 0.5, kBerry);
    AddStop(p, 1, Darker(kBerry, 0.4));
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    SetColor(cr, kNight);
    cairo_set_line_width(cr, 3);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
  }
  SetColor(cr, 0xFFFFFF, 0.7);
  Ellipse(cr, cx - 8 * s - 7, cy + 1 * s, 1.5 * s, 2.5 * s);
  cairo_fill(cr);
}

void Firework(cairo_t* cr, double cx, double cy, double r, uint32_t col, uint32_t seed) {
  Rng rng(seed);
  Glow(cr, cx, cy, r * 1.2, col, 0.3);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // Trails brighten toward their tips, which droop a little as they fall.
  for (int i = 0; i < 18; ++i) {
    // Eighteen trails 20 degrees apart. The jitter is at most about 4.6 degrees either way, less
    // than half a step, so neighbouring trails cannot swap places.
    double a = i * M_PI / 9 + rng.Uniform(-0.08, 0.08);
    // Trails start a quarter of the way out, which leaves the core to the glow. For r = 48 they
    // end 38.4 to 48 out, and the tip is then lowered by 2.88.
    double r0 = r * 0.25, r1 = r * rng.Uniform(0.8, 1.0);
    double x0 = cx + r0 * std::cos(a), y0 = cy + r0 * std::sin(a);
    double x1 = cx + r1 * std::cos(a), y1 = cy + r1 * std::sin(a) + r * 0.06;
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
    AddStop(p, 0, col, 0);
    AddStop(p, 0.7, col, 0.8);
    AddStop(p, 1, Lighter(col, 0.6), 1);
    cairo_set_source(cr, p);
    cairo_set_line_width(cr, 2.2);
    cairo_move_to(cr, x0, y0);
    cairo_curve_to(cr, x0 + (x1 - x0) * 0.5, y0 + (y1 - y0) * 0.5 - r * 0.03, x1, y1 - r * 0.04, x1,
                   y1);
    cairo_stroke(cr);
    cairo_pattern_destroy(p);
    Sparkle(cr, x1, y1, rng.Uniform(2.5, 4), Lighter(col, 0.5), 1);
  }
}

void Hat(cairo_t* cr) {
  // The player's hat alone: the head drawn clipped to the hat's outline.
  cairo_save(cr);
  // The cut at 26.9 is in the head's own units, so it stays in the right place when the caller
  // scales or rotates the hat.
  cairo_rectangle(cr, 0, 0, 64, 26.9);
  cairo_clip(cr);
  DrawPlayerHead(cr);
  cairo_restore(cr);
}

// A result panel: the frame in its accent colour, a scene clipped to the rounded window under a
// sky from `skyTop` to `skyBottom` (stars seeded by `seed`), the snow cap, the caption and the
// Enter hint.
void ResultPanel(const std::string& root, const std::string& path, uint32_t accent, uint32_t skyTop,
                 uint32_t skyBottom, uint32_t seed, const char* caption,
                 const std::function<void(cairo_t*)>& scene) {
  // The scene callback draws in panel coordinates, not relative to the window, and may spill over
  // since it is clipped. The clip ends before the frame, and the snow cap comes after the frame so
  // that it lies on top of it.
  Canvas c(512, 512);
  cairo_t* cr = c.cr();
  PanelFrame(cr, accent);
  cairo_save(cr);
  RoundedRect(cr, kSceneX, kSceneY, kSceneW, kSceneH, 18);
  cairo_clip(cr);
  SceneBackground(cr, skyTop, skyBottom, seed);
  scene(cr);
  cairo_restore(cr);
  SceneFrame(cr);
  PanelSnowCap(cr, seed + 1);
  // The caption arrives as source text and is translated here, so the language must be chosen
  // before the panel is made.
  Caption(cr, desktop::Tr(caption), accent);
  EnterHint(cr);
  c.Save(root, path, true);
}

void MakeLoseLife(const std::string& root, const std::string& folder) {
  ResultPanel(root, folder + "LoseLife.png", kBerry, 0x2A1836, 0x5A3A6A, 401,
              desktop::TrNoop("Вы потеряли жизнь"), [&](cairo_t* cr) {
                Moon(cr, 420, 95, 20);
                FirAt(cr, 70, 330, 1.5, 0, 0.2);
                FirAt(cr, 450, 320, 1.2, 1, 0.25);
                // The player sits dazed in the snow while a spirit gloats.
                At(cr, 95, 140, 3.0, [&] { DrawPlayerFigure(cr); });
                // Centred at x = 185, where the figure's own centre line of 30 lands at scale 3
                // from 95. If the player moves, these numbers must follow.
                DizzyStars(cr, 185, 190, 48, 13);
                At(cr, 290, 150, 4.2, [&] { DrawSpirit(cr, 0, 1, SpiritLook::Normal); });
                BrokenHeart(cr, 250, 110, 2.4);
              });
}

void MakeLoseGame(const std::string& root, const std::string& folder) {
  ResultPanel(root, folder + "LoseGame.png", 0x8A5CD0, 0x0B1020, 0x2A2450, 501,
              desktop::TrNoop("Игра окончена"), [&](cairo_t* cr) {
                Moon(cr, 110, 100, 24);
                FirAt(cr, 60, 330, 1.3, 2, 0.35);
                FirAt(cr, 455, 335, 1.6, 0, 0.35);
                // All that is left on the drift: the hat and the scarf. The spirits dance above.
                Ellipse(cr, 256, 318, 120, 34);
                cairo_pattern_t* p = cairo_pattern_create_linear(0, 285, 0, 340);
                AddStop(p, 0, 0xFFFFFF);
                AddStop(p, 1, kSnowShadow);
                cairo_set_source(cr, p);
                cairo_fill(cr);
                cairo_pattern_destroy(p);
                cairo_move_to(cr, 200, 300);
                cairo_curve_to(cr, 230, 285, 250, 315, 290, 300);
                cairo_curve_to(cr, 310, 292, 330, 300, 345, 312);
                cairo_line_to(cr, 340, 322);
                cairo_curve_to(cr, 325, 312, 310, 306, 292, 312);
                cairo_curve_to(cr, 250, 327, 230, 298, 203, 312);
                cairo_close_path(cr);
                SetColor(cr, kBerry);
                cairo_fill_preserve(cr);
                SetColor(cr, kNight);
                cairo_set_line_width(cr, 3);
                cairo_stroke(cr);
                cairo_save(cr);
                // Makes (256, 300) the pivot, so the hat tips to the left by about 14 degrees
                // around a spot on the drift. The offset inside At then places the hat relative to
                // that pivot and tilts with it.
                cairo_translate(cr, 256, 300);
                cairo_rotate(cr, -0.25);
                At(cr, -90, -95, 3.0, [&] { Hat(cr); });
                cairo_restore(cr);
                At(cr, 80, 110, 3.6, [&] { DrawSpirit(cr, 0, 0, SpiritLook::Normal); });
                At(cr, 205, 60, 3.6, [&] { DrawSpirit(cr, 2, 1, SpiritLook::Normal); });
                At(cr, 330, 115, 3.6, [&] { DrawSpirit(cr, 1, 2, SpiritLook::Normal); });
              });
}

void MakeWin(const std::string& root, const std::string& folder) {
  ResultPanel(root, folder + "Win.png", kGold, 0x14234A, 0x3E5F92, 601,
              desktop::TrNoop("Уровень пройден!"), [&](cairo_t* cr) {
                Firework(cr, 120, 110, 48, kOrange, 1);
                Firework(cr, 380, 95, 55, kGold, 2);
                Firework(cr, 260, 70, 34, 0xFF6A80, 3);
                FirAt(cr, 75, 335, 1.2, 4, 0.1);
                FirAt(cr, 440, 335, 1.35, 4, 0.1);
                // The crystals flank the player: their centres, (16, 18) in their own units, land
                // at about x 160 and 354.
                At(cr, 118, 212, 2.6, [&] { DrawBigCrystal(cr); });
                At(cr, 312, 212, 2.6, [&] { DrawBigCrystal(cr); });
                // The golden light comes before the figure, so it shines from behind the player.
                Glow(cr, 256, 240, 90, kGold, 0.35);
                At(cr, 164, 128, 3.0, [&] { DrawPlayerFigure(cr); });
                // Confetti.
                Rng rng(603);
                const uint32_t colours[] = {kOrange, kBerry, kGold, kIce, 0xFFFFFF};
                for (int i = 0; i < 60; ++i) {
                  double x = kSceneX + rng.Uniform(0, kSceneW), y = kSceneY + rng.Uniform(0, 230);
                  cairo_save(cr);
                  // Move first, then rotate, so a piece turns around its own centre and not around
                  // the panel's corner. Half a turn covers the possible angles, as a rectangle
                  // looks the same after it.
                  cairo_translate(cr, x, y);
                  cairo_rotate(cr, rng.Uniform(0, M_PI));
                  // The 5 must match the number of entries in colours.
                  SetColor(cr, colours[rng.Int(5)], 0.9);
                  cairo_rectangle(cr, -3, -1.5, 6, 3);
                  cairo_fill(cr);
                  cairo_restore(cr);
                }
              });
}

// The pictures with words on them, in the language desktop::Tr speaks, into `folder`.
void MakeWordsPictures(const std::string& root, const std::string& folder) {
  MakeTitleArt(root, folder);
  MakeLoseLife(root, folder);
  MakeLoseGame(root, folder);
  MakeWin(root, folder);
}

}  // namespace

// Draws the wordless pictures once and the lettered ones twice, once per language. The first
// lettered set uses whatever language is in force on entry. The language is shared state that
// desktop::Tr reads, so the order of these calls decides which words land in which folder.
void MakeScreens(const std::string& root) {
  MakeLogo(root);
  MakeMenuBackground(root);
  for (int style = 0; style < 3; ++style) MakeSnowflake(root, style);
  MakeWordsPictures(root, "data/gfx/");
  // The English set, its words from the game's own catalogue, in the folder the game takes it
  // from when it speaks English.
  std::string error;
  // A failed switch stops the run by exception, so the English folder is not filled with words in
  // another language. The pictures made above are already written by then.
  if (!desktop::UseLanguage(desktop::Language::English, "frostmite", root + "/locale", error))
    throw std::runtime_error(error);
  MakeWordsPictures(root, "data/gfx/en/");
  desktop::UseLanguage(desktop::Language::Russian, "frostmite", root + "/locale", error);
}

}  // namespace frostart
