/*
 * Renders the textures from AllTextures once, saves each as PNG, and reuses the results for a
 * contact sheet and for mock game screens. WritePreviews fills a map from name to canvas first,
 * because the sheet and MockLevel both take their pictures from it; the map owns the canvases
 * until that function returns. MockLevel parses a level text, paints its cells, then lays actors,
 * entrance, exit and HUD over them from back to front through Sprite. A level file that cannot be
 * opened or has fewer than three lines produces no picture and no error.
 */
#include "preview.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "textures.h"

namespace helixart {
namespace {

using Images = std::map<std::string, std::unique_ptr<Canvas>>;

// Returns null for a name that was not drawn. Sprite accepts null and draws nothing, so a missing
// texture leaves a gap instead of stopping the picture. The canvas still belongs to the map.
const Canvas* Find(const Images& img, const std::string& name) {
  auto it = img.find(name);
  return it == img.end() ? nullptr : it->second.get();
}

// Colour multiplier, opaque white by default. Keep the parts within 0 to 1: Sprite clamps to 255
// before it multiplies, so a larger factor would overflow the byte.
struct Tint {
  double r = 1, g = 1, b = 1, a = 1;
};

// Alpha covers what is below according to the texture's own alpha. Add ignores that alpha and adds
// the colours, so black changes nothing in the colours below.
enum class Blend { Alpha, Add };

// Draws a texture as the game's sprite routine does: centred at (x, y), w x h (negative mirrors),
// turned by `angle` degrees, multiplied by the colour.
void Sprite(cairo_t* cr, const Canvas* texp, double x, double y, double w, double h, double angle,
            Tint tint, Blend blend) {
  if (!texp) return;  // not drawn yet
  const Canvas& tex = *texp;
  // A tinted copy: the game's colour multiplies the texture.
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, tex.width(), tex.height());
  // Pending drawing must reach memory before the pixels are read directly; the mark_dirty below
  // tells cairo that the copy was changed behind its back.
  cairo_surface_flush(tex.surface());
  const uint8_t* src = cairo_image_surface_get_data(tex.surface());
  uint8_t* dst = cairo_image_surface_get_data(s);
  // The copy's stride is used to walk both buffers, so the texture has to be a 32-bit surface laid
  // out like the copy.
  const int stride = cairo_image_surface_get_stride(s);
  const bool opaque = blend == Blend::Add;
  for (int yy = 0; yy < tex.height(); ++yy)
    for (int xx = 0; xx < tex.width(); ++xx) {
      const uint8_t* p = src + yy * stride + xx * 4;
      uint8_t* q = dst + yy * stride + xx * 4;
      const double a = (opaque ? 1.0 : p[3] / 255.0) * tint.a;
      // Cairo stores colours already multiplied by alpha, so that is divided out before tinting
      // and applied again with the new alpha. A stored 100 at alpha 128 becomes about 199; a tint
      // of 0.5 and the same alpha bring it to 50. Alpha 0 gives scale 0, which avoids dividing by
      // zero.
      const double scale = opaque ? 1.0 : (p[3] ? 255.0 / p[3] : 0);
      // Reversed to match the pixel bytes, which lie in the order B, G, R, A.
      const double k[3] = {tint.b, tint.g, tint.r};
      for (int i = 0; i < 3; ++i)
        q[i] = static_cast<uint8_t>(std::lround(std::min(255.0, p[i] * scale) * k[i] * a));
      q[3] = static_cast<uint8_t>(std::lround(255 * a));
    }
  cairo_surface_mark_dirty(s);
  cairo_save(cr);
  // Points pass through these steps in reverse: the texture's middle moves to the origin, is
  // scaled or mirrored, turned clockwise, then moved to (x, y). Neither w nor h may be zero, as
  // cairo rejects a scale that cannot be inverted and the context then stops drawing.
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

// A small level in the style of the game's, with every kind of piece, used when no level text is
// given.
const char* const kSampleLevel =
    "255120040\n"
    "VMGBH\n"
    "xxxxxxxxxxxxxxxx\n"
    "x.....xxx......x\n"
    "x.xxx.xxx.xxxx.x\n"
    "x.x o..6...o.x.x\n"
    "x.x.xxx.xxx..x.x\n"
    "xi..xs..xpx..8.x\n"
    "x.xxx.x...x.xx.x\n"
    "x.....xx.xx....x\n"
    "x.xxx..o.....x.x\n"
    "x...x.xx.x.xxx.x\n"
    "xxx.....ex.....x\n"
    "xxxxxxxxxxxxxxxx\n";

// Splits at line feeds and drops carriage returns, so both line-ending styles read alike. Empty
// lines inside the text are kept, because rows are counted by position; a last line without a line
// feed is kept too.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::string line;
  for (char ch : text) {
    if (ch == '\r') continue;
    if (ch == '\n') {
      out.push_back(line);
      line.clear();
    } else {
      line += ch;
    }
  }
  if (!line.empty()) out.push_back(line);
  return out;
}

// Directions follow a numeric keypad: 8 up, 6 right, 2 down, 4 left. Pieces are drawn facing up,
// so 8 and anything unknown give 0.
double AngleOf(int dir) {
  return dir == 2 ? 180 : dir == 4 ? -90 : dir == 6 ? 90 : 0;
}

// Draws the first 16 x 12 cells of a level text as the game would show them, with a few actors
// placed on it, then the menu decorations or the HUD.
void MockLevel(const Images& img, const std::string& text, bool menu, const std::string& path) {
  const std::vector<std::string> lines = Lines(text);
  if (lines.size() < 3) return;
  Tint tint;
  // Reads three characters of the first line as a colour channel. A character that is not a digit
  // resets the number, so " 40" gives 40 but "40 " gives 0. A short line gives 0, with the min
  // keeping substr from throwing. The sample's 255120040 becomes 1, 0.47 and 0.16.
  auto field = [&](int at) {
    const std::string f = lines[0].substr(std::min<size_t>(at, lines[0].size()), 3);
    int v = 0;
    for (char ch : f) v = (ch >= '0' && ch <= '9') ? v * 10 + (ch - '0') : 0;
    return (v % 256) / 255.0;
  };
  tint.r = field(0), tint.g = field(3), tint.b = field(6);
  // The second line is skipped and the map starts at the third. Its first row sets the width, so
  // longer rows are cut there.
  const std::vector<std::string> map(lines.begin() + 2, lines.end());
  const int rows = static_cast<int>(map.size()), cols = static_cast<int>(map[0].size());
  // Everything outside the map, including the missing end of a short row, counts as wall, so the
  // neighbour tests below need no bounds checks.
  auto at = [&](int c, int r) {
    if (c < 0 || r < 0 || r >= rows || c >= static_cast<int>(map[r].size())) return 'x';
    return map[r][c];
  };
  Canvas screen(1024, 768);
  cairo_t* cr = screen.cr();
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_paint(cr);
  Rng rng(5);
  const Tint white;
  // Neighbours in the order up, right, down, left, with the matching keypad digit. The mask bits
  // and the arm table below rely on this order.
  static const int kDx[4] = {0, 1, 0, -1}, kDy[4] = {-1, 0, 1, 0}, kDir[4] = {8, 6, 2, 4};
  double entranceX = 0, entranceY = 0, entranceAngle = 0, exitX = -100, exitY = 0, exitAngle = 0;
  double replX = -1000, replY = 0;
  std::vector<std::array<double, 3>> emitters;
  for (int r = 0; r < std::min(rows, 12); ++r)
    for (int c = 0; c < std::min(cols, 16); ++c) {
      const char ch = at(c, r);
      const double x = c * 64 + 32, y = r * 64 + 32;
      if (ch == 'x') {
        Sprite(cr, Find(img, "wall.bmp"), x, y, 64, 64, 90 * rng.Int(4), tint, Blend::Alpha);
        continue;
      }
      // One bit for each open side: up 1, right 2, down 4, left 8. The sample's top left corridor
      // cell is open to the right and below, 2 + 4, and so takes tube6.bmp.
      int mask = 0;
      for (int b = 0; b < 4; ++b) mask |= (at(c + kDx[b], r + kDy[b]) != 'x') << b;
      Sprite(cr, Find(img, "tube" + std::to_string(mask) + ".bmp"), x, y, 64, 64, 0, tint,
             Blend::Alpha);
      if (ch == '2' || ch == '4' || ch == '6' || ch == '8')
        Sprite(cr, Find(img, "pass.tga"), x, y, 64, 64, AngleOf(ch - '0'), tint, Blend::Alpha);
      if (ch == '.' || ch == 'o') {
        static const uint32_t kDots[] = {0xFF0000, 0x00FF00, 0x00B2FF, 0xFFFF00};
        auto dot = [&](double dx, double dy) {
          SetColor(cr, kDots[rng.Int(4)], 200 / 255.0);
          cairo_rectangle(cr, c * 64 + dx - 1, r * 64 + dy - 1, 2, 2);
          cairo_fill(cr);
        };
        for (int i = 0; i < 6; ++i) dot(24 + 2 * rng.Int(8), 24 + 2 * rng.Int(8));
        // Left, top, right and bottom of the strip leading to each neighbour. It is filled only if
        // that neighbour has dots as well, so trails stop short of walls and special pieces.
        const double arm[4][4] = {
            {24, 0, 38, 22}, {40, 24, 62, 38}, {24, 40, 38, 62}, {0, 24, 22, 38}};
        for (int b = 0; b < 4; ++b) {
          const char n = at(c + kDx[b], r + kDy[b]);
          if (n != '.' && n != 'o') continue;
          for (int i = 0; i < 6; ++i)
            dot(arm[b][0] + 2 * rng.Int(static_cast<int>((arm[b][2] - arm[b][0]) / 2) + 1),
                arm[b][1] + 2 * rng.Int(static_cast<int>((arm[b][3] - arm[b][1]) / 2) + 1));
        }
      }
      if (ch == 'o' && !menu)
        Sprite(cr, Find(img, "mut.tga"), x - 1, y - 1, 16, 16, rng.Int(360), white, Blend::Alpha);
      // Only noted here and drawn after all cells, since the emitters reach into neighbouring
      // cells that may be painted later. The third value is 1 when there is wall above, which
      // makes the spark run vertically.
      if (ch == 's') emitters.push_back({x, y, at(c, r - 1) == 'x' ? 1.0 : 0.0});
      if (ch == 'i' || ch == 'e') {
        double angle = 0;
        // Turns the piece towards a plain open neighbour. The last match wins, so the sample's
        // entrance, open above, right and below, faces down at 180 degrees.
        for (int b = 0; b < 4; ++b) {
          const char n = at(c + kDx[b], r + kDy[b]);
          if (n != 'x' && n != 'i' && n != 'e' && n != 'p' && n != 'b' && n != '2' && n != '4' &&
              n != '6' && n != '8')
            angle = AngleOf(kDir[b]);
        }
        if (ch == 'i')
          entranceX = x, entranceY = y, entranceAngle = angle;
        else
          exitX = x, exitY = y, exitAngle = angle;
      }
      if (ch == 'p') replX = x, replY = y;
    }
  // Enemies: one of each kind on the first open cells right of the entrance row, one fleeing.
  int placed = 0;
  for (int r = 1; r < std::min(rows, 12) && placed < 6; r += 2)
    for (int c = 2 + r % 5; c < std::min(cols, 16) && placed < 6; c += 5) {
      if (at(c, r) != '.') continue;
      const double x = c * 64 + 32, y = r * 64 + 32;
      if (placed == 5) {
        Sprite(cr, Find(img, "coreinv.bmp"), x, y, 20, 20, 0, {0.47, 0.5, 0.97, 1}, Blend::Add);
        Sprite(cr, Find(img, "enemy31.tga"), x, y, 16, 16, 90, white, Blend::Alpha);
      } else {
        // The names run from enemy02.tga to enemy46.tga.
        Sprite(cr,
               Find(img, "enemy" + std::to_string(placed) + std::to_string(placed + 2) + ".tga"), x,
               y, 32, 32, 90 * placed, white, Blend::Alpha);
      }
      ++placed;
    }
  if (!menu) {
    for (const auto& e : emitters) {
      const Canvas* a = Find(img, "sparker0.tga");
      const Canvas* b = Find(img, "sparker1.tga");
      const bool turned = e[2] > 0;
      // The two halves sit 37 pixels either side of the cell's middle. The second is mirrored and
      // turned the other way, so the same texture edge faces the spark from both ends.
      const double ox = turned ? 0 : 37, oy = turned ? 37 : 0, rot = turned ? 90 : 0;
      Sprite(cr, a, e[0] - ox, e[1] - oy, 32, 32, rot, tint, Blend::Alpha);
      Sprite(cr, a, e[0] + ox, e[1] + oy, turned ? 32 : -32, turned ? -32 : 32, -rot, tint,
             Blend::Alpha);
      Sprite(cr, b, e[0] + ox, e[1] + oy, turned ? 32 : -32, turned ? -32 : 32, -rot, white,
             Blend::Alpha);
      Sprite(cr, b, e[0] - ox, e[1] - oy, 32, 32, rot, white, Blend::Alpha);
      Sprite(cr, Find(img, "spark1.bmp"), e[0], e[1], 64, -16, rot, white, Blend::Add);
    }
  }
  // The player at the entrance's neighbour, in power mode during play.
  {
    // Angle 0 points up and y grows downwards, hence sine for x and minus cosine for y. At 180
    // degrees the player lands one cell below the entrance.
    const double x = entranceX + 64 * std::sin(entranceAngle * M_PI / 180);
    const double y = entranceY - 64 * std::cos(entranceAngle * M_PI / 180);
    Sprite(cr, Find(img, "core.bmp"), x, y, 16, 16, 0, white, Blend::Add);
    Sprite(cr, Find(img, "pg.bmp"), x, y, 64, 64, 40, white, Blend::Add);
    Sprite(cr, Find(img, "oral2.tga"), x, y, 32, 32, entranceAngle, white, Blend::Alpha);
    if (!menu)
      Sprite(cr, Find(img, "thunder2.bmp"), x, y, 58, 58, 77, {0.4, 1, 0.4, 1}, Blend::Add);
  }
  Sprite(cr, Find(img, "enter.tga"), entranceX, entranceY, 64, 64, entranceAngle, white,
         Blend::Alpha);
  if (menu) {
    Sprite(cr, Find(img, "exit1.tga"), 96, 736, 64, 64, 0, white, Blend::Alpha);
    Sprite(cr, Find(img, "exit.tga"), 352, 736, 64, 64, 0, white, Blend::Alpha);
    Sprite(cr, Find(img, "exit1.tga"), 480, 736, 64, 64, 0, white, Blend::Alpha);
    cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL,
                           CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 11);
    SetColor(cr, 0xFFFFFF);
    const std::pair<const char*, double> labels[] = {
        {"EXIT", 86}, {"CONTINUE", 327}, {"NEW GAME", 452}};
    for (const auto& [label, lx] : labels) {
      cairo_move_to(cr, lx, 690);
      cairo_show_text(cr, label);
    }
    Sprite(cr, Find(img, "logo.bmp"), 512, 257, 1024, 64, 0, white, Blend::Add);
    // Sprite wants the centre, so sums like these are a left or top edge plus half the size.
    Sprite(cr, Find(img, "copyr.bmp"), 704 + 64, 512 + 16, 128, 32, 0, white, Blend::Alpha);
    screen.SavePng(path);
    return;
  }
  Sprite(cr, Find(img, "exit.tga"), exitX, exitY, 64, 64, exitAngle, white, Blend::Alpha);
  // Still at the starting value when the map has no 'p'. The order matters: flash and enemy go
  // first so that the tubes and the housing are painted over them.
  if (replX > -1000) {
    const double rx = replX, ry = replY;
    Sprite(cr, Find(img, "repliflash.bmp"), rx, ry - 8, 64, 16, 0, {0.97, 0.0, 0.06, 1},
           Blend::Alpha);
    Sprite(cr, Find(img, "enemy40.tga"), rx, ry - 6, 32, 32, 0, white, Blend::Alpha);
    const double heights[3][2] = {{-6, 32}, {-17, 32}, {17, -32}};
    for (const auto& h : heights) {
      Sprite(cr, Find(img, "faketube.bmp"), rx - 31 - 8, ry + h[0], 16, h[1], 0, tint,
             Blend::Alpha);
      Sprite(cr, Find(img, "faketube.bmp"), rx + 31 - 8, ry + h[0], -16, h[1], 0, tint,
             Blend::Alpha);
    }
    Sprite(cr, Find(img, "replicator.tga"), rx, ry, 128, 64, 0, white, Blend::Alpha);
    for (int k = 0; k < 3; ++k)
      Sprite(cr, Find(img, "replilight.bmp"), rx, ry + 12 + 2 * k, 16, 1, 0, {0, 1, 0, 1},
             Blend::Alpha);
  }
  // The bonus near the entrance.
  Sprite(cr, Find(img, "bonus.bmp"), entranceX, entranceY + 64, 24, 24, 30, {0.4, 1, 0.4, 1},
         Blend::Add);
  Sprite(cr, Find(img, "coreinv.bmp"), entranceX, entranceY + 64, 8, 8, 0, {0.4, 1, 0.4, 1},
         Blend::Add);
  // HUD with a part-full energy bar and two of five capsules home.
  Sprite(cr, Find(img, "hud.tga"), 256, 736, 512, 64, 0, white, Blend::Alpha);
  // Fifty slices two pixels wide; the first 31 are opaque and the rest faint, which shows the bar
  // 62 percent full.
  for (int i = 0; i < 50; ++i)
    Sprite(cr, Find(img, "energy.bmp"), 11 + 2 * i, 733, 2, 16, 0,
           {1, 1, 1, i < 31 ? 1 : 100 / 255.0}, Blend::Alpha);
  for (int i = 0; i < 5; ++i)
    Sprite(cr, Find(img, i % 2 ? "dna_hud0.bmp" : "dna_hud1.bmp"), 14 + 8 * i, 747, 8, 8, 0,
           {1, 1, 1, i < 2 ? 1 : 50 / 255.0}, Blend::Alpha);
  Sprite(cr, Find(img, "bbox.bmp"), 78 + 32, 755 + 4, 64, 8, 0, white, Blend::Alpha);
  Sprite(cr, Find(img, "bbox.bmp"), 68 + 34, 720 + 4, 68, 8, 0, white, Blend::Alpha);
  cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, 11);
  SetColor(cr, 0x64FF64);
  cairo_move_to(cr, entranceX + 64 * std::sin(entranceAngle * M_PI / 180) + 24,
                entranceY - 64 * std::cos(entranceAngle * M_PI / 180) - 12);
  cairo_show_text(cr, "0:07");
  screen.SavePng(path);
}

