// The HUD panel and its pieces, the menu's logo and its small plate.
//
// Where the game draws on the panel (image coordinates; the panel's top is screen row 704):
//   energy bar segments   x 10..110, y 21..37
//   capsule icons         x 10.. (8 per capsule), y 39..47
//   cover strip (energy)  x 68..136, y 16..24 - until the energy is full
//   cover strip (exit)    x 78..142, y 51..59 - until every capsule is home
// The panel shows a "MAX" lamp and an "EXIT OPEN" lamp under the two strips, so a strip lifting
// off reveals a lit sign.
#include <cmath>
#include <string>

#include "textures.h"

namespace helixart {
namespace {

constexpr uint32_t kPlate = 0x12343A;      // panel face
constexpr uint32_t kPlateDark = 0x0A1E22;  // recesses
constexpr const char* kFont = "Liberation Sans";

void Text(cairo_t* cr, const std::string& s, double x, double y, double size, bool bold) {
  cairo_select_font_face(cr, kFont, CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
  cairo_move_to(cr, x, y);
  cairo_show_text(cr, s.c_str());
}

double TextWidth(cairo_t* cr, const std::string& s, double size, bool bold) {
  cairo_select_font_face(cr, kFont, CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
  cairo_text_extents_t e;
  cairo_text_extents(cr, s.c_str(), &e);
  return e.x_advance;
}

// A recessed slot: dark inside, shadow on its top-left inner edge, light on the lower right.
void Recess(cairo_t* cr, double x, double y, double w, double h, double r) {
  RoundedRect(cr, x, y, w, h, r);
  SetColor(cr, kPlateDark);
  cairo_fill(cr);
  RoundedRect(cr, x + 0.5, y + 0.5, w - 1, h - 1, r);
  SetColor(cr, 0x000000, 0.6);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  cairo_move_to(cr, x + r, y + h - 0.5);
  cairo_line_to(cr, x + w - 0.5, y + h - 0.5);
  cairo_line_to(cr, x + w - 0.5, y + r);
  SetColor(cr, kMembrane, 0.35);
  cairo_stroke(cr);
}

// A glowing sign.
void Lamp(cairo_t* cr, const std::string& s, double x, double y, double size, uint32_t rgb) {
  for (int pass = 0; pass < 3; ++pass) {
    const double blur = 2 - pass;
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy) {
        if (pass < 2 && dx == 0 && dy == 0) continue;
        if (pass == 2 && (dx || dy)) continue;
        SetColor(cr, pass == 2 ? Mix(rgb, 0xFFFFFF, 0.35) : rgb, pass == 2 ? 1.0 : 0.16);
        Text(cr, s, x + dx * blur * 0.6, y + dy * blur * 0.6, size, true);
      }
  }
}

// One stretch of the double helix between x0 and x1, centred on y, `amp` high.
void Helix(cairo_t* cr, double x0, double x1, double y, double amp, double period, double alpha) {
  static const uint32_t kBases[4] = {kNucleus, kEnzyme, kAmber, kMembrane};
  for (double x = x0 + period / 8; x < x1; x += period / 8) {
    const double a = 2 * M_PI * (x - x0) / period;
    const double y1 = y + amp * std::sin(a), y2 = y - amp * std::sin(a);
    const int base = static_cast<int>((x - x0) / (period / 8)) % 4;
    cairo_move_to(cr, x, y1);
    cairo_line_to(cr, x, (y1 + y2) / 2);
    SetColor(cr, kBases[base], 0.7 * alpha);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    cairo_move_to(cr, x, (y1 + y2) / 2);
    cairo_line_to(cr, x, y2);
    SetColor(cr, kBases[(base + 1) % 4], 0.7 * alpha);
    cairo_stroke(cr);
  }
  for (int strand = 0; strand < 2; ++strand) {
    for (double x = x0; x <= x1; x += 0.5) {
      const double yy = y + (strand ? -1 : 1) * amp * std::sin(2 * M_PI * (x - x0) / period);
      if (x == x0)
        cairo_move_to(cr, x, yy);
      else
        cairo_line_to(cr, x, yy);
    }
    GlowStroke(cr, strand ? kEnzyme : kMembrane, Mix(strand ? kEnzyme : kMembrane, 0xFFFFFF, 0.5),
               1.3, alpha);
  }
}

void DrawHud(Canvas& c) {
  cairo_t* cr = c.cr();
  // Panel outline: a full-height block on the left, a lower fin to the right.
  auto outline = [&](double inset) {
    cairo_new_path(cr);
    cairo_move_to(cr, -2, 8 + inset);
    cairo_line_to(cr, 226 - inset, 8 + inset);
    cairo_curve_to(cr, 244 - inset, 8 + inset, 244 - inset, 28 + inset, 262, 28 + inset);
    cairo_line_to(cr, 494 - inset, 28 + inset);
    cairo_curve_to(cr, 508 - inset, 28 + inset, 510 - inset, 40, 510 - inset, 66);
    cairo_line_to(cr, -2, 66);
    cairo_close_path(cr);
  };
  outline(0);
  SetColor(cr, kOutline);
  cairo_fill(cr);
  outline(1.5);
  cairo_pattern_t* face = cairo_pattern_create_linear(0, 8, 0, 64);
  AddStop(face, 0, Mix(kPlate, kMembrane, 0.25));
  AddStop(face, 0.12, kPlate);
  AddStop(face, 1, Mix(kPlate, kOutline, 0.4));
  cairo_set_source(cr, face);
  cairo_fill(cr);
  cairo_pattern_destroy(face);
  // Membrane rim along the top edge.
  outline(2.5);
  cairo_save(cr);
  cairo_rectangle(cr, 0, 0, 512, 40);
  cairo_clip(cr);
  SetColor(cr, kMembrane, 0.8);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  cairo_restore(cr);
  // Energy slot and the capsule groove.
  Recess(cr, 7, 18.5, 107, 21, 3);
  Recess(cr, 7, 38.5, 196, 11, 3);
  // Scale marks under the energy slot... above the capsule groove's left end.
  for (int i = 0; i <= 10; ++i) {
    SetColor(cr, kMembrane, i % 5 ? 0.35 : 0.7);
    cairo_rectangle(cr, 10 + i * 10, 17, 1, i % 5 ? 1 : 1.5);
    cairo_fill(cr);
  }
  // Labels.
  SetColor(cr, kMembrane);
  Text(cr, "ENERGY", 146, 34, 11, true);
  SetColor(cr, kMembrane, 0.8);
  Text(cr, "MUTAGEN", 207, 48, 9, true);
  // The lamps under the cover strips.
  Recess(cr, 114, 16, 22, 8, 2);
  Lamp(cr, "MAX", 115.5, 23.2, 7, kNucleus);
  Recess(cr, 78, 51, 64, 8, 2);
  const double w = TextWidth(cr, "EXIT OPEN", 7, true);
  Lamp(cr, "EXIT OPEN", 78 + (64 - w) / 2, 58.2, 7, kAmber);
  // Screws.
  for (double x : {4.0, 222.0}) {
    cairo_arc(cr, x, 60, 1.8, 0, 2 * M_PI);
    SetColor(cr, kOutline);
    cairo_fill(cr);
    cairo_arc(cr, x - 0.4, 59.6, 1.0, 0, 2 * M_PI);
    SetColor(cr, kSteel);
    cairo_fill(cr);
  }
  // The fin: a window with a slowly glowing helix.
  Recess(cr, 272, 34, 228, 24, 6);
  cairo_save(cr);
  RoundedRect(cr, 273, 35, 226, 22, 5);
  cairo_clip(cr);
  Helix(cr, 268, 504, 46, 7, 56, 0.9);
  cairo_restore(cr);
  SetColor(cr, 0xFFFFFF, 0.12);
  RoundedRect(cr, 276, 36, 220, 5, 2.5);
  cairo_fill(cr);
}

// One segment of the energy bar: the living glow, bright on top.
void DrawEnergy(Canvas& c) {
  c.Shade(4, [](double, double y) {
    const double t = y / 16;
    Rgba top = FromHex(0xF0FFD0), mid = FromHex(kNucleus), low = FromHex(0x3E8A18);
    Rgba col = t < 0.3 ? Lerp(top, mid, t / 0.3) : Lerp(mid, low, (t - 0.3) / 0.7);
    return col;
  });
}

// Capsule counter: consecutive icons (1, 0, 1, 0, ...) join into one double helix. At 8 x 8
// pixels it reads by contrast: near-black ground, bright bases, and pale strands laid over a
// dark edge.
void DrawDnaIcon(Canvas& c, int half) {
  cairo_t* cr = c.cr();
  SetColor(cr, Mix(kPlateDark, 0x000000, 0.6));
  cairo_paint(cr);
  const double x0 = half == 1 ? 0 : 8;  // place of this icon in the helix's 16-pixel turn
  static const uint32_t kBases[4] = {kNucleus, kEnzyme, kAmber, kMembrane};
  for (int i = 0; i < 2; ++i) {
    const double x = 2 + i * 4;
    const double a = 2 * M_PI * (x + x0) / 16;
    const double y1 = 4 + 2.6 * std::sin(a), y2 = 4 - 2.6 * std::sin(a);
    cairo_move_to(cr, x, y1);
    cairo_line_to(cr, x, y2);
    SetColor(cr, Mix(kBases[(i + half * 2) % 4], 0xFFFFFF, 0.2));
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
  }
  for (int strand = 0; strand < 2; ++strand) {
    for (double x = -0.5; x <= 8.5; x += 0.25) {
      const double y = 4 + (strand ? -1 : 1) * 2.6 * std::sin(2 * M_PI * (x + x0) / 16);
      if (x == -0.5)
        cairo_move_to(cr, x, y);
      else
        cairo_line_to(cr, x, y);
    }
    SetColor(cr, kOutline);
    cairo_set_line_width(cr, 2.4);
    cairo_stroke_preserve(cr);
    SetColor(cr, strand ? Mix(kEnzyme, 0xFFFFFF, 0.55) : Mix(kMembrane, 0xFFFFFF, 0.55));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
  }
}

// The cover strip: a closed shutter over a lamp.
void DrawCover(Canvas& c) {
  c.Shade(3, [](double x, double y) {
    Rgba col = FromHex(Mix(kPlate, kSteel, 0.18));
    if (y < 1)
      col = FromHex(Mix(kPlate, kMembrane, 0.45));
    else if (y > 7)
      col = FromHex(kOutline);
    else if (std::fmod(x, 8.0) < 1)
      col = FromHex(Mix(kPlate, kOutline, 0.5));
    return col;
  });
}

// The menu logo, added over the menu level: the game's name written in its bases on a glowing
// double helix, on black.
void DrawLogo(Canvas& c) {
  c.ClearBlack();
  cairo_t* cr = c.cr();
  cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
  Helix(cr, -8, 1032, 32, 20, 128, 0.45);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  const std::string title = "AGA TTC GAG-TAC TTA GCA";
  const double size = 40;
  const double width = TextWidth(cr, title, size, true);
  // A dark band behind the title keeps it readable over the helix.
  cairo_pattern_t* band = cairo_pattern_create_linear(0, 0, 1024, 0);
  AddStop(band, 0, 0x000000, 0);
  AddStop(band, 0.5 - width / 2048 - 0.04, 0x000000, 0.85);
  AddStop(band, 0.5 + width / 2048 + 0.04, 0x000000, 0.85);
  AddStop(band, 1, 0x000000, 0);
  cairo_set_source(cr, band);
  cairo_rectangle(cr, 0, 8, 1024, 48);
  cairo_fill(cr);
  cairo_pattern_destroy(band);
  cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
  double x = (1024 - width) / 2;
  const double base = 32 + size * 0.36;
  for (char ch : title) {
    const std::string s(1, ch);
    uint32_t col = 0xFFFFFF;
    switch (ch) {
      case 'A': col = kNucleus; break;
      case 'T': col = kEnzyme; break;
      case 'G': col = kAmber; break;
      case 'C': col = kMembrane; break;
      default: break;
    }
    for (int r = 3; r >= 1; --r)
      for (int k = 0; k < 8; ++k) {
        const double a = k * M_PI / 4;
        SetColor(cr, col, 0.07);
        Text(cr, s, x + std::cos(a) * r, base + std::sin(a) * r, size, true);
      }
    SetColor(cr, Mix(col, 0xFFFFFF, 0.45));
    Text(cr, s, x, base, size, true);
    x += TextWidth(cr, s, size, true);
  }
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

// The plate under the menu's logo.
void DrawPlate(Canvas& c) {
  cairo_t* cr = c.cr();
  cairo_pattern_t* face = cairo_pattern_create_linear(0, 0, 0, 32);
  AddStop(face, 0, Mix(kPlate, kMembrane, 0.3));
  AddStop(face, 0.15, kPlate);
  AddStop(face, 1, Mix(kPlate, kOutline, 0.5));
  cairo_set_source(cr, face);
  cairo_paint(cr);
  cairo_pattern_destroy(face);
  cairo_rectangle(cr, 0.5, 0.5, 127, 31);
  SetColor(cr, kMembrane, 0.8);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  cairo_save(cr);
  RoundedRect(cr, 4, 5, 22, 22, 4);
  cairo_clip(cr);
  SetColor(cr, kPlateDark);
  cairo_paint(cr);
  Helix(cr, 4, 26, 16, 7, 22, 1.0);
  cairo_restore(cr);
  SetColor(cr, kMembrane);
  Text(cr, "CELL DIVISION", 31, 15, 10, true);
  SetColor(cr, Mix(kMembrane, 0xFFFFFF, 0.4), 0.8);
  Text(cr, "\u00A9 2026   v1.0", 31, 26, 9, false);
}

}  // namespace

void AddPanelTextures(std::vector<Texture>& out) {
  out.push_back({"hud.tga", 512, 64, Storage::Tga, DrawHud});
  out.push_back({"energy.bmp", 2, 16, Storage::Bmp, DrawEnergy});
  out.push_back({"dna_hud0.bmp", 8, 8, Storage::Bmp, [](Canvas& c) { DrawDnaIcon(c, 0); }});
  out.push_back({"dna_hud1.bmp", 8, 8, Storage::Bmp, [](Canvas& c) { DrawDnaIcon(c, 1); }});
  out.push_back({"bbox.bmp", 64, 8, Storage::Bmp, DrawCover});
  out.push_back({"logo.bmp", 1024, 64, Storage::Bmp, DrawLogo});
  out.push_back({"copyr.bmp", 128, 32, Storage::Bmp, DrawPlate});
}

}  // namespace helixart
