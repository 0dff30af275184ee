#include "preview.h"

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "textures.h"

namespace helixart {
namespace {

using Images = std::map<std::string, std::unique_ptr<Canvas>>;

const Canvas* Find(const Images& img, const std::string& name) {
  auto it = img.find(name);
  return it == img.end() ? nullptr : it->second.get();
}

struct Tint {
  double r = 1, g = 1, b = 1, a = 1;
};

enum class Blend { Alpha, Add };

// Draws a texture as the game's sprite routine does: centred at (x, y), w x h (negative mirrors),
// turned by `angle` degrees, multiplied by the colour.
void Sprite(cairo_t* cr, const Canvas* texp, double x, double y, double w, double h, double angle,
            Tint tint, Blend blend) {
  if (!texp) return;  // not drawn yet
  const Canvas& tex = *texp;
  // A tinted copy: the game's colour multiplies the texture.
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, tex.width(), tex.height());
  cairo_surface_flush(tex.surface());
  const uint8_t* src = cairo_image_surface_get_data(tex.surface());
  uint8_t* dst = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  const bool opaque = blend == Blend::Add;
  for (int yy = 0; yy < tex.height(); ++yy)
    for (int xx = 0; xx < tex.width(); ++xx) {
      const uint8_t* p = src + yy * stride + xx * 4;
      uint8_t* q = dst + yy * stride + xx * 4;
      const double a = (opaque ? 1.0 : p[3] / 255.0) * tint.a;
      const double scale = opaque ? 1.0 : (p[3] ? 255.0 / p[3] : 0);
      const double k[3] = {tint.b, tint.g, tint.r};
      for (int i = 0; i < 3; ++i)
        q[i] = static_cast<uint8_t>(std::lround(std::min(255.0, p[i] * scale) * k[i] * a));
      q[3] = static_cast<uint8_t>(std::lround(255 * a));
    }
  cairo_surface_mark_dirty(s);
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, angle * M_PI / 180);
  cairo_scale(cr, w / tex.width(), h / tex.height());
  cairo_translate(cr, -tex.width() / 2.0, -tex.height() / 2.0);
  cairo_set_source_surface(cr, s, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_set_operator(cr, blend == Blend::Add ? CAIRO_OPERATOR_ADD : CAIRO_OPERATOR_OVER);
  cairo_rectangle(cr, 0, 0, tex.width(), tex.height());
  cairo_fill(cr);
  cairo_restore(cr);
  cairo_surface_destroy(s);
}

// A small level in the style of the game's, with every kind of piece.
const char* const kMockMap[] = {
    "xxxxxxxxxxxxxxxx",  //
    "x.....xxx......x",  //
    "x.xxx.xxx.xxxx.x",  //
    "x.x o..6...o.x.x",  //
    "x.x.xxx.xxx..x.x",  //
    "xi..xs..xpx..8.x",  //
    "x.xxx.x...x.xx.x",  //
    "x.....xx.xx....x",  //
    "x.xxx..o.....x.x",  //
    "x...x.xx.x.xxx.x",  //
    "xxx.....ex.....x",  //
    "xxxxxxxxxxxxxxxx",
};

void MockScreen(const Images& img, const std::string& path, Tint tint) {
  Canvas screen(1024, 768);
  cairo_t* cr = screen.cr();
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_paint(cr);
  const int rows = sizeof(kMockMap) / sizeof(kMockMap[0]), cols = 16;
  auto at = [&](int c, int r) {
    if (c < 0 || r < 0 || c >= cols || r >= rows) return 'x';
    return kMockMap[r][c];
  };
  Rng rng(5);
  const Tint white;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      const char ch = at(c, r);
      const double x = c * 64 + 32, y = r * 64 + 32;
      if (ch == 'x') {
        Sprite(cr, Find(img, "wall.bmp"), x, y, 64, 64, 90 * rng.Int(4), tint, Blend::Alpha);
        continue;
      }
      const int mask = (at(c, r - 1) != 'x') + 2 * (at(c + 1, r) != 'x') +
                       4 * (at(c, r + 1) != 'x') + 8 * (at(c - 1, r) != 'x');
      Sprite(cr, Find(img, "tube" + std::to_string(mask) + ".bmp"), x, y, 64, 64, 0, tint,
             Blend::Alpha);
      if (ch == '6' || ch == '8')
        Sprite(cr, Find(img, "pass.tga"), x, y, 64, 64, ch == '6' ? 90 : 0, tint, Blend::Alpha);
      if (ch == '.' || ch == 'o') {
        static const uint32_t kDots[] = {0xFF0000, 0x00FF00, 0x00B2FF, 0xFFFF00};
        for (int i = 0; i < 6; ++i) {
          SetColor(cr, kDots[rng.Int(4)], 200 / 255.0);
          cairo_rectangle(cr, c * 64 + 24 + 2 * rng.Int(8), r * 64 + 24 + 2 * rng.Int(8), 2, 2);
          cairo_fill(cr);
        }
      }
      if (ch == 'o')
        Sprite(cr, Find(img, "mut.tga"), x, y, 16, 16, rng.Int(360), white, Blend::Alpha);
      if (ch == 's') {
        const Canvas* a = Find(img, "sparker0.tga");
        const Canvas* b = Find(img, "sparker1.tga");
        Sprite(cr, a, x - 37, y, 32, 32, 0, tint, Blend::Alpha);
        Sprite(cr, a, x + 37, y, -32, 32, 0, tint, Blend::Alpha);
        Sprite(cr, b, x + 37, y, -32, 32, 0, white, Blend::Alpha);
        Sprite(cr, b, x - 37, y, 32, 32, 0, white, Blend::Alpha);
        Sprite(cr, Find(img, "spark1.bmp"), x, y, 64, -16, 0, white, Blend::Add);
      }
    }
  // Enemies of all five kinds, one fleeing.
  const int enemyCells[5][3] = {{1, 2, 0}, {3, 1, 90}, {12, 7, -90}, {14, 4, 180}, {5, 7, 90}};
  for (int k = 0; k < 5; ++k) {
    const double x = enemyCells[k][0] * 64 + 32, y = enemyCells[k][1] * 64 + 32;
    Sprite(cr, Find(img, "enemy" + std::to_string(k) + std::to_string(k + 2) + ".tga"), x, y, 32,
           32, enemyCells[k][2], white, Blend::Alpha);
  }
  Sprite(cr, Find(img, "coreinv.bmp"), 10 * 64 + 32, 8 * 64 + 32, 20, 20, 0, {0.47, 0.5, 0.97, 1},
         Blend::Add);
  Sprite(cr, Find(img, "enemy31.tga"), 10 * 64 + 32, 8 * 64 + 32, 16, 16, 0, white, Blend::Alpha);
  // The bonus.
  Sprite(cr, Find(img, "bonus.bmp"), 9 * 64 + 32, 1 * 64 + 32, 24, 24, 30, {0.4, 1, 0.4, 1},
         Blend::Add);
  Sprite(cr, Find(img, "coreinv.bmp"), 9 * 64 + 32, 1 * 64 + 32, 8, 8, 0, {0.4, 1, 0.4, 1},
         Blend::Add);
  // The player in power mode, and a second one plain.
  for (int p = 0; p < 2; ++p) {
    const double x = (p ? 7 : 2) * 64 + 32, y = (p ? 8 : 7) * 64 + 32;
    Sprite(cr, Find(img, "core.bmp"), x, y, 16, 16, 0, white, Blend::Add);
    Sprite(cr, Find(img, "pg.bmp"), x, y, 64, 64, p ? 40 : 200, white, Blend::Add);
    Sprite(cr, Find(img, p ? "oral1.tga" : "oral3.tga"), x, y, 32, 32, p ? 90 : 0, white,
           Blend::Alpha);
    if (p == 0)
      Sprite(cr, Find(img, "thunder2.bmp"), x, y, 58, 58, 77, {0.4, 1, 0.4, 1}, Blend::Add);
  }
  // Entrance, exit, replicator with its pipes, flash and lights.
  Sprite(cr, Find(img, "enter.tga"), 1 * 64 + 32, 5 * 64 + 32, 64, 64, 90, white, Blend::Alpha);
  Sprite(cr, Find(img, "exit.tga"), 8 * 64 + 32, 10 * 64 + 32, 64, 64, 0, white, Blend::Alpha);
  const double rx = 9 * 64 + 32, ry = 5 * 64 + 32;
  Sprite(cr, Find(img, "repliflash.bmp"), rx, ry - 8, 64, 16, 0, {0.97, 0.0, 0.06, 1},
         Blend::Alpha);
  Sprite(cr, Find(img, "enemy40.tga"), rx, ry - 6, 32, 32, 0, white, Blend::Alpha);
  const double heights[3][2] = {{-6, 32}, {-17, 32}, {17, -32}};
  for (const auto& h : heights) {
    Sprite(cr, Find(img, "faketube.bmp"), rx - 31 - 8, ry + h[0], 16, h[1], 0, tint, Blend::Alpha);
    Sprite(cr, Find(img, "faketube.bmp"), rx + 31 - 8, ry + h[0], -16, h[1], 0, tint, Blend::Alpha);
  }
  Sprite(cr, Find(img, "replicator.tga"), rx, ry, 128, 64, 0, white, Blend::Alpha);
  for (int k = 0; k < 3; ++k)
    Sprite(cr, Find(img, "replilight.bmp"), rx, ry + 12 + 2 * k, 16, 1, 0, {0, 1, 0, 1},
           Blend::Alpha);
  // HUD with a part-full energy bar and two of five capsules home.
  Sprite(cr, Find(img, "hud.tga"), 256, 736, 512, 64, 0, white, Blend::Alpha);
  for (int i = 0; i < 50; ++i)
    Sprite(cr, Find(img, "energy.bmp"), 11 + 2 * i, 733, 2, 16, 0,
           {1, 1, 1, i < 31 ? 1 : 100 / 255.0}, Blend::Alpha);
  for (int i = 0; i < 5; ++i)
    Sprite(cr, Find(img, i % 2 ? "dna_hud0.bmp" : "dna_hud1.bmp"), 14 + 8 * i, 747, 8, 8, 0,
           {1, 1, 1, i < 2 ? 1 : 50 / 255.0}, Blend::Alpha);
  Sprite(cr, Find(img, "bbox.bmp"), 78 + 32, 755 + 4, 64, 8, 0, white, Blend::Alpha);
  Sprite(cr, Find(img, "bbox.bmp"), 68 + 34, 720 + 4, 68, 8, 0, white, Blend::Alpha);
  screen.SavePng(path);
}

