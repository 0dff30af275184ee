#include "letterbox.h"

#include <gtest/gtest.h>

using desktop::FitPicture;
using desktop::Rect;
using desktop::WholeMultiple;
using desktop::WindowToPicture;

struct FitCase {
  int winW, winH, logW, logH;
  Rect expected;
  bool whole;
};

class Letterbox : public testing::TestWithParam<FitCase> {};

TEST_P(Letterbox, PictureKeepsItsShapeCentredInTheWindow) {
  const FitCase& c = GetParam();
  const Rect r = FitPicture(c.winW, c.winH, c.logW, c.logH);
  EXPECT_EQ(r.x, c.expected.x);
  EXPECT_EQ(r.y, c.expected.y);
  EXPECT_EQ(r.w, c.expected.w);
  EXPECT_EQ(r.h, c.expected.h);
  EXPECT_EQ(WholeMultiple(r, c.logW, c.logH), c.whole);
  EXPECT_LE(r.x + r.w, c.winW);
  EXPECT_LE(r.y + r.h, c.winH);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, Letterbox,
    testing::Values(
        // the window is the picture
        FitCase{800, 600, 800, 600, {0, 0, 800, 600}, true},
        // 4:3 on a 16:9 full screen: smooth scale, bars left and right
        FitCase{1920, 1080, 800, 600, {240, 0, 1440, 1080}, false},
        FitCase{1920, 1080, 1024, 768, {240, 0, 1440, 1080}, false},
        // a whole multiple that fills nearly as much as a smooth one keeps pixels crisp
        FitCase{1920, 1080, 640, 480, {320, 60, 1280, 960}, true},
        FitCase{1280, 960, 640, 480, {0, 0, 1280, 960}, true},
        // a tall window: bars above and below
        FitCase{800, 1000, 800, 600, {0, 200, 800, 600}, true},
        // smaller than the picture (a 1024 x 600 screen): scaled down, shape kept
        FitCase{1024, 600, 800, 600, {112, 0, 800, 600}, true},
        FitCase{1024, 600, 1024, 768, {112, 0, 800, 600}, false},
        // nothing to draw into
        FitCase{0, 600, 800, 600, {0, 0, 0, 0}, false}));

TEST(Letterbox, WindowPixelsMapBackToThePictureAndBarsFallOutside) {
  const Rect r = FitPicture(1920, 1080, 800, 600);  // {240, 0, 1440, 1080}
  struct {
    int wx, wy, px, py;
  } cases[] = {
      {240, 0, 0, 0},          // top-left corner of the picture
      {1679, 1079, 799, 599},  // bottom-right
      {960, 540, 400, 300},    // centre
      {239, 540, -1, 300},     // on the left bar
      {1680, 540, 800, 300},   // on the right bar
  };
  for (const auto& c : cases) {
    int px = 0, py = 0;
    WindowToPicture(r, 800, 600, c.wx, c.wy, px, py);
    EXPECT_EQ(px, c.px) << c.wx << "," << c.wy;
    EXPECT_EQ(py, c.py) << c.wx << "," << c.wy;
  }
  int px = 0, py = 0;
  WindowToPicture(FitPicture(800, 600, 800, 600), 800, 600, 123, 456, px, py);
  EXPECT_EQ(px, 123);
  EXPECT_EQ(py, 456);
}
