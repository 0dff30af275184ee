// How many fixed-rate updates are due at a given time: the loop's pacing, kept apart from the
// window so that it can be checked on its own.
#pragma once

#include <cstdint>

namespace exgine {

class TickClock {
 public:
  explicit TickClock(int updatesPerSecond, uint64_t startMs = 0)
      : rate_(updatesPerSecond > 0 ? updatesPerSecond : 1), startMs_(startMs) {}
  // Updates still to run at `nowMs` so that, counted from the start, exactly `rate` run per
  // second; missed ones are all made up.
  uint64_t Due(uint64_t nowMs) const {
    const uint64_t elapsed = nowMs > startMs_ ? nowMs - startMs_ : 0;
    const uint64_t total = elapsed * static_cast<uint64_t>(rate_) / 1000;
    return total > done_ ? total - done_ : 0;
  }
  // The moment the next update stands for: the first millisecond at which it is due.
  uint64_t NextDueMs() const { return DueMsOf(done_ + 1); }
  // The moment of the first update still to run that stands for `ms` or later: the one that
  // takes a key pressed at `ms`.
  uint64_t FirstDueAtOrAfter(uint64_t ms) const {
    uint64_t n = done_ + 1;
    while (DueMsOf(n) < ms) ++n;
    return DueMsOf(n);
  }
  void Ran() { ++done_; }
  uint64_t Done() const { return done_; }

 private:
  // The first millisecond at which the `n`th update is due.
  uint64_t DueMsOf(uint64_t n) const {
    const uint64_t r = static_cast<uint64_t>(rate_);
    return startMs_ + (n * 1000 + r - 1) / r;
  }
  int rate_;
  uint64_t startMs_;
  uint64_t done_ = 0;
};

}  // namespace exgine