void MockMenu(const Images& img, const std::string& path) {
  Canvas screen(1024, 768);
  cairo_t* cr = screen.cr();
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_paint(cr);
  const Tint tint{0.31, 0.82, 0.85, 1}, white;
  Rng rng(3);
  for (int r = 0; r < 12; ++r)
    for (int c = 0; c < 16; ++c) {
      const bool wall = r == 0 || r == 10 || c == 0 || c == 15 ||
                        (r == 11 && c != 1 && c != 5 && c != 7) || (r >= 2 && r <= 5);
      if (wall)
        Sprite(cr, Find(img, "wall.bmp"), c * 64 + 32, r * 64 + 32, 64, 64, 90 * rng.Int(4), tint,
               Blend::Alpha);
      else
        Sprite(cr, Find(img, "tube15.bmp"), c * 64 + 32, r * 64 + 32, 64, 64, 0, tint,
               Blend::Alpha);
    }
  Sprite(cr, Find(img, "exit1.tga"), 96, 736, 64, 64, 0, white, Blend::Alpha);
  Sprite(cr, Find(img, "exit.tga"), 352, 736, 64, 64, 0, white, Blend::Alpha);
  Sprite(cr, Find(img, "exit1.tga"), 480, 736, 64, 64, 0, white, Blend::Alpha);
  Sprite(cr, Find(img, "logo.bmp"), 512, 257, 1024, 64, 0, white, Blend::Add);
  Sprite(cr, Find(img, "copyr.bmp"), 704 + 64, 512 + 16, 128, 32, 0, white, Blend::Alpha);
  screen.SavePng(path);
}

}  // namespace

