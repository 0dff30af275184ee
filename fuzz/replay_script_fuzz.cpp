// Any bytes as a replay script: either events or a ScriptError, never a crash or a hang.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "replay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    auto events =
        replay::ParseScript(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
    uint64_t last = 0;
    for (const auto& e : events) {
      if (e.ms < last) __builtin_trap();  // times never go backwards
      last = e.ms;
    }
  } catch (const replay::ScriptError&) {
  }
  return 0;
}
