#include "pacing.h"

#include <gtest/gtest.h>

using desktop::FramePacer;

namespace {

// Runs `frames` frames that each take `drawMs` of drawing and `swapMs` in the swap, sleeping as
// the pacer says; returns the total time slept and the time the last frame ended.
struct Frames {
  double slept = 0.0;
  double end = 0.0;
};
Frames Play(FramePacer& pacer, int frames, double drawMs, double swapMs, double start = 0.0) {
  Frames run;
  double now = start;
  for (int i = 0; i < frames; ++i) {
    now += drawMs + swapMs;
    const double sleep = pacer.AfterSwap(now, drawMs + swapMs, swapMs);
    EXPECT_GE(sleep, 0.0);
    EXPECT_LE(sleep, pacer.PeriodMs()) << "never sleeps longer than a period";
    run.slept += sleep;
    now += sleep;
  }
  run.end = now;
  return run;
}

}  // namespace

TEST(FramePacer, ASwapThatWaitsForTheDisplayIsNeverSleptOn) {
  // The driver holds the swap until the next refresh: the frame already takes a period.
  FramePacer pacer(true, 60.0);
  const Frames run = Play(pacer, 120, 2.0, 1000.0 / 60.0 - 2.0);
  EXPECT_FALSE(pacer.Pacing());
  EXPECT_EQ(run.slept, 0.0);
}

TEST(FramePacer, ASwapThatReturnsAtOnceIsPacedToTheRefreshRate) {
  FramePacer pacer(true, 60.0);
  const Frames warmUp = Play(pacer, 10, 3.0, 0.1);
  EXPECT_TRUE(pacer.Pacing());
  const Frames run = Play(pacer, 600, 3.0, 0.1, warmUp.end);
  // 600 frames at 60 Hz are ten seconds, whatever each frame cost.
  EXPECT_NEAR(run.end - warmUp.end, 10000.0, 1000.0 / 60.0);
  EXPECT_GT(run.slept, 600 * 10.0);
}

TEST(FramePacer, VsyncOffOnPurposeRunsFree) {
  FramePacer pacer(false, 60.0);
  const Frames run = Play(pacer, 100, 1.0, 0.1);
  EXPECT_FALSE(pacer.Pacing());
  EXPECT_EQ(run.slept, 0.0);
}

TEST(FramePacer, UnknownRefreshRateIsSixtyHertzAndOthersAreKept) {
  EXPECT_NEAR(FramePacer(true, 0.0).PeriodMs(), 1000.0 / 60.0, 1e-9);
  EXPECT_NEAR(FramePacer(true, -5.0).PeriodMs(), 1000.0 / 60.0, 1e-9);
  EXPECT_NEAR(FramePacer(true, 144.0).PeriodMs(), 1000.0 / 144.0, 1e-9);
}

TEST(FramePacer, OneQuickFrameDoesNotSwitchPacingOnAndSlowFramesAreNotDelayed) {
  FramePacer pacer(true, 60.0);
  // A blocking swap with a dropped vblank now and then: one quick frame among period-long ones.
  Play(pacer, 5, 2.0, 14.7);
  EXPECT_EQ(pacer.AfterSwap(100.0, 3.0, 0.1), 0.0);
  EXPECT_FALSE(pacer.Pacing());
  // Paced, then frames that cost more than a period to draw: no sleep, and still paced, for the
  // swap did not wait. The frames that come quick again are held to the period at once.
  Play(pacer, 5, 3.0, 0.1);
  ASSERT_TRUE(pacer.Pacing());
  const Frames slow = Play(pacer, 5, 25.0, 0.1, 1000.0);
  EXPECT_EQ(slow.slept, 0.0);
  EXPECT_TRUE(pacer.Pacing());
  const Frames quickAgain = Play(pacer, 60, 3.0, 0.1, slow.end);
  EXPECT_NEAR(quickAgain.end - slow.end, 1000.0, 1000.0 / 60.0 + 1.0);
  // A few long swaps among quick ones, as a software renderer gives at full screen: still paced.
  Frames mixed{0.0, quickAgain.end};
  for (int i = 0; i < 20; ++i) mixed = Play(pacer, 1, 3.0, i % 4 == 0 ? 1.0 : 13.0, mixed.end);
  EXPECT_TRUE(pacer.Pacing());
  // Swaps that wait most of a period, frame after frame: the driver paces now; the pacer lets go.
  Play(pacer, 8, 2.0, 14.0, mixed.end);
  EXPECT_FALSE(pacer.Pacing());
}

TEST(FramePacer, FramesNearAPeriodWhoseSwapReturnsAtOnceStayAtTheRefreshRate) {
  // A software renderer at full screen: drawing takes 11 to 17 ms, the swap about 1 ms. Judged by
  // the whole frame, pacing would let go at every run of long frames and the short frames after
  // them would run unpaced, above the display's rate.
  FramePacer pacer(true, 60.0);
  double now = 0.0;
  int frames = 0;
  for (int i = 0; now < 10000.0; ++i, ++frames) {
    const double drawMs = (i / 3) % 2 ? 16.0 : 11.0;
    now += drawMs + 1.0;
    now += pacer.AfterSwap(now, drawMs + 1.0, 1.0);
  }
  EXPECT_TRUE(pacer.Pacing());
  EXPECT_LE(frames, 601);
}

TEST(FramePacer, TimedSwapNotesHowLongTheSwapTookOnce) {
  desktop::TimedSwap([] { desktop::SleepMs(3.0); });
  EXPECT_GE(desktop::TakeSwapMs(), 3.0);
  EXPECT_EQ(desktop::TakeSwapMs(), 0.0) << "a frame that swapped nothing reports no swap";
}

TEST(FramePacer, TurningVsyncOffStopsPacingAtOnce) {
  FramePacer pacer(true, 60.0);
  Play(pacer, 5, 3.0, 0.1);
  ASSERT_TRUE(pacer.Pacing());
  pacer.SetVsyncAsked(false);
  EXPECT_FALSE(pacer.Pacing());
  EXPECT_EQ(pacer.AfterSwap(500.0, 3.0, 0.1), 0.0);
}
