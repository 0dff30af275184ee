// Which starts of a sound are heard as starts.
#include "sound_starts.h"

#include <gtest/gtest.h>

namespace desktop {
namespace {

TEST(RestartRule, AStartWhileTheLastIsStillBeginningIsNotHeard) {
  const struct {
    uint32_t id;
    double lengthMs, nowMs;
    bool allowed;
  } steps[] = {
      {1, 500, 1000, true},   // first start
      {1, 500, 1016, false},  // an update later: still its first tenth of a second
      {1, 500, 1099, false},  // just before the tenth
      {2, 500, 1099, true},   // another sound is another matter
      {1, 500, 1100, true},   // a tenth of a second on: heard as a new start
      {1, 500, 1150, false},  // counted from the last start heard, not from the first
      {3, 30, 2000, true},    // a sound shorter than that
      {3, 30, 2029, false},   // still plays
      {3, 30, 2030, true},    // has ended: it may start again
  };
  RestartRule rule;
  for (const auto& s : steps)
    EXPECT_EQ(rule.Allows(s.id, s.lengthMs, s.nowMs), s.allowed)
        << "sound " << s.id << " at " << s.nowMs << " ms";
}

}  // namespace
}  // namespace desktop
