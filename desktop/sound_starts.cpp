/*
 * Remembers the last allowed start of each sound id and measures new requests against it.
 */
#include "sound_starts.h"

#include <algorithm>

namespace desktop {

bool RestartRule::Allows(uint64_t id, double lengthMs, double nowMs) {
  auto last = std::find_if(lastStarts_.begin(), lastStarts_.end(),
                           [id](const LastStart& s) { return s.id == id; });
  if (last == lastStarts_.end()) {
    lastStarts_.push_back({id, nowMs});
    return true;
  }
  // A refusal leaves the time alone: for a long sound, requests at 0, 60 and 120 ms allow the
  // first and third.
  if (nowMs - last->ms < std::min(kRestartMs, lengthMs)) return false;
  last->ms = nowMs;
  return true;
}

}  // namespace desktop
