// The direction latch, the view window and the fixed-rate loop.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "exgine.h"
#include "game.h"
#include "level.h"
#include "replay.h"
#include "tick_clock.h"

namespace helixtrek {
namespace {

// Designated initialisers let a test name just the keys that are down, as in {.left = true}; the
// rest stay false. Into writes through the ld constants, so the tests don't depend on which index
// each direction has.
struct Keys {
  bool up = false, right = false, down = false, left = false;
  void Into(bool out[4]) const {
    out[ldUp] = up;
    out[ldRight] = right;
    out[ldDown] = down;
    out[ldLeft] = left;
  }
};

// Feeds one unchanged key state to the latch for `times` updates. The latch carries its state from
// call to call, so successive Step calls read as a timeline.
void Step(TDirectionLatch& latch, Keys k, int times = 1) {
  bool down[4];
  k.Into(down);
  for (int i = 0; i < times; ++i) StepLatch(latch, down);
}

// The tap's own update is the first of the 300, which is why hold reads 299 right after it. After
// 298 empty updates the direction is still held, and one more releases it.
TEST(DirectionLatch, TapHoldsForThreeHundredUpdates) {
  TDirectionLatch latch;
  Step(latch, {.right = true});
  EXPECT_TRUE(latch.held[ldRight]);
  EXPECT_EQ(latch.hold[ldRight], 299);
  Step(latch, {}, 298);  // 299 updates since the tap, counting it
  EXPECT_TRUE(latch.held[ldRight]);
  Step(latch, {});  // the 300th
  EXPECT_FALSE(latch.held[ldRight]);
  for (bool h : latch.held) EXPECT_FALSE(h);
}

// 1000 updates outlast a single hold more than three times over, so a count that ran from the
// first press would have expired. Reading 299 at the end shows the hold is refilled while the key
// stays down.
TEST(DirectionLatch, KeepingTheKeyDownKeepsTheHoldFull) {
  TDirectionLatch latch;
  Step(latch, {.left = true}, 1000);
  EXPECT_TRUE(latch.held[ldLeft]);
  EXPECT_EQ(latch.hold[ldLeft], 299);
}

// Right is 51 updates into its hold when up arrives, so it can't have run out by itself. The last
// 100 updates stay within right's original 300, which would expose a hold that was hidden instead
// of cancelled.
TEST(DirectionLatch, AnotherDirectionCancelsTheHoldInTheSameUpdate) {
  TDirectionLatch latch;
  Step(latch, {.right = true});
  Step(latch, {}, 50);
  Step(latch, {.up = true});
  EXPECT_TRUE(latch.held[ldUp]);
  EXPECT_FALSE(latch.held[ldRight]);
  EXPECT_EQ(latch.hold[ldRight], 0);
  Step(latch, {}, 100);
  EXPECT_TRUE(latch.held[ldUp]);
  EXPECT_FALSE(latch.held[ldRight]);
}

TEST(DirectionLatch, OfTwoArrowsAtOnceTheLaterInLatchOrderWins) {
  struct Case {
    Keys keys;
    int winner, loser;
  };
  const Case cases[] = {
      {{.up = true, .right = true}, ldRight, ldUp},
      {{.up = true, .down = true}, ldDown, ldUp},
      {{.right = true, .left = true}, ldLeft, ldRight},
      {{.down = true, .left = true}, ldLeft, ldDown},
  };
  for (const Case& c : cases) {
    // A fresh latch for each pair keeps one case's hold from deciding the next.
    TDirectionLatch latch;
    Step(latch, c.keys);
    EXPECT_TRUE(latch.held[c.winner]) << c.winner;
    EXPECT_FALSE(latch.held[c.loser]) << c.loser;
    EXPECT_EQ(latch.hold[c.loser], 0);
    int heldCount = 0;
    for (bool h : latch.held) heldCount += h;
    EXPECT_EQ(heldCount, 1);
  }
}

// Grid is global and keeps its size after a test ends, so each view test sets its own before
// calling UpdateView. The units are cells of 64 pixels.
void SizeLevel(int w, int h) {
  Grid.width = w;
  Grid.height = h;
}

TEST(UpdateView, ClampsAtEveryEdgeOfALargeLevel) {
  SizeLevel(40, 30);  // 2560 x 1920 pixels
  struct Case {
    int x, y;
    int left, top;
  };
  // The view is 1024 x 768, so left stops at 2560 - 1024 = 1536 and top at 1920 - 768 = 1152. In
  // between, left is x - 511 and top is y - 383: 600, 500 gives 89, 117, hence first column 1 with
  // offset 25 and first row 1 with offset 53.
  const Case cases[] = {
      {0, 0, 0, 0},              // top-left corner
      {510, 382, 0, 0},          // still against the top-left edges
      {511, 383, 0, 0},          // first point that centres: left = x - 511
      {600, 500, 89, 117},       // free in the middle
      {2047, 1535, 1536, 1152},  // the last centred point
      {2048, 1536, 1536, 1152},  // against the right and bottom edges
      {2559, 1919, 1536, 1152},  // the far corner
      {1200, 0, 689, 0},         // top edge only
      {0, 1900, 0, 1152},        // left and bottom edges
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    UpdateView(c.x, c.y);
    EXPECT_EQ(ViewWindow.left, c.left);
    EXPECT_EQ(ViewWindow.top, c.top);
    // Right and bottom are inclusive, so they lie 1023 and 767 past the origin.
    EXPECT_EQ(ViewWindow.right, c.left + 1023);
    EXPECT_EQ(ViewWindow.bottom, c.top + 767);
    EXPECT_EQ(ViewWindow.firstColumn, c.left / 64);
    EXPECT_EQ(ViewWindow.firstRow, c.top / 64);
    EXPECT_EQ(ViewWindow.offsetX, c.left % 64);
    EXPECT_EQ(ViewWindow.offsetY, c.top % 64);
  }
}

// 16 x 12 cells are exactly 1024 x 768 pixels, which leaves no room to scroll. Starting at -1 also
// covers a point just outside the level, and ASSERT stops at the first failure instead of
// reporting thousands of points.
TEST(UpdateView, ScreenSizedLevelNeverScrolls) {
  SizeLevel(16, 12);
  for (int x = -1; x < 16 * 64; x += 7)
    for (int y = -1; y < 12 * 64; y += 11) {
      UpdateView(x, y);
      ASSERT_EQ(ViewWindow.left, 0) << x << "," << y;
      ASSERT_EQ(ViewWindow.top, 0) << x << "," << y;
      ASSERT_EQ(ViewWindow.right, 1023);
      ASSERT_EQ(ViewWindow.bottom, 767);
    }
}

// This level is 640 x 384 pixels, so level size minus view size is negative (640 - 1024 = -384).
// The origin must still be 0, and the window keeps its full size beyond the level's end.
TEST(UpdateView, LevelSmallerThanTheScreenIsShownFromItsCorner) {
  SizeLevel(10, 6);
  for (int x : {-1, 0, 300, 511, 639})
    for (int y : {-1, 0, 383, 384}) {
      UpdateView(x, y);
      EXPECT_EQ(ViewWindow.left, 0) << x << "," << y;
      EXPECT_EQ(ViewWindow.top, 0) << x << "," << y;
      EXPECT_EQ(ViewWindow.right, 1023);
      EXPECT_EQ(ViewWindow.bottom, 767);
    }
}

TEST(TickClock, HundredUpdatesPerSecondWhateverTheFrameLength) {
  for (uint64_t frame : {1u, 7u, 10u, 16u, 33u, 250u, 1500u}) {
    exgine::TickClock clock(100);
    std::vector<uint64_t> perFrame;
    for (uint64_t now = 0; now <= 10000; now += frame)
      for (uint64_t due = clock.Due(now); due > 0; --due) clock.Ran();
    // The last frame rarely falls on 10000 ms itself: with 7 ms frames it comes at 9996, which
    // makes 999 whole updates of 10 ms.
    const uint64_t last = 10000 / frame * frame;
    EXPECT_EQ(clock.Done(), last / 10) << "frame " << frame;
  }
  // A stall is made up in one go, and nothing runs twice.
  exgine::TickClock clock(100, 5000);
  EXPECT_EQ(clock.Due(4000), 0u);
  EXPECT_EQ(clock.Due(5009), 0u);
  EXPECT_EQ(clock.Due(5010), 1u);
  // Due only reports what is outstanding. The update due at 5010 was never confirmed with Ran, so
  // it is counted again here: (7000 - 5000) / 10 = 200.
  EXPECT_EQ(clock.Due(7000), 200u);
}

// The real loop on a real window, under the replay harness's virtual clock.
int g_updates = 0;
int g_renders = 0;
void CountUpdate() {
  ++g_updates;
}
void CountRender() {
  ++g_renders;
}

TEST(RunLoop, RunsHundredUpdatesPerVirtualSecondAndQuits) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (Xvfb)";
  const std::string out = (std::filesystem::temp_directory_path() / "helixtrek-runloop").string();
  for (uint32_t frameMs : {5u, 16u, 45u}) {
    SCOPED_TRACE("frame " + std::to_string(frameMs) + " ms");
    std::vector<replay::Event> events(1);
    events[0].ms = 2000;
    events[0].kind = replay::EventKind::Quit;
    replay::Start(events, out, frameMs);
    exgine::IEngineRoot* root = exInit(0, 0);
    ASSERT_TRUE(root->Window()->SetMode(0, 1024, 768, 32, 85));
    // The counters are globals shared by the three runs, so each run has to start them from zero.
    g_updates = g_renders = 0;
    root->RegisterProc(exgine::PROC_UPDATE, CountUpdate);
    root->RegisterProc(exgine::PROC_RENDER, CountRender);
    root->RunLoop(100);
    // The quit lands on the first frame at or after 2000 ms.
    const int frames = static_cast<int>((2000 + frameMs - 1) / frameMs) + 1;
    EXPECT_EQ(g_renders, frames);
    EXPECT_EQ(g_updates, static_cast<int>((frames - 1) * frameMs / 10));
  }
  replay::Reset();
  std::filesystem::remove_all(out);
}

TEST(GetAsyncKeyState, ScriptedKeysSetTheHighBit) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (Xvfb)";
  const std::string out = (std::filesystem::temp_directory_path() / "helixtrek-keys").string();
  std::vector<replay::Event> events = replay::ParseScript(
      "0 key down Left\n0 key down Escape\n100 key up Left\n150 key up Escape\n200 quit\n", "t");
  replay::Start(events, out, 10);
  exgine::IEngineRoot* root = exInit(0, 0);
  root->Window()->SetMode(0, 1024, 768, 32, 85);
  // A lambda without captures can reach this list only because it is static. It therefore outlives
  // the test body and is cleared before use.
  static std::vector<std::pair<int16_t, int16_t>> seen;
  seen.clear();
  root->RegisterProc(exgine::PROC_UPDATE, [] {
    seen.push_back({GetAsyncKeyState(0x25), GetAsyncKeyState(0x1B)});
  });
  root->RegisterProc(exgine::PROC_RENDER, [] {});
  root->RunLoop(100);
  // Guards the seen[12] reads below. That sample falls between Left's release at 100 ms and
  // Escape's at 150 ms, so one key must read up while the other is still down.
  ASSERT_GE(seen.size(), 15u);
  EXPECT_TRUE(seen[0].first & 0x8000);
  EXPECT_TRUE(seen[0].second & 0x8000);
  EXPECT_EQ(seen[12].first, 0);  // released at 100 ms
  EXPECT_TRUE(seen[12].second & 0x8000);
  EXPECT_EQ(GetAsyncKeyState(0x26), 0);
  replay::Reset();
  std::filesystem::remove_all(out);
}

}  // namespace
}  // namespace helixtrek
