// The engine loop's timing with the clock, the swap and the sleep in the test's hands: frames are
// paced only where vsync was asked and the swap does not wait, and the game's time always runs
// with the clock.
#include <gtest/gtest.h>

#include <cmath>

#include "zgl_loop.h"

namespace zgl {
namespace {

struct LoopRun {
  int frames = 0;
  double slept = 0;  // ms the loop slept
  double spent = 0;  // ms handed to the updates
  double clock = 0;  // ms at the end
};

// One simulated second of the loop: each frame works `workMs`, then swaps; a blocking swap waits
// for the next vertical blank of a `hz` display.
LoopRun Simulate(bool vsyncAsked, bool swapBlocks, double workMs, double hz = 60) {
  FrameClock clock(vsyncAsked, hz);
  const double period = 1000.0 / hz;
  LoopRun r;
  double now = 0;
  clock.StartFrame(now);
  while (now < 1000) {
    r.spent += clock.StartFrame(now);
    now += workMs;
    const double swapStart = now;
    if (swapBlocks) now = std::ceil(now / period + 1e-9) * period;
    const double sleep = clock.AfterSwap(now, now - swapStart);
    r.slept += sleep;
    now += sleep;
    ++r.frames;
  }
  r.spent += clock.StartFrame(now);
  r.clock = now;
  return r;
}

TEST(FrameClock, PacesWhereTheSwapDoesNotWaitForTheDisplay) {
  const struct {
    const char* what;
    bool vsync, blocks;
    double workMs;
    int minFrames, maxFrames;
    bool sleeps;
  } cases[] = {
      {"vsync asked, the driver waits", true, true, 2, 59, 61, false},
      {"vsync asked, the swap returns at once", true, false, 2, 59, 63, true},
      // Frames slow to draw say nothing about the swap: the quick ones among them stay paced.
      {"vsync asked, the swap returns at once, frames near a period", true, false, 14, 59, 63,
       true},
      {"vsync off on purpose", false, false, 2, 499, 501, false},
      // Frames shorter than a millisecond still rest one, so the loop never spins.
      {"vsync off, empty frames", false, false, 0.2, 800, 840, true},
  };
  for (const auto& c : cases) {
    const LoopRun r = Simulate(c.vsync, c.blocks, c.workMs);
    EXPECT_GE(r.frames, c.minFrames) << c.what;
    EXPECT_LE(r.frames, c.maxFrames) << c.what;
    EXPECT_EQ(r.slept > 0, c.sleeps) << c.what;
    // Whatever the pacing, the updates are told every millisecond that passed: 1 ms logic
    // ticks run 1000 times a second of the clock.
    EXPECT_NEAR(r.spent, r.clock, 1e-6) << c.what;
  }
}

TEST(FrameClock, ThePacedRateIsTheDisplays) {
  const LoopRun r = Simulate(true, false, 1, 75);
  EXPECT_NEAR(r.frames, 75, 3);
}

TEST(FrameClock, TheFirstFrameStartsFromTheLoopsStart) {
  FrameClock clock(true, 60);
  clock.StartFrame(100);
  EXPECT_DOUBLE_EQ(clock.StartFrame(112.5), 12.5);
  EXPECT_DOUBLE_EQ(clock.StartFrame(130), 17.5);
}

}  // namespace
}  // namespace zgl
