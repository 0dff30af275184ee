// The PNG loader on any bytes: a picture or a refusal, never a crash, hang or leak.
#include <cstddef>
#include <cstdint>

#include "textures.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  frostmite::TexturePixels out;
  if (frostmite::DecodePng(data, size, out) == frostmite::PngResult::Ok) {
    if (out.width <= 0 || out.height <= 0 ||
        out.rgba.size() != static_cast<size_t>(out.width) * out.height * 4)
      __builtin_trap();
  }
  return 0;
}
