// The engine's picture and WAV readers with data from anywhere, under the engine's limits: a
// picture or a sound, or a refusal that names the fault.
#include <cstddef>
#include <cstdint>
#include <string>

#include "decoders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  decoders::Picture pic;
  std::string error;
  if (decoders::ReadPicture(data, size, decoders::Limits{8192, 8192 * 8192}, pic, error)) {
    if (pic.width <= 0 || pic.height <= 0 || pic.width > 8192 || pic.height > 8192 ||
        pic.rgba.size() != size_t(pic.width) * pic.height * 4)
      __builtin_trap();
  } else if (error.empty()) {
    __builtin_trap();
  }
  decoders::Sound sound;
  if (decoders::ReadWav(data, size, sound, error)) {
    if (sound.channels < 1 || sound.channels > 2 || sound.samples.size() % sound.channels)
      __builtin_trap();
  } else if (error.empty()) {
    __builtin_trap();
  }
  return 0;
}