// Gives an empty string if the file cannot be opened, which MockLevel then skips for having too
// few lines.
std::string ReadText(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return {};
  std::string text;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
  std::fclose(f);
  return text;
}

}  // namespace

void WritePreviews(const std::string& dir, const std::vector<std::string>& levels) {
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
  // Rounds up, so 13 textures take two rows.
  const int rows = (static_cast<int>(all.size()) + perRow - 1) / perRow;
  Canvas sheet(cell * perRow, cell * rows + 40);
  cairo_t* cr = sheet.cr();
  SetColor(cr, 0x303838);
  cairo_paint(cr);
  for (size_t i = 0; i < all.size(); ++i) {
    const Texture& t = all[i];
    const double x = (i % perRow) * cell, y = (i / perRow) * cell;
    // Fits the texture into a 128-pixel square, enlarging at most four times: 16 x 16 is shown at
    // 64 x 64, while 1024 x 64 shrinks to 128 x 8.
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
  MockLevel(img, kSampleLevel, false, dir + "/mock-sample.png");
  // Level texts given on the command line, each as the game would show its first screen.
  for (const std::string& level : levels) {
    const std::string text = ReadText(level);
    // Without a slash find_last_of returns npos, and adding 1 wraps to 0, which keeps the whole
    // name. Levels with the same file name in different folders write to the same picture, and the
    // last one stays.
    const std::string base = level.substr(level.find_last_of('/') + 1);
    // Only a file named exactly level-1 is drawn as the menu screen.
    MockLevel(img, text, base == "level-1", dir + "/mock-" + base + ".png");
  }
}

}  // namespace helixart
