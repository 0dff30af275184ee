// Frostmite's icon: the player's head, hat and scarf, on a night-blue badge above a snow drift,
// drawn in a 64-unit square and scaled, so every size is sharp.
#include <cmath>

#include "canvas.h"
#include "frostart.h"
#include "icons.h"

namespace frostart {
namespace {

void DrawIcon(cairo_t* cr, int size) {
  cairo_scale(cr, size / 64.0, size / 64.0);
  // The badge: night sky, lighter towards the snow.
  RoundedRect(cr, 2.5, 2.5, 59, 59, 12);
  cairo_pattern_t* sky = cairo_pattern_create_linear(0, 2, 0, 62);
  AddStop(sky, 0, kNight);
  AddStop(sky, 1, Mix(kNight, kIceDeep, 0.55));
  cairo_set_source(cr, sky);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(sky);
  cairo_save(cr);
  cairo_clip(cr);
  // A moon glow behind the head, top left where the light comes from.
  Glow(cr, 17, 15, 22, kIce, 0.45);
  // The drift, with its soft blue shadow on the right.
  cairo_move_to(cr, 0, 50);
  cairo_curve_to(cr, 16, 41, 40, 43, 64, 48);
  cairo_line_to(cr, 64, 64);
  cairo_line_to(cr, 0, 64);
  cairo_close_path(cr);
  cairo_pattern_t* snow = cairo_pattern_create_linear(10, 42, 54, 64);
  AddStop(snow, 0, kSnow);
  AddStop(snow, 1, kSnowShadow);
  cairo_set_source(cr, snow);
  cairo_fill(cr);
  cairo_pattern_destroy(snow);
  if (size >= 32) {
    Sparkle(cr, 52, 12, 3.2, 0xFFFFFF, 0.9);
    Sparkle(cr, 9, 33, 2.2, 0xFFFFFF, 0.7);
  }
  cairo_restore(cr);
  RoundedRect(cr, 2.5, 2.5, 59, 59, 12);
  SetColor(cr, kOutline);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  // The head, as large as the badge allows; the figure's own outlines grow with it and keep it
  // readable at the smallest size.
  cairo_translate(cr, 32, 33);
  cairo_scale(cr, 1.6, 1.6);
  cairo_translate(cr, -30, -25);
  DrawPlayerHead(cr);
}

}  // namespace
}  // namespace frostart

int main(int argc, char** argv) {
  return icons::Main(argc, argv, "frostmite", frostart::DrawIcon);
}
