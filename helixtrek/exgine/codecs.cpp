/*
 * Forwards both calls to the shared decoders; only pictures carry limits, 65535 alongside the
 * engine's own pixel cap.
 */
#include "codecs.h"

namespace exgine {

bool DecodePicture(const uint8_t* data, size_t size, Picture& out, std::string& error) {
  return decoders::ReadPicture(data, size, decoders::Limits{65535, kMaxPixels}, out, error);
}

bool DecodeWav(const uint8_t* data, size_t size, Wave& out, std::string& error) {
  return decoders::ReadWav(data, size, out, error);
}

}  // namespace exgine
