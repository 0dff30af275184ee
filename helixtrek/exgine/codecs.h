// The picture and sound formats the engine reads from memory, through the shared decoders, with
// the engine's own limit on picture size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "decoders.h"

namespace exgine {

// RGBA, rows top to bottom.
using Picture = decoders::Picture;
// 16-bit signed samples, interleaved when there are two channels.
using Wave = decoders::Sound;

// Pictures larger than this many pixels are refused: no sprite comes near it, and a damaged
// header must not make us allocate gigabytes.
inline constexpr int64_t kMaxPixels = 16 * 1024 * 1024;

// Each returns true on success; on failure `error` says what is wrong with the data.
// Chooses by content: "BM" at the start is a BMP, anything else is tried as a TGA.
bool DecodePicture(const uint8_t* data, size_t size, Picture& out, std::string& error);
bool DecodeWav(const uint8_t* data, size_t size, Wave& out, std::string& error);

}  // namespace exgine
