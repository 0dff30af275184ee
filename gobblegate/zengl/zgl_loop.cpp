/*
 * Times each frame from one stored start, which StartFrame must set before AfterSwap measures
 * against it.
 */
#include "zgl_loop.h"

namespace zgl {

FrameClock::FrameClock(bool vsyncAsked, double refreshHz)
    : vsyncAsked_(vsyncAsked), pacer_(vsyncAsked, refreshHz) {}

double FrameClock::StartFrame(double nowMs) {
  const double elapsed = started_ ? nowMs - frameStartMs_ : 0.0;
  frameStartMs_ = nowMs;
  started_ = true;
  return elapsed;
}

double FrameClock::AfterSwap(double nowMs, double swapMs) {
  // Includes the swap itself: without vsync, a start at 100 and a swap done by 100.4 give 0.4, so
  // a rest of 1.
  const double workMs = nowMs - frameStartMs_;
  if (vsyncAsked_) return pacer_.AfterSwap(nowMs, workMs, swapMs);
  return workMs < 1.0 ? 1.0 : 0.0;
}

}  // namespace zgl
