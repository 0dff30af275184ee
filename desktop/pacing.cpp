#include "pacing.h"

#include <chrono>
#include <thread>

namespace desktop {
namespace {
// A swap that waited for the display leaves a frame about a period long; one that returns at
// once leaves the frame as short as its drawing. Three frames in a row decide, so a single
// quick frame (a dropped vblank, a late wake-up) does not switch pacing on or off.
constexpr double kFastShare = 0.75;
constexpr int kFramesToDecide = 3;
}  // namespace

FramePacer::FramePacer(bool vsyncAsked, double refreshHz)
    : vsyncAsked_(vsyncAsked), periodMs_(1000.0 / (refreshHz > 0.0 ? refreshHz : 60.0)) {}

void FramePacer::SetVsyncAsked(bool asked) {
  vsyncAsked_ = asked;
  if (!asked) pacing_ = false;
  fastFrames_ = slowFrames_ = 0;
}

double FramePacer::AfterSwap(double nowMs, double workMs) {
  if (!vsyncAsked_) return 0.0;
  if (workMs < periodMs_ * kFastShare) {
    slowFrames_ = 0;
    if (!pacing_ && ++fastFrames_ >= kFramesToDecide) {
      pacing_ = true;
      nextStartMs_ = nowMs - workMs;  // this frame's start: the grid begins there
    }
  } else {
    fastFrames_ = 0;
    if (pacing_ && ++slowFrames_ >= kFramesToDecide) pacing_ = false;
  }
  if (!pacing_) return 0.0;

  // Frames start on a steady grid a period apart, so the rate stays the display's even when a
  // sleep wakes a little late; a frame that fell more than a period behind starts a new grid.
  nextStartMs_ += periodMs_;
  if (nextStartMs_ <= nowMs) {
    if (nowMs - nextStartMs_ > periodMs_) nextStartMs_ = nowMs;
    return 0.0;
  }
  return nextStartMs_ - nowMs;
}

void SleepMs(double ms) {
  if (ms <= 0.0) return;
  std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(ms));
}

}  // namespace desktop
