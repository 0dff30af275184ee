// The engine's BMP, TGA and WAV decoders on arbitrary bytes; the first byte picks the decoder.
#include <cstddef>
#include <cstdint>
#include <string>

#include "codecs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t which = data[0] % 4;
  ++data;
  --size;
  std::string error;
  exgine::Picture picture;
  exgine::Wave wave;
  bool ok = false;
  switch (which) {
    case 0: ok = exgine::DecodeBmp(data, size, picture, error); break;
    case 1: ok = exgine::DecodeTga(data, size, picture, error); break;
    case 2: ok = exgine::DecodePicture(data, size, picture, error); break;
    default: ok = exgine::DecodeWav(data, size, wave, error); break;
  }
  if (ok && which < 3 &&
      picture.rgba.size() != static_cast<size_t>(picture.width) * picture.height * 4)
    __builtin_trap();
  if (!ok && error.empty()) __builtin_trap();  // a refusal always says why
  return 0;
}
