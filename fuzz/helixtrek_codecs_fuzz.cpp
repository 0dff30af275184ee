// The engine's picture and WAV decoders on arbitrary bytes; the first byte picks the decoder.
#include <cstddef>
#include <cstdint>
#include <string>

#include "codecs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const bool picture = data[0] % 2 == 0;
  ++data;
  --size;
  std::string error;
  exgine::Picture pic;
  exgine::Wave wave;
  const bool ok = picture ? exgine::DecodePicture(data, size, pic, error)
                          : exgine::DecodeWav(data, size, wave, error);
  if (ok && picture &&
      (int64_t(pic.width) * pic.height > exgine::kMaxPixels ||
       pic.rgba.size() != static_cast<size_t>(pic.width) * pic.height * 4))
    __builtin_trap();
  if (!ok && error.empty()) __builtin_trap();  // a refusal always says why
  return 0;
}
