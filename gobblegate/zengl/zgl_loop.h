// The engine loop's timing: how long each update is told has passed, and how long to rest after
// a frame is shown. Kept apart from the window so a test can drive it with a clock of its own.
#pragma once

#include "pacing.h"

namespace zgl {

class FrameClock {
 public:
  // `vsyncAsked`: the game asked for frames tied to the display; `refreshHz`: the display's
  // rate, 0 when unknown.
  FrameClock(bool vsyncAsked, double refreshHz);

  // At the start of a frame's work: the milliseconds since the previous frame started (0 for
  // the first), all of which the update spends, so the game's time runs with the clock whatever
  // the frame rate.
  double StartFrame(double nowMs);
  // Right after the buffer swap, which took `swapMs`: how long to sleep before the next frame.
  // With vsync asked and a swap that does not wait for the display, frames are held to the
  // display's rate; without vsync a frame shorter than a millisecond still rests one, so the loop
  // never spins.
  double AfterSwap(double nowMs, double swapMs);

 private:
  bool vsyncAsked_;
  desktop::FramePacer pacer_;
  double frameStartMs_ = 0.0;
  bool started_ = false;
};

}  // namespace zgl
