// The letterboxed picture put into a real window: the picture where FitPicture places it, black
// bars around it whatever the window held before, and the game's GL state left as it was.
#define GL_GLEXT_PROTOTYPES
#include "picture.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// A hidden GL window of its own for each test; skipped without a display.
class GlWindow : public ::testing::Test {
 protected:
  void Open(int w, int h) {
    if (!std::getenv("DISPLAY") || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
      GTEST_SKIP() << "no display";
    window_ = SDL_CreateWindow("picture test", 0, 0, w, h, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window_) context_ = SDL_GL_CreateContext(window_);
    if (!context_) GTEST_SKIP() << "no GL context: " << SDL_GetError();
    SDL_GL_GetDrawableSize(window_, &w_, &h_);
  }
  void TearDown() override {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  int w_ = 0, h_ = 0;
};

class WindowPicture : public GlWindow, public ::testing::WithParamInterface<std::pair<int, int>> {
 protected:
  void SetUp() override { Open(GetParam().first, GetParam().second); }
};

TEST_P(WindowPicture, PresentShowsThePictureInBlackBarsAndKeepsTheGamesState) {
  constexpr int kPictureW = 40, kPictureH = 30;
  // Whatever the window held before (the last frame at another size) must not show in the bars.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, w_, h_);
  glClearColor(1, 1, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);

  desktop::PictureFrame picture;
  ASSERT_TRUE(picture.Begin(kPictureW, kPictureH, w_, h_));
  const bool offScreen = kPictureW != w_ || kPictureH != h_;
  ASSERT_EQ(picture.OffScreen(), offScreen);
  glClearColor(0, 1, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  // The game's own state at the end of its frame.
  glClearColor(0.25f, 0.5f, 0.75f, 1.0f);
  glEnable(GL_SCISSOR_TEST);
  glScissor(1, 2, 3, 4);
  glColorMask(GL_TRUE, GL_FALSE, GL_TRUE, GL_TRUE);
  picture.Present();

  GLfloat clear[4];
  glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
  EXPECT_EQ(clear[0], 0.25f);
  EXPECT_EQ(clear[2], 0.75f);
  EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
  GLint box[4];
  glGetIntegerv(GL_SCISSOR_BOX, box);
  EXPECT_EQ(std::vector<GLint>(box, box + 4), (std::vector<GLint>{1, 2, 3, 4}));
  GLboolean mask[4];
  glGetBooleanv(GL_COLOR_WRITEMASK, mask);
  EXPECT_FALSE(mask[1]);
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

  std::vector<uint8_t> pixels(size_t(w_) * h_ * 4);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w_, h_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  const desktop::Rect r = picture.Placement();
  if (offScreen) {
    EXPECT_GT(r.w, kPictureW);
  } else {
    EXPECT_EQ(r.w, w_);
    EXPECT_EQ(r.h, h_);
  }
  int wrong = 0;
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      const int top = h_ - 1 - y;  // GL rows run bottom-up
      const bool inside = x >= r.x && x < r.x + r.w && top >= r.y && top < r.y + r.h;
      const uint8_t* p = &pixels[(size_t(y) * w_ + x) * 4];
      const bool green = p[0] == 0 && p[1] == 255 && p[2] == 0;
      const bool black = p[0] == 0 && p[1] == 0 && p[2] == 0;
      if (inside ? !green : !black) {
        if (++wrong <= 5)
          ADD_FAILURE() << "(" << x << ", " << top << ") " << int(p[0]) << " " << int(p[1]) << " "
                        << int(p[2]) << (inside ? " in the picture" : " in a bar");
      }
    }
  EXPECT_EQ(wrong, 0);
  picture.Release();
}

// Bars above and below, bars left and right, a whole multiple that fills the window, and the
// picture's own size (drawn straight into the window).
INSTANTIATE_TEST_SUITE_P(Sizes, WindowPicture,
                         ::testing::Values(std::pair{100, 100}, std::pair{130, 60},
                                           std::pair{80, 60}, std::pair{40, 30}));

// A picture kept between frames is made in the middle of a frame that may be going into another
// framebuffer (the letterboxed picture's): that one must stay bound, and the new picture must take
// drawing at its own size.
class TextureTargets : public GlWindow, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override { Open(16, 16); }
};

TEST_P(TextureTargets, DrawableAtItsSizeWithTheFramebufferInUseKept) {
  const bool repeat = GetParam();
  const desktop::TextureTarget outer = desktop::MakeTextureTarget(8, 8, false);
  if (!outer.fbo) GTEST_SKIP() << "this GL makes no framebuffer objects";
  glBindFramebuffer(GL_FRAMEBUFFER, outer.fbo);

  const desktop::TextureTarget target = desktop::MakeTextureTarget(6, 4, repeat);
  ASSERT_NE(target.fbo, 0u);
  ASSERT_NE(target.texture, 0u);
  EXPECT_NE(target.fbo, outer.fbo);
  GLint bound = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
  EXPECT_EQ(GLuint(bound), outer.fbo);

  glBindTexture(GL_TEXTURE_2D, target.texture);
  GLint w = 0, h = 0, wrapS = 0, wrapT = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrapS);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrapT);
  EXPECT_EQ(w, 6);
  EXPECT_EQ(h, 4);
  const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  EXPECT_EQ(wrapS, wrap);
  EXPECT_EQ(wrapT, wrap);

  glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
  glViewport(0, 0, 6, 4);
  glClearColor(1, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  std::vector<uint8_t> pixels(6 * 4 * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, 6, 4, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  for (size_t i = 0; i < pixels.size(); i += 4)
    EXPECT_EQ(std::vector<uint8_t>(&pixels[i], &pixels[i] + 4),
              (std::vector<uint8_t>{255, 0, 0, 255}))
        << "pixel " << i / 4;

  // One GL cannot make (no pixels to draw into) gives no names and leaves the binding alone.
  glBindFramebuffer(GL_FRAMEBUFFER, outer.fbo);
  const desktop::TextureTarget none = desktop::MakeTextureTarget(0, 0, repeat);
  EXPECT_EQ(none.fbo, 0u);
  EXPECT_EQ(none.texture, 0u);
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
  EXPECT_EQ(GLuint(bound), outer.fbo);
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

INSTANTIATE_TEST_SUITE_P(Edges, TextureTargets, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Repeat" : "Clamp"; });

}  // namespace
