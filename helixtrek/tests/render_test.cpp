// What the screen shows, from the rules' side: sprite anchors, the energy bar, the power-mode
// countdown and the replicator's occupancy lights.
#include "render.h"

#include <gtest/gtest.h>

namespace helixtrek {
namespace {

// Feeds plain numbers to the drawing arithmetic and compares the results with hand-written tables,
// so no window or image is needed. Each test keeps its own cases and can run alone or in any
// order.
TEST(Render, AnchorsAreLaidOutLikeTheKeypad) {
  struct Case {
    // Keypad 7 pins the sprite's top left corner, so its centre lies half a sprite further on: 100
    // + 20, 200 + 10. Anchors 0 and 10 act like 5, where the given point is the centre.
    uint8_t anchor;
    float cx, cy;
  };
  // A 40 x 20 sprite given at (100, 200).
  const Case cases[] = {
      {7, 120, 210}, {8, 100, 210}, {9, 80, 210}, {4, 80, 200},  {5, 100, 200},  {6, 80, 200},
      {1, 120, 190}, {2, 100, 190}, {3, 80, 190}, {0, 100, 200}, {10, 100, 200},
  };
  for (const Case& c : cases) {
    const SpriteCentre centre = AnchorCentre(c.anchor, 100, 200, 40, 20);
    // Widened to int because a uint8_t would print as a character in the failure message.
    EXPECT_FLOAT_EQ(centre.x, c.cx) << int{c.anchor};
    EXPECT_FLOAT_EQ(centre.y, c.cy) << int{c.anchor};
  }
}

TEST(Render, EnergyBarLightsOneSegmentPerFiftiethOfTheMaximum) {
  struct Case {
    int32_t energy;
    int lit;
  };
  // A segment is worth 2000 / 50 = 40 energy and a started one counts: 40 lights one, 41 two.
  // Negative energy lights none.
  const Case cases[] = {{2000, 50}, {41, 2},    {40, 1},    {1, 1},   {0, 0},
                        {-50, 0},   {1961, 50}, {1960, 49}, {999, 25}};
  for (const Case& c : cases) {
    int lit = 0;
    for (int i = 0; i < 50; ++i) lit += EnergySegmentLit(i, c.energy, 2000);
    EXPECT_EQ(lit, c.lit) << c.energy;
    // Lit segments are the first ones, with no gap.
    for (int i = 0; i < 50; ++i) EXPECT_EQ(EnergySegmentLit(i, c.energy, 2000), i < c.lit);
  }
}

TEST(Render, PowerModeCountsDownInWholeSeconds) {
  // 100 timer units make a second, and the text is timer / 100 rounded down, plus one: 99 gives
  // 0:01, but exactly 100 already gives 0:02.
  const std::pair<int32_t, const char*> cases[] = {{999, "0:10"}, {1000, "0:11"}, {900, "0:10"},
                                                   {899, "0:09"}, {100, "0:02"},  {99, "0:01"},
                                                   {1, "0:01"}};
  for (auto [timer, text] : cases) EXPECT_EQ(PowerModeText(timer), text) << timer;
}

TEST(Render, ReplicatorShowsAtMostSevenLights) {
  // Clamped at both ends: 9 waiting shows 7, -1 shows 0.
  const std::pair<int32_t, int32_t> cases[] = {{0, 0}, {1, 1}, {7, 7}, {9, 7}, {-1, 0}};
  for (auto [waiting, lights] : cases) EXPECT_EQ(ReplicatorLights(waiting), lights) << waiting;
}

TEST(Render, TheReplicatorFlashMasksEveryComponentWithOneByte) {
  struct Case {
    uint8_t r, g, b, random, fr, fg, fb;
  };
  // The mask is a bitwise AND: 0x80 & 0x3C is 0, 0x0F & 0x3C is 0x0C.
  const Case cases[] = {{0xFF, 0x80, 0x0F, 0x3C, 0x3C, 0x00, 0x0C},
                        {0x12, 0x34, 0x56, 0xFF, 0x12, 0x34, 0x56},
                        {0x12, 0x34, 0x56, 0x00, 0, 0, 0}};
  for (const Case& c : cases) {
    const FlashColour f = ReplicatorFlash(c.r, c.g, c.b, c.random);
    EXPECT_EQ(f.r, c.fr);
    EXPECT_EQ(f.g, c.fg);
    EXPECT_EQ(f.b, c.fb);
  }
  // A white enemy flashes in greys only, however the byte falls.
  for (int random = 0; random < 256; ++random) {
    // The loop counts in int, since a uint8_t would wrap from 255 to 0 and never end.
    const FlashColour f = ReplicatorFlash(255, 255, 255, static_cast<uint8_t>(random));
    EXPECT_TRUE(f.r == random && f.g == random && f.b == random) << random;
  }
}

}  // namespace
}  // namespace helixtrek
