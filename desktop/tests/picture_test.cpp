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

class WindowPicture : public ::testing::TestWithParam<std::pair<int, int>> {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY") || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
      GTEST_SKIP() << "no display";
    const auto [w, h] = GetParam();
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

}  // namespace
