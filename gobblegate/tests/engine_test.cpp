// The engine's degree trigonometry (its picture and sound readers are the shared decoders).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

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

namespace gg {
namespace {

// An uncompressed 32-bit TGA of the given size, every pixel the same grey.
std::vector<uint8_t> Tga(int width, int height) {
  std::vector<uint8_t> t(18, 0);
  t[2] = 2;  // true colour, uncompressed
  t[12] = uint8_t(width), t[13] = uint8_t(width >> 8);
  t[14] = uint8_t(height), t[15] = uint8_t(height >> 8);
  t[16] = 32;
  t[17] = 8 | 0x20;  // alpha bits, top row first
  t.resize(18 + size_t(width) * height * 4, 0x80);
  return t;
}

void Save(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_TRUE(f);
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

// Pictures beyond what can be shown are refused before they are decoded, with the reason, and the
// game goes on without them: one side too long, or more pixels than the pictures' budget has
// left (256 MiB in all, which 2,048-pixel squares reach at the seventeenth).
TEST(EnginePictures, PicturesBeyondWhatCanBeShownAreRefusedWithTheReason) {
  test::ResetGame();
  test::ScratchFolder folder;
  Save("square.tga", Tga(2048, 2048));
  Save("long.tga", Tga(16384, 1));
  testing::internal::CaptureStderr();
  EXPECT_EQ(tex_LoadFromFile("long.tga", TEX_NO_COLORKEY, 0), nullptr);
  int taken = 0;
  while (taken < 40 && tex_LoadFromFile("square.tga", TEX_NO_COLORKEY, 0)) ++taken;
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("long.tga: not a picture the engine can read (TGA: picture of 16384 x 1 is "
                      "too large)"),
            std::string::npos)
      << said;
  // Whatever earlier tests loaded counts too, so at most sixteen squares fit.
  EXPECT_LE(taken, 16);
  EXPECT_GT(taken, 0);
  EXPECT_NE(said.find("square.tga: not a picture the engine can read (TGA: picture of 2048 x 2048 "
                      "is too large for what is left of the 256 MiB all pictures may take)"),
            std::string::npos)
      << said;
}

}  // namespace
}  // namespace gg
