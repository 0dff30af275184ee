// Text drawn from an outline font: the face is resolved by name through fontconfig, the glyphs of
// the Windows-1251 code page are rasterised once with FreeType into one alpha texture.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace exgine {

class GlyphFont {
 public:
  // Returns false (and says why in `error`) when no face or file can be had.
  bool Load(const std::string& faceName, int pointSize, std::string& error);
  // Draws with the current colour, top-left corner of the line at (x, y).
  void Draw(const char* text, float x, float y) const;
  float Width(const char* text) const;
  ~GlyphFont();

 private:
  struct Glyph {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    int w = 0, h = 0, left = 0, top = 0, advance = 0;
  };
  std::array<Glyph, 256> glyphs_{};
  // Rasterised at load; handed to OpenGL at the first draw, so a face can be added before the
  // window and its context exist.
  std::vector<uint8_t> atlas_;
  mutable unsigned texture_ = 0;
  int ascent_ = 0;
};

// The Unicode character a Windows-1251 byte stands for (0 where the code page has none).
uint32_t Cp1251ToUnicode(uint8_t c);

}  // namespace exgine
