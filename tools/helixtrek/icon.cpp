// Helixtrek's icon: the player's creature as the game puts it together (the glowing core, the
// membrane shell and the chomping mouth) floating in a drop of cytoplasm. It is drawn once large
// and reduced for each size.
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "icons.h"
#include "textures.h"

namespace helixart {
namespace {

constexpr int kMaster = 256;
constexpr double kScale = kMaster / 64.0;  // the creature's pieces are sized for a 64-pixel cell

const Texture& Find(const std::vector<Texture>& all, const std::string& name) {
  for (const Texture& t : all)
    if (t.name == name) return t;
  throw std::runtime_error("no texture " + name);
}

// A glow the game adds to what is below: black stays transparent, brightness becomes coverage.
void MakeAdditive(cairo_surface_t* s) {
  cairo_surface_flush(s);
  uint8_t* data = cairo_image_surface_get_data(s);
  const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  const int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = data + y * stride + x * 4;  // B G R A in memory order
      p[3] = std::max({p[0], p[1], p[2]});
    }
  cairo_surface_mark_dirty(s);
}

// Draws `t` centred at the master's middle, `size` master pixels wide. Vector pieces are drawn at
// that size; pieces shaded pixel by pixel are drawn at their own size and enlarged smoothly.
void Place(cairo_t* cr, const Texture& t, double size, bool vector, bool additive) {
  const double k = vector ? size / t.width : 1;
  Canvas c(static_cast<int>(std::lround(t.width * k)), static_cast<int>(std::lround(t.height * k)));
  cairo_save(c.cr());
  cairo_scale(c.cr(), k, k);
  t.draw(c);
  cairo_restore(c.cr());
  if (additive) MakeAdditive(c.surface());
  cairo_save(cr);
  cairo_translate(cr, (kMaster - size) / 2, (kMaster - size) / 2);
  cairo_scale(cr, size / c.width(), size / c.width());
  cairo_set_source_surface(cr, c.surface(), 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BEST);
  cairo_set_operator(cr, additive ? CAIRO_OPERATOR_ADD : CAIRO_OPERATOR_OVER);
  cairo_paint(cr);
  cairo_restore(cr);
}

cairo_surface_t* DrawMaster() {
  std::vector<Texture> all;
  AddGlowTextures(all);
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kMaster, kMaster);
  cairo_t* cr = cairo_create(s);
  // The drop: dark cytoplasm, a little lighter where the light comes from (top left).
  const double c = kMaster / 2.0, r = kMaster / 2.0 - 6;
  cairo_arc(cr, c, c, r, 0, 2 * M_PI);
  cairo_pattern_t* fluid = cairo_pattern_create_radial(c - r * 0.35, c - r * 0.35, 0, c, c, r);
  AddStop(fluid, 0, Mix(kCytoplasm, kMembrane, 0.3));
  AddStop(fluid, 1, kCytoplasm);
  cairo_set_source(cr, fluid);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(fluid);
  SetColor(cr, kOutline);
  cairo_set_line_width(cr, 6);
  cairo_stroke(cr);
  // The creature at the drop's full width: shell, core and mouth in the game's proportions.
  Place(cr, Find(all, "core.bmp"), 16 * kScale, false, true);
  Place(cr, Find(all, "pg.bmp"), 64 * kScale, true, true);
  Place(cr, Find(all, "oral2.tga"), 32 * kScale, true, false);
  cairo_destroy(cr);
  return s;
}

}  // namespace
}  // namespace helixart

int main(int argc, char** argv) {
  cairo_surface_t* master = helixart::DrawMaster();
  const int status = icons::Main(argc, argv, "helixtrek", [master](cairo_t* cr, int size) {
    cairo_scale(cr, double(size) / helixart::kMaster, double(size) / helixart::kMaster);
    cairo_set_source_surface(cr, master, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BEST);
    cairo_paint(cr);
  });
  cairo_surface_destroy(master);
  return status;
}
