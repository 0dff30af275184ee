// Bitmap fonts for glBitmap display lists: the face comes from fontconfig, the glyphs from
// FreeType, one list per Windows-1251 byte.
#include <GL/gl.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

#include "platform.h"
#include "text.h"

namespace frostmite::platform {

namespace {

std::string FindFontFile(const std::string& face, int& index) {
  std::string file;
  index = 0;
  if (!FcInit()) return file;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(face.c_str()));
  if (!pattern) return file;
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
    FcChar8* path = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path)
      file = reinterpret_cast<const char*>(path);
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  // The font is looked up once; let fontconfig drop its caches.
  FcFini();
  return file;
}

// The desktop sizes a font by its cell height (ascent plus descent) and its average character
// width; FreeType wants ems, so scale each axis by the face's own metrics.
void SetCellSize(FT_Face face, int width, int height) {
  double cellUnits = face->ascender - face->descender;
  double avgUnits = face->units_per_EM / 2.0;
  if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2))) {
    if (os2->usWinAscent + os2->usWinDescent > 0) cellUnits = os2->usWinAscent + os2->usWinDescent;
    if (os2->xAvgCharWidth > 0) avgUnits = os2->xAvgCharWidth;
  }
  if (cellUnits <= 0) cellUnits = face->units_per_EM;
  const double yEm = height * face->units_per_EM / cellUnits;
  const double xEm = width > 0 ? width * face->units_per_EM / avgUnits : yEm;
  FT_Set_Char_Size(face, static_cast<FT_F26Dot6>(std::lround(xEm * 64)),
                   static_cast<FT_F26Dot6>(std::lround(yEm * 64)), 72, 72);
}

}  // namespace

std::string FontFileFor(const std::string& face) {
  int index = 0;
  return FindFontFile(face, index);
}

namespace {

// The face fontconfig finds for a name, at the cell size the desktop would give it; closed with
// the object. `ok` is false when there is none.
class SizedFace {
 public:
  SizedFace(const std::string& face, int width, int height) {
    int index = 0;
    const std::string file = FindFontFile(face, index);
    ok = !file.empty() && FT_Init_FreeType(&library_) == 0 &&
         FT_New_Face(library_, file.c_str(), index, &face_) == 0;
    if (!ok) std::fprintf(stderr, "No font found for \"%s\"\n", face.c_str());
    if (ok) SetCellSize(face_, width, height);
  }
  ~SizedFace() {
    if (face_) FT_Done_Face(face_);
    if (library_) FT_Done_FreeType(library_);
  }
  SizedFace(const SizedFace&) = delete;
  SizedFace& operator=(const SizedFace&) = delete;

  // The glyph of a Windows-1251 byte, rendered in one bit a pixel; null for a control character
  // (it draws nothing and does not move the pen) and for one the face lacks.
  FT_GlyphSlot Glyph(uint8_t byte) const {
    const char32_t ch = Cp1251ToUnicode(byte);
    if (!ok || ch < 0x20 ||
        FT_Load_Char(face_, ch, FT_LOAD_RENDER | FT_LOAD_MONOCHROME | FT_LOAD_TARGET_MONO) != 0)
      return nullptr;
    return face_->glyph;
  }

  bool ok = false;

 private:
  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;
};

int Advance(FT_GlyphSlot g) {
  return g ? static_cast<int>(std::lround(g->advance.x / 64.0)) : 0;
}

}  // namespace

bool UseFontBitmaps(const std::string& face, int width, int height, int first, int count,
                    uint32_t listBase, int* advances) {
  const SizedFace font(face, width, height);
  GLint alignment = 4;
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  std::vector<GLubyte> bits;
  for (int i = 0; i < count; ++i) {
    const FT_GlyphSlot g = font.Glyph(static_cast<uint8_t>((first + i) & 0xFF));
    if (advances) advances[i] = Advance(g);
    glNewList(listBase + static_cast<GLuint>(i), GL_COMPILE);
    if (g) {
      const FT_Bitmap& bm = g->bitmap;
      const int rowBytes = (static_cast<int>(bm.width) + 7) / 8;
      bits.assign(static_cast<size_t>(rowBytes) * bm.rows + 1, 0);
      // glBitmap takes rows bottom first; FreeType gives them top first.
      for (unsigned r = 0; r < bm.rows; ++r) {
        const unsigned char* src = bm.buffer + static_cast<ptrdiff_t>(r) * bm.pitch;
        std::copy_n(src, rowBytes, bits.data() + static_cast<size_t>(bm.rows - 1 - r) * rowBytes);
      }
      glBitmap(static_cast<GLsizei>(bm.width), static_cast<GLsizei>(bm.rows),
               static_cast<GLfloat>(-g->bitmap_left),
               static_cast<GLfloat>(static_cast<int>(bm.rows) - g->bitmap_top),
               static_cast<GLfloat>(Advance(g)), 0.0f, bits.data());
    }
    glEndList();
  }
  glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
  return font.ok;
}

std::array<int, 256> FontAdvances(const std::string& face, int width, int height) {
  const SizedFace font(face, width, height);
  std::array<int, 256> advances{};
  for (int byte = 0; byte < 256; ++byte) advances[byte] = Advance(font.Glyph(byte));
  return advances;
}

}  // namespace frostmite::platform
