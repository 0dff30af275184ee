// Gobblegate's icon: the hero's own sprite, the open-mouthed frame the game also shows for a life,
// read back from the texture the generator wrote and enlarged by whole pixels so it stays crisp.
// From 64 pixels up he stands on a dark lab tile between an orange and a blue portal.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "canvas.h"
#include "decoders.h"
#include "icons.h"
#include "zgl_files.h"

namespace gg {
namespace {

constexpr int kFrame = 3;  // mouth wide open
constexpr int kSprite = 16;

// The frame as a Cairo surface (premultiplied), its pixels enlarged without smoothing.
void PaintHero(cairo_t* cr, const decoders::Picture& hero, double x, double y, int scale) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSprite, kSprite);
  cairo_surface_flush(s);
  uint8_t* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  for (int py = 0; py < kSprite; ++py)
    for (int px = 0; px < kSprite; ++px) {
      const uint8_t* p =
          &hero.rgba[(static_cast<size_t>(py) * hero.width + (kFrame - 1) * kSprite + px) * 4];
      const uint32_t a = p[3];
      const uint32_t argb =
          a << 24 | (p[0] * a / 255) << 16 | (p[1] * a / 255) << 8 | p[2] * a / 255;
      std::memcpy(data + py * stride + px * 4, &argb, 4);
    }
  cairo_surface_mark_dirty(s);
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, scale, scale);
  cairo_set_source_surface(cr, s, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_surface_destroy(s);
}

// A portal seen face-on at the tile's edge: a dark rim, its colour, a bright inner edge and a
// shimmering film.
void Portal(cairo_t* cr, double cx, Rgb col) {
  auto oval = [&](double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, 32);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
  };
  const struct {
    double rx, ry;
    Rgb col;
  } rings[] = {{8.5, 22, Darker(col, 0.75)},
               {7.2, 20.6, col},
               {5.6, 18.8, Lighter(col, 0.55)},
               {4.4, 17.4, Mix(Darker(col, 0.55), col, 0.45)}};
  for (const auto& r : rings) {
    oval(r.rx, r.ry);
    cairo_set_source_rgb(cr, r.col.r, r.col.g, r.col.b);
    cairo_fill(cr);
  }
}

void DrawIcon(cairo_t* cr, int size, const decoders::Picture& hero) {
  if (size < 64) {
    // Small: the sprite alone, filling the square.
    PaintHero(cr, hero, 0, 0, size / kSprite);
    return;
  }
  const double unit = size / 64.0;
  cairo_save(cr);
  cairo_scale(cr, unit, unit);
  // The lab tile: the floor's near-black, a glowing panel-blue edge.
  auto tile = [&] {
    cairo_new_path(cr);
    cairo_arc(cr, 12, 12, 10, M_PI, 1.5 * M_PI);
    cairo_arc(cr, 52, 12, 10, 1.5 * M_PI, 2 * M_PI);
    cairo_arc(cr, 52, 52, 10, 0, 0.5 * M_PI);
    cairo_arc(cr, 12, 52, 10, 0.5 * M_PI, M_PI);
    cairo_close_path(cr);
  };
  tile();
  cairo_pattern_t* floor = cairo_pattern_create_linear(0, 2, 0, 62);
  cairo_pattern_add_color_stop_rgb(floor, 0, 0.16, 0.18, 0.21);
  cairo_pattern_add_color_stop_rgb(floor, 1, pal::kFloor.r, pal::kFloor.g, pal::kFloor.b);
  cairo_set_source(cr, floor);
  cairo_fill(cr);
  cairo_pattern_destroy(floor);
  tile();
  cairo_set_source_rgb(cr, pal::kPanelBlue.r, pal::kPanelBlue.g, pal::kPanelBlue.b);
  cairo_set_line_width(cr, 2.4);
  cairo_stroke(cr);
  tile();
  cairo_set_source_rgba(cr, pal::kGlowBlue.r, pal::kGlowBlue.g, pal::kGlowBlue.b, 0.8);
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);
  // A pool of light on the floor, so the hero's dark outline stands off the tile.
  cairo_pattern_t* light = cairo_pattern_create_radial(32, 32, 0, 32, 32, 22);
  cairo_pattern_add_color_stop_rgba(light, 0, pal::kLabWhite.r, pal::kLabWhite.g, pal::kLabWhite.b,
                                    0.55);
  cairo_pattern_add_color_stop_rgba(light, 1, pal::kGlowBlue.r, pal::kGlowBlue.g, pal::kGlowBlue.b,
                                    0);
  cairo_set_source(cr, light);
  cairo_paint(cr);
  cairo_pattern_destroy(light);
  Portal(cr, 13, pal::kOrange);
  Portal(cr, 51, pal::kBlue);
  cairo_restore(cr);
  // The hero at twice his size per 64 pixels, in the middle.
  const int scale = 2 * size / 64;
  PaintHero(cr, hero, (size - kSprite * scale) / 2.0, (size - kSprite * scale) / 2.0, scale);
}

decoders::Picture LoadHero(const std::string& gameDir) {
  const std::string path = gameDir + "/Data/Textures/txGobbler.tga";
  std::vector<uint8_t> bytes;
  if (!zgl::ReadWholeFile(path, bytes)) throw std::runtime_error("cannot read " + path);
  decoders::Picture picture;
  std::string fault;
  if (!decoders::ReadTga(bytes.data(), bytes.size(), decoders::Limits{}, picture, fault) ||
      picture.width < kFrame * kSprite || picture.height < kSprite)
    throw std::runtime_error(path + " is not the hero's sprite sheet (" + fault + ")");
  return picture;
}

}  // namespace
}  // namespace gg

int main(int argc, char** argv) {
  decoders::Picture hero;
  if (argc == 3) {
    try {
      hero = gg::LoadHero(argv[1]);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "gobblegate icons: %s\n", e.what());
      return 1;
    }
  }
  return icons::Main(argc, argv, "gobblegate",
                     [&hero](cairo_t* cr, int size) { gg::DrawIcon(cr, size, hero); });
}
