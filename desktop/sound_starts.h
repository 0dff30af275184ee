// Which starts of a sound a listener hears as starts. A game may ask for the same sound every
// update while something lasts (an enemy's touch, a stream of pellets); started again while its
// last start is still beginning it is not heard as a new start, only as the sum growing louder.
#pragma once

#include <cstdint>
#include <vector>

namespace desktop {

class RestartRule {
 public:
  // A start sooner than this after the sound's last start heard is not a new start.
  static constexpr double kRestartMs = 100;
  // Whether the sound `id`, `lengthMs` long, starts at `nowMs` (the caller's clock): not while
  // its last start is still in its first kRestartMs, nor, for a shorter sound, while that one
  // still plays. A start that is allowed counts from then.
  bool Allows(uint64_t id, double lengthMs, double nowMs);

 private:
  struct LastStart {
    uint64_t id = 0;
    double ms = 0;
  };
  std::vector<LastStart> lastStarts_;
};

}  // namespace desktop
