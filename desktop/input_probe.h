// Where a latency meter is listening (bench/frame_meter preloads bench/swap_meter into the game),
// the loop tells it that the logic step just run took a key or button pressed since the step
// before, so the meter knows the next buffer swap is the first frame to show that press. With no
// meter there, it costs one test of a pointer found at the first call.
#pragma once

namespace desktop {

void NoteInputTaken();

}  // namespace desktop
