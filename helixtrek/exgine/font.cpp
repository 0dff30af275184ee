/*
 * Turns a face name into an atlas of glyph pictures and draws text from it as textured quads. Load
 * finds the font file, renders the characters and packs them in memory, recording each one's place
 * and metrics under its Windows-1251 byte. Draw and Width walk a string through that table, so
 * both move by the same advances. Load needs no OpenGL context, but Draw does: its first call
 * uploads the atlas.
 */
#include "font.h"

#include <GL/gl.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <vector>

namespace exgine {

// ASCII maps to itself, and 0xC0 to 0xFF run in step with Unicode from 0x0410, so 0xC1 gives
// 0x0411; just the irregular middle needs the table.
uint32_t Cp1251ToUnicode(uint8_t c) {
  static constexpr uint16_t kHigh[64] = {
      0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409,
      0x2039, 0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x0000, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0,
      0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB,
      0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6,
      0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};
  if (c < 0x80) return c;
  if (c >= 0xC0) return 0x0410 + (c - 0xC0);
  return kHigh[c - 0x80];
}

namespace {

constexpr int kAtlasSize = 512;

std::string ResolveFace(const std::string& name) {
  if (!FcInit()) return {};
  std::string file;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(name.c_str()));
  if (!pattern) return {};
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
    // The path belongs to the match, so it is copied into the string before the match is
    // destroyed.
    FcChar8* path = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path)
      file = reinterpret_cast<const char*>(path);
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return file;
}

}  // namespace

GlyphFont::~GlyphFont() {
  // The context may already be gone at exit; textures die with it.
}

bool GlyphFont::Load(const std::string& faceName, int pointSize, std::string& error) {
  const std::string file = ResolveFace(faceName);
  if (file.empty()) {
    error = "no font file found for \"" + faceName + "\"";
    return false;
  }
  FT_Library library;
  if (FT_Init_FreeType(&library)) {
    error = "FreeType did not start";
    return false;
  }
  FT_Face face;
  if (FT_New_Face(library, file.c_str(), 0, &face)) {
    FT_Done_FreeType(library);
    error = "cannot read font " + file;
    return false;
  }
  // FreeType takes sizes in 64ths of a point: 12 points is passed as 768 and comes to 16 pixels at
  // 96 dots per inch.
  FT_Set_Char_Size(face, 0, pointSize * 64, 96, 96);
  ascent_ = static_cast<int>(face->size->metrics.ascender >> 6);

  // Glyphs side by side in one row-packed atlas of 512 x 512 alpha texels.
  constexpr int kAtlas = kAtlasSize;
  atlas_.assign(kAtlas * kAtlas, 0);
  std::vector<uint8_t>& atlas = atlas_;
  int penX = 1, penY = 1, rowHeight = 0;
  for (int c = 32; c < 256; ++c) {
    const uint32_t code = Cp1251ToUnicode(static_cast<uint8_t>(c));
    // A skipped character keeps its zeroed entry, so it draws nothing and does not move the pen.
    if (!code || FT_Load_Char(face, code, FT_LOAD_RENDER)) continue;
    const FT_Bitmap& bm = face->glyph->bitmap;
    Glyph& g = glyphs_[c];
    g.advance = static_cast<int>(face->glyph->advance.x >> 6);
    g.left = face->glyph->bitmap_left;
    g.top = face->glyph->bitmap_top;
    g.w = static_cast<int>(bm.width);
    g.h = static_cast<int>(bm.rows);
    // One empty texel follows each glyph: at penX 500 a width of 11 still fits (512), while 12
    // starts a new row below the tallest glyph of this one.
    if (penX + g.w + 1 > kAtlas) {
      penX = 1;
      penY += rowHeight + 1;
      rowHeight = 0;
    }
    if (penY + g.h + 1 > kAtlas) break;
    // The next load overwrites FreeType's bitmap, so the texels are copied now; its rows lie pitch
    // bytes apart, which can exceed the width.
    for (int y = 0; y < g.h; ++y)
      for (int x = 0; x < g.w; ++x)
        atlas[(penY + y) * kAtlas + penX + x] = bm.buffer[y * bm.pitch + x];
    g.u0 = static_cast<float>(penX) / kAtlas;
    g.v0 = static_cast<float>(penY) / kAtlas;
    g.u1 = static_cast<float>(penX + g.w) / kAtlas;
    g.v1 = static_cast<float>(penY + g.h) / kAtlas;
    penX += g.w + 1;
    if (g.h > rowHeight) rowHeight = g.h;
  }
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  return true;
}

float GlyphFont::Width(const char* text) const {
  int width = 0;
  // The cast matters where char is signed: bytes from 0x80 up would otherwise index before the
  // array.
  for (const char* p = text; p && *p; ++p) width += glyphs_[static_cast<uint8_t>(*p)].advance;
  return static_cast<float>(width);
}

void GlyphFont::Draw(const char* text, float x, float y) const {
  if (atlas_.empty() || !text) return;
  if (!texture_) {
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, kAtlasSize, kAtlasSize, 0, GL_ALPHA, GL_UNSIGNED_BYTE,
                 atlas_.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Just level 0 is uploaded, and OpenGL's default minifying filter expects mipmaps, so without
    // this the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  }
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glBegin(GL_QUADS);
  float penX = x;
  const float baseline = y + static_cast<float>(ascent_);
  for (const char* p = text; *p; ++p) {
    const Glyph& g = glyphs_[static_cast<uint8_t>(*p)];
    if (g.w > 0 && g.h > 0) {
      // The glyph's top is measured up from the baseline while y grows downward: with y 100,
      // ascent 15 and top 11 the quad starts at 104.
      const float x0 = penX + g.left, y0 = baseline - g.top;
      const float x1 = x0 + g.w, y1 = y0 + g.h;
      glTexCoord2f(g.u0, g.v0);
      glVertex2f(x0, y0);
      glTexCoord2f(g.u1, g.v0);
      glVertex2f(x1, y0);
      glTexCoord2f(g.u1, g.v1);
      glVertex2f(x1, y1);
      glTexCoord2f(g.u0, g.v1);
      glVertex2f(x0, y1);
    }
    penX += static_cast<float>(g.advance);
  }
  glEnd();
  glBindTexture(GL_TEXTURE_2D, 0);
  glDisable(GL_TEXTURE_2D);
}

}  // namespace exgine
