// The engine's loop, apart from the window so that it can be run on a made-up clock: events, the
// fixed-rate updates that have come due, one frame, then a rest when the display's swap did not
// hold the frame back itself. Updates keep their own rate whatever the frame rate is. A key
// pressed during the rest ends it at the update that takes the key, so the frame showing the
// press follows that update at once instead of up to a period later; and when that update would
// come while the next frame is still being drawn, the frame waits for it (a few milliseconds)
// rather than show the press a frame later.
#pragma once

#include <algorithm>
#include <cstdint>

#include "pacing.h"
#include "tick_clock.h"

namespace exgine {

class MainLoop {
 public:
  MainLoop(int updatesPerSecond, bool vsyncAsked, double refreshHz)
      : rate_(updatesPerSecond), pacer_(vsyncAsked, refreshHz) {}
  virtual ~MainLoop() = default;

  void Run() {
    TickClock ticks(rate_, static_cast<uint64_t>(ClockMs()));
    while (!Stopped()) {
      const double start = ClockMs();
      Pump();
      for (uint64_t due = ticks.Due(static_cast<uint64_t>(ClockMs())); due > 0 && !Stopped();
           --due) {
        Update(ticks.NextDueMs());
        ticks.Ran();
      }
      if (Stopped()) break;
      const double drawStart = ClockMs();
      const double swapMs = Frame();
      // A virtual clock only moves by frames; sleeping would just slow the run down.
      if (VirtualClock()) continue;
      const double end = ClockMs();
      Rest(ticks, end + pacer_.AfterSwap(end, end - start, swapMs), end - drawStart);
    }
  }

  const desktop::FramePacer& Pacer() const { return pacer_; }

 protected:
  virtual double ClockMs() = 0;
  virtual bool VirtualClock() = 0;
  virtual void Pump() = 0;
  // `dueMs` is the moment on the loop's clock the update stands for.
  virtual void Update(uint64_t dueMs) = 0;
  // Draws and shows one frame (the buffer swap included); returns how many milliseconds the swap
  // call itself took.
  virtual double Frame() = 0;
  // Rests up to `ms`; true when an event came first (left for Pump to take).
  virtual bool RestUntilEvent(double ms) = 0;
  // When the first key pressed and not yet taken by an update happened; UINT64_MAX for none.
  virtual uint64_t NextPressMs() = 0;
  virtual bool Stopped() = 0;

 private:
  // Until `pacedMs`, events are taken as they come. A press waiting for its update, whether it
  // came during the rest or before it, moves the end to that update: forward when it comes
  // first, and back when it would come while the next frame, as long as the last (`frameMs`), is
  // being drawn.
  void Rest(const TickClock& ticks, double pacedMs, double frameMs) {
    double untilMs = pacedMs;
    for (double now = ClockMs();; now = ClockMs()) {
      const uint64_t press = NextPressMs();
      if (press != UINT64_MAX) {
        const auto taken = static_cast<double>(ticks.FirstDueAtOrAfter(press));
        untilMs = taken < pacedMs + frameMs ? taken : pacedMs;
      }
      if (now >= untilMs || !RestUntilEvent(untilMs - now)) return;
      Pump();
    }
  }

  int rate_;
  desktop::FramePacer pacer_;
};

}  // namespace exgine
