#include "pacing.h"

#include <SDL.h>

#include <chrono>
#include <thread>

namespace desktop {
namespace {
// A swap that waits for the display returns at the next refresh, most of a period after a light
// frame; one that does not wait takes only as long as the copy to the screen (on a software
// renderer, the drawing it still had queued too). Three quick swaps in a row switch pacing on,
// so a single one (a dropped vblank) does not. Letting go takes longer: a software renderer
// finishing a full-screen picture in the swap makes it long now and then, while a driver that
// waits for the display makes every swap after a light frame long.
constexpr double kHeldShare = 0.75;
constexpr int kQuickToPace = 3;
constexpr int kHeldToLetGo = 8;

double lastSwapMs = 0.0;
}  // namespace

FramePacer::FramePacer(bool vsyncAsked, double refreshHz)
    : vsyncAsked_(vsyncAsked), periodMs_(1000.0 / (refreshHz > 0.0 ? refreshHz : 60.0)) {}

void FramePacer::SetVsyncAsked(bool asked) {
  vsyncAsked_ = asked;
  if (!asked) pacing_ = false;
  fastFrames_ = heldFrames_ = 0;
}

double FramePacer::AfterSwap(double nowMs, double workMs, double swapMs) {
  if (!vsyncAsked_) return 0.0;
  if (swapMs < periodMs_ * kHeldShare) {
    heldFrames_ = 0;
    if (!pacing_ && ++fastFrames_ >= kQuickToPace) {
      pacing_ = true;
      nextStartMs_ = nowMs - workMs;  // this frame's start: the grid begins there
    }
  } else {
    fastFrames_ = 0;
    if (pacing_ && ++heldFrames_ >= kHeldToLetGo) pacing_ = false;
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

void TimedSwap(const std::function<void()>& swap) {
  const auto start = std::chrono::steady_clock::now();
  swap();
  NoteSwapMs(
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
}

void NoteSwapMs(double ms) {
  lastSwapMs = ms;
}

double TakeSwapMs() {
  const double ms = lastSwapMs;
  lastSwapMs = 0.0;
  return ms;
}

void SleepMs(double ms) {
  if (ms <= 0.0) return;
  std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(ms));
}

bool RestUntilEvent(double ms) {
  if (ms <= 0.0) return false;
  // SDL waits in whole milliseconds; the part of one left over is slept.
  const int whole = static_cast<int>(ms);
  if (whole > 0 && SDL_WaitEventTimeout(nullptr, whole) == 1) return true;
  SleepMs(ms - whole);
  return false;
}

}  // namespace desktop
