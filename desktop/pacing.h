// Frame pacing for machines where asking for vertical sync does not make the buffer swap wait
// (software GL, many VMs, compositors that ignore the swap interval). Without it a game redraws
// as fast as the CPU allows and takes a whole core to show the same picture again and again.
#pragma once

namespace desktop {

class FramePacer {
 public:
  // `vsyncAsked`: the player or the game wants frames tied to the display. `refreshHz`: the
  // display's rate; 0 or less when it is unknown, which is taken as 60 Hz.
  FramePacer(bool vsyncAsked, double refreshHz);

  // Called right after the buffer swap returns. `nowMs` is the clock after the swap, `workMs`
  // how long this frame took from the start of its work to the end of the swap (the pacer's own
  // sleep not included). Returns how many milliseconds to sleep before the next frame starts.
  // A driver that paces the swap itself makes frames take a refresh period, so they are never
  // slept on; frames that come in well under a period for a few frames in a row are paced here.
  double AfterSwap(double nowMs, double workMs);

  bool Pacing() const { return pacing_; }
  double PeriodMs() const { return periodMs_; }
  void SetVsyncAsked(bool asked);

 private:
  bool vsyncAsked_;
  double periodMs_;
  bool pacing_ = false;
  int fastFrames_ = 0;  // frames in a row that the swap did not hold back
  int slowFrames_ = 0;  // frames in a row that took a period or more by themselves
  double nextStartMs_ = 0.0;
};

// Sleeps the calling thread (never spins); does nothing for 0 or less.
void SleepMs(double ms);

}  // namespace desktop
