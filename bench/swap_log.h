// The file swap_meter writes and frame_meter reads: how many swaps so far and when each returned
// (CLOCK_MONOTONIC nanoseconds; only the first kSwapLogCapacity are kept).
#pragma once

#include <cstdint>

inline constexpr const char* kSwapLogVariable = "SWAP_METER_LOG";
inline constexpr uint64_t kSwapLogCapacity = 1 << 18;

struct SwapLog {
  uint64_t count;
  uint64_t ns[kSwapLogCapacity];
};
