// The engine's Ogg Vorbis reader (the music), apart from the window so it can be fuzzed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "zgl_files.h"

namespace zgl {

// An Ogg Vorbis stream in memory decoded a piece at a time, so that music starts at once and
// only the part about to be heard is ever held as PCM. The bytes stay the caller's and must
// outlive the stream.
class OggStream {
 public:
  OggStream();
  ~OggStream();
  OggStream(const OggStream&) = delete;
  OggStream& operator=(const OggStream&) = delete;

  // False, and nothing open, when the bytes are not Ogg Vorbis of one or two channels; Error()
  // then says which.
  bool Open(const uint8_t* data, size_t size);
  bool IsOpen() const;
  const char* Error() const { return error_; }
  int SampleRate() const { return rate_; }
  int Channels() const { return channels_; }
  // Up to `count` interleaved samples, always whole frames; 0 at the end or on damage further
  // in (what came before it is kept, as a player would hear it).
  size_t Read(int16_t* out, size_t count);
  // Back to the first sample.
  bool Rewind();

 private:
  struct State;
  std::unique_ptr<State> state_;
  int rate_ = 0, channels_ = 0;
  char error_[96] = "";
};

// A whole Ogg Vorbis stream decoded to 16-bit PCM, mono or stereo; nothing for anything else.
std::optional<Pcm> DecodeOgg(const uint8_t* data, size_t size);

}  // namespace zgl
