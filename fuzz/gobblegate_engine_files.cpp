// The engine's TGA and WAV readers with data from anywhere.
#include <cstddef>
#include <cstdint>

#include "zgl_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (auto pic = zgl::DecodeTga(data, size)) {
    if (pic->rgba.size() != size_t(pic->width) * pic->height * 4) __builtin_trap();
  }
  if (auto pcm = zgl::DecodeWav(data, size)) {
    if (pcm->channels < 1 || pcm->samples.size() % pcm->channels) __builtin_trap();
  }
  return 0;
}