void WritePreviews(const std::string& dir) {
  Images img;
  const std::vector<Texture> all = AllTextures();
  for (const Texture& t : all) {
    auto c = std::make_unique<Canvas>(t.width, t.height);
    t.draw(*c);
    c->SavePng(dir + "/" + t.name + ".png");
    img[t.name] = std::move(c);
  }
  // Contact sheet: each texture at twice its size (large ones at their own), TGA on the cytoplasm
  // colour so their edges show, BMP as stored.
  const int cell = 150, perRow = 12;
  const int rows = (static_cast<int>(all.size()) + perRow - 1) / perRow;
  Canvas sheet(cell * perRow, cell * rows + 40);
  cairo_t* cr = sheet.cr();
  SetColor(cr, 0x303838);
  cairo_paint(cr);
  for (size_t i = 0; i < all.size(); ++i) {
    const Texture& t = all[i];
    const double x = (i % perRow) * cell, y = (i / perRow) * cell;
    double scale = std::min(128.0 / t.width, 128.0 / t.height);
    if (scale > 4) scale = 4;
    const double w = t.width * scale, h = t.height * scale;
    const double ox = x + (cell - w) / 2, oy = y + 4 + (128 - h) / 2;
    SetColor(cr, t.storage == Storage::Tga ? kCytoplasm : 0x000000);
    cairo_rectangle(cr, ox, oy, w, h);
    cairo_fill(cr);
    cairo_save(cr);
    cairo_translate(cr, ox, oy);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, img[t.name]->surface(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_restore(cr);
    SetColor(cr, 0xFFFFFF);
    cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL,
                           CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 11);
    cairo_move_to(cr, x + 6, y + 145);
    cairo_show_text(cr, t.name.c_str());
  }
  sheet.SavePng(dir + "/sheet.png");
  MockScreen(img, dir + "/mock-play.png", {1.0, 0.55, 0.25, 1});
  MockScreen(img, dir + "/mock-play-green.png", {0.55, 1.0, 0.6, 1});
  MockMenu(img, dir + "/mock-menu.png");
}

}  // namespace helixart
