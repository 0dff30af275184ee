// The file swap_meter writes and frame_meter reads: how many swaps so far and when each returned
// (CLOCK_MONOTONIC nanoseconds; only the first kSwapLogCapacity are kept), and when each swap
// returned that was the first after a logic step took a fresh key press (the game tells the
// meter so through desktop::NoteInputTaken), and when each such step said so.
#pragma once

#include <cstdint>

inline constexpr const char* kSwapLogVariable = "SWAP_METER_LOG";
inline constexpr uint64_t kSwapLogCapacity = 1 << 18;
inline constexpr uint64_t kShownLogCapacity = 1 << 12;

struct SwapLog {
  uint64_t count;
  uint64_t ns[kSwapLogCapacity];
  uint64_t shownCount;
  uint64_t shownNs[kShownLogCapacity];
  uint64_t takenCount;
  uint64_t takenNs[kShownLogCapacity];
};
