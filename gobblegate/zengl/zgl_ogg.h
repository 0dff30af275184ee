// The engine's Ogg Vorbis reader (the music), apart from the window so it can be fuzzed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "zgl_files.h"

namespace zgl {

// A whole Ogg Vorbis stream decoded to 16-bit PCM, mono or stereo; nothing for anything else.
std::optional<Pcm> DecodeOgg(const uint8_t* data, size_t size);

}  // namespace zgl
