// The engine's Ogg Vorbis reader (the music tracks) on any bytes: PCM it can play or nothing.
#include <cstddef>
#include <cstdint>

#include "zgl_ogg.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (auto pcm = zgl::DecodeOgg(data, size)) {
    if (pcm->channels < 1 || pcm->channels > 2 || pcm->samples.size() % pcm->channels)
      __builtin_trap();
  }
  return 0;
}
