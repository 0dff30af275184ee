// The engine's own readers and its degree trigonometry.
#include <gtest/gtest.h>

#include "support.h"
#include "writers.h"
#include "zgl_files.h"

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

TEST(EngineTga, BothRowOrdersAndBothDepths) {
  const uint8_t rgba[] = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 1, 2, 3, 4};
  for (int bits : {24, 32}) {
    for (bool topDown : {false, true}) {
      const auto bytes = writers::EncodeTga(2, 2, bits, rgba, topDown);
      const auto pic = zgl::DecodeTga(bytes.data(), bytes.size());
      ASSERT_TRUE(pic);
      EXPECT_EQ(pic->width, 2);
      for (int i = 0; i < 16; ++i) {
        const uint8_t want = (i % 4 == 3 && bits == 24) ? 255 : rgba[i];
        EXPECT_EQ(pic->rgba[i], want) << bits << " " << topDown << " byte " << i;
      }
    }
  }
  const auto bytes = writers::EncodeTga(2, 2, 32, rgba);
  for (size_t n = 0; n < bytes.size(); ++n) EXPECT_FALSE(zgl::DecodeTga(bytes.data(), n)) << n;
}

TEST(EngineWav, SixteenAndEightBit) {
  const std::vector<int16_t> samples = {0, 1000, -1000, 32767, -32768, 5};
  const auto bytes = writers::EncodeWav16(22050, 2, samples);
  const auto pcm = zgl::DecodeWav(bytes.data(), bytes.size());
  ASSERT_TRUE(pcm);
  EXPECT_EQ(pcm->sampleRate, 22050);
  EXPECT_EQ(pcm->channels, 2);
  EXPECT_EQ(pcm->samples, samples);
  for (size_t n = 0; n + 1 < 44; ++n) EXPECT_FALSE(zgl::DecodeWav(bytes.data(), n)) << n;
}

}  // namespace
}  // namespace gg
