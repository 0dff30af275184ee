// Frame pacing for machines where asking for vertical sync does not make the buffer swap wait
// (software GL, many VMs, compositors that ignore the swap interval). Without it a game redraws
// as fast as the CPU allows and takes a whole core to show the same picture again and again.
#pragma once

#include <functional>

namespace desktop {

class FramePacer {
 public:
  // `vsyncAsked`: the player or the game wants frames tied to the display. `refreshHz`: the
  // display's rate; 0 or less when it is unknown, which is taken as 60 Hz.
  FramePacer(bool vsyncAsked, double refreshHz);

  // Called right after the buffer swap returns. `nowMs` is the clock after the swap, `workMs`
  // how long this frame took from the start of its work to the end of the swap (the pacer's own
  // sleep not included), `swapMs` how long the swap call itself took (0 when the frame showed
  // nothing). Returns how many milliseconds to sleep before the next frame starts.
  // A driver that paces the swap itself holds it until the display is ready, most of a period
  // after a light frame, so such frames are never slept on; swaps that return well under a
  // period for a few frames in a row are paced here. The swap, not the whole frame, decides: a
  // frame slow to draw says nothing about the driver, and must not switch pacing off.
  double AfterSwap(double nowMs, double workMs, double swapMs);

  bool Pacing() const { return pacing_; }
  double PeriodMs() const { return periodMs_; }
  void SetVsyncAsked(bool asked);

 private:
  bool vsyncAsked_;
  double periodMs_;
  bool pacing_ = false;
  int fastFrames_ = 0;  // frames in a row whose swap returned well under a period
  int heldFrames_ = 0;  // frames in a row whose swap waited most of a period
  double nextStartMs_ = 0.0;
};

// Runs `swap` (the buffer swap) and notes how long it took, for TakeSwapMs.
void TimedSwap(const std::function<void()>& swap);
void NoteSwapMs(double ms);
// How long the last swap took, in milliseconds; 0 when none was made since the last call.
double TakeSwapMs();

// Sleeps the calling thread (never spins); does nothing for 0 or less.
void SleepMs(double ms);

// Rests like SleepMs, but comes back as soon as an event is waiting in SDL's queue (left there for
// the loop to take): true when it did. A loop rests this way after its frame, so that a key
// pressed meanwhile is taken at once and its frame need not wait out the rest of the period.
bool RestUntilEvent(double ms);

}  // namespace desktop
