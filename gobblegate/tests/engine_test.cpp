// The engine's degree trigonometry (its picture and sound readers are the shared decoders).
#include <gtest/gtest.h>

#include "support.h"

namespace gg {
namespace {

TEST(EngineTrig, WholeDegreesOfAnySign) {
  test::ResetGame();
  struct Case {
    int32_t angle;
    float cos, sin;
  };
  const Case cases[] = {{0, 1, 0},    {90, 0, 1},  {180, -1, 0}, {270, 0, -1},
                        {-90, 0, -1}, {450, 0, 1}, {-720, 1, 0}, {60, 0.5f, 0.8660254f}};
  for (const Case& c : cases) {
    EXPECT_NEAR(m_Cos(c.angle), c.cos, 1e-6) << c.angle;
    EXPECT_NEAR(m_Sin(c.angle), c.sin, 1e-6) << c.angle;
  }
  // Quarter turns are exact, so walking along a row never drifts off it.
  EXPECT_EQ(m_Cos(90), 0.0f);
  EXPECT_EQ(m_Sin(180), 0.0f);
  // m_Angle(x1, y1, x2, y2) is the direction from the second point towards... the first, seen
  // from the second: atan2(y1 - y2, x1 - x2) in 0..360.
  EXPECT_FLOAT_EQ(m_Angle(1, 0, 0, 0), 0);
  EXPECT_FLOAT_EQ(m_Angle(0, 1, 0, 0), 90);
  EXPECT_FLOAT_EQ(m_Angle(-1, 0, 0, 0), 180);
  EXPECT_FLOAT_EQ(m_Angle(0, -1, 0, 0), 270);
  EXPECT_FLOAT_EQ(m_Angle(320, 240, 640, 240), 180);  // mouse right of the centre
  EXPECT_FLOAT_EQ(m_Distance(0, 0, 3, 4), 5);
}

}  // namespace
}  // namespace gg
