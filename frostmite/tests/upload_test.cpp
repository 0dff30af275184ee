// Uploading a picture into a texture, with a real GL context (needs a display; skipped without).
#include <GL/gl.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "textures.h"
#include "writers.h"

namespace frostmite {
namespace {

class GlContext : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY") || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
      GTEST_SKIP() << "no display";
    window_ = SDL_CreateWindow("upload test", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window_) context_ = SDL_GL_CreateContext(window_);
    if (!context_) GTEST_SKIP() << "no GL context: " << SDL_GetError();
  }
  void TearDown() override {
    ReleaseTextures();
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
};

TEST_F(GlContext, OddSizedPictureBecomesAPowerOfTwoMipmapChain) {
  // 100 x 60, green = image row, so the texture's first row shows which image row it holds.
  const int w = 100, h = 60;
  std::vector<uint8_t> px;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) px.insert(px.end(), {200, static_cast<uint8_t>(y * 4), 0, 255});
  const auto png = writers::EncodePng(w, h, writers::PngColor::Rgba, px.data());
  TexturePixels pixels;
  ASSERT_EQ(DecodePng(png.data(), png.size(), pixels), PngResult::Ok);
  const uint32_t tex = UploadTexture(w, h, GL_RGBA, pixels.rgba.data());
  RegisterTexture(tex);
  ASSERT_NE(tex, 0u);
  ASSERT_EQ(TextureRegistry.size(), 1u);

  GLint tw = 0, th = 0, mw = 0, mh = 0, minFilter = 0, wrap = 0, env = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &tw);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &th);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &mw);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_HEIGHT, &mh);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
  glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &env);
  EXPECT_EQ(tw, 128);
  EXPECT_EQ(th, 64);
  EXPECT_EQ(mw, 64);
  EXPECT_EQ(mh, 32);
  EXPECT_EQ(minFilter, GL_LINEAR);
  EXPECT_EQ(wrap, 0x812F);  // clamp to edge
  EXPECT_EQ(env, GL_MODULATE);

  std::vector<uint8_t> level0(128 * 64 * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, level0.data());
  // First texture row: the image's bottom row (green 236); last: its top row (green 0).
  auto green = [&](int row, int column) { return level0[(row * 128 + column) * 4 + 1]; };
  EXPECT_GT(green(0, 0), 220);
  EXPECT_GT(green(0, 127), 220);
  EXPECT_LT(green(63, 0), 20);
  EXPECT_EQ(level0[0], 200);  // red is the same everywhere

  ReleaseTextures();
  EXPECT_TRUE(TextureRegistry.empty());
  EXPECT_FALSE(glIsTexture(tex));
}

// The first level of a texture and its size, as the GL holds it.
std::vector<uint8_t> FirstLevel(uint32_t texture, GLint& width, GLint& height) {
  glBindTexture(GL_TEXTURE_2D, texture);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
  std::vector<uint8_t> texels(static_cast<size_t>(width) * height * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  if (!texels.empty()) glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
  return texels;
}

TEST_F(GlContext, FirstLevelAloneIsTheChainsFirstLevel) {
  // What the game draws must not change when it keeps only the first level: sides that are
  // powers of two, sides that are scaled up or down, the sizes of the game's own pictures.
  const struct {
    int w, h;
  } sizes[] = {{64, 128}, {1, 1}, {100, 60}, {28, 28}, {112, 224}, {800, 600}, {3, 5}, {256, 6}};
  uint32_t seed = 12345;
  for (const auto& size : sizes) {
    std::vector<uint8_t> px(static_cast<size_t>(size.w) * size.h * 4);
    for (uint8_t& b : px) {
      seed = seed * 1664525u + 1013904223u;
      b = static_cast<uint8_t>(seed >> 24);
    }
    const auto w = static_cast<uint16_t>(size.w), h = static_cast<uint16_t>(size.h);
    const uint32_t chain = UploadTexture(w, h, GL_RGBA, px.data(), TextureLevels::MipmapChain);
    const uint32_t first = UploadTexture(w, h, GL_RGBA, px.data(), TextureLevels::FirstOnly);
    // Scaled pictures go through a scratch texture; the new one is left bound all the same.
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<uint32_t>(bound), first) << size.w << " x " << size.h;
    RegisterTexture(chain);
    RegisterTexture(first);
    GLint cw = 0, ch = 0, fw = 0, fh = 0;
    const auto chainTexels = FirstLevel(chain, cw, ch);
    const auto firstTexels = FirstLevel(first, fw, fh);
    EXPECT_EQ(fw, cw) << size.w << " x " << size.h;
    EXPECT_EQ(fh, ch) << size.w << " x " << size.h;
    EXPECT_TRUE(chainTexels == firstTexels) << size.w << " x " << size.h;
    GLint secondWidth = -1;
    glBindTexture(GL_TEXTURE_2D, first);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &secondWidth);
    if (size.w > 1 || size.h > 1) {
      EXPECT_EQ(secondWidth, 0) << size.w << " x " << size.h;
    }
  }
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
}  // namespace frostmite
