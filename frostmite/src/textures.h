// Pictures: PNG files decoded into textures, and the registry that frees them all at exit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace frostmite {

// Texture names in load order, deleted together at exit.
extern std::vector<uint32_t> TextureRegistry;

enum class PngResult { Ok, Missing, Palette, Damaged };

// A decoded picture, ready for upload: RGBA bytes, first row = the image's bottom row.
struct TexturePixels {
  int width = 0;
  int height = 0;
  int colourType = 0;
  std::vector<uint8_t> rgba;
};

// The largest side we take; bigger files are refused as damaged rather than eating memory.
constexpr int kMaxPngSide = 4096;

// Decodes a PNG held in memory. Grey and RGB become opaque, grey+alpha and RGBA keep their
// alpha, a transparency chunk is not applied, and palette images are refused.
PngResult DecodePng(const uint8_t* data, size_t size, TexturePixels& out);
PngResult DecodePngFile(const std::string& path, TexturePixels& out);

bool LoadTexture(const std::string& name, uint32_t& texture);
// A picture with words on it in the language the game speaks: the Russian one is `name`
// ("data\\gfx\\Win.png"), the English one lies in an "en" folder beside it
// ("data\\gfx\\en\\Win.png").
std::string WordsPicture(const std::string& name);
// The pictures LoadTexture refused so far, each "<file>: <why>", for telling the player once.
extern std::vector<std::string> RefusedPictures;
bool LoadPngTexture(const std::string& name, uint32_t& texture);
// Which levels a texture gets. The first level is the same either way: the picture scaled to the
// nearest powers of two by gluBuild2DMipmaps. A texture minified with GL_LINEAR, as every texture
// here is, never reads the other levels, and the chain holds twice the first level's memory in a
// software GL.
enum class TextureLevels { MipmapChain, FirstOnly };
// format: GL_RGBA or GL_RGB.
uint32_t UploadTexture(uint16_t width, uint16_t height, uint32_t format, const void* pixels,
                       TextureLevels levels = TextureLevels::MipmapChain);
void RegisterTexture(uint32_t texture);
void ReleaseTextures();

}  // namespace frostmite
