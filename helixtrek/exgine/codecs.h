// Decoders for the picture and sound formats the engine reads from memory. They check every size
// against the bytes they were given and say what is wrong instead of reading past the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace exgine {

// RGBA, rows top to bottom.
struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
};

// 16-bit signed samples, interleaved when there are two channels.
struct Wave {
  int rate = 0;
  int channels = 0;
  int sourceBits = 0;  // 8 or 16, as stored
  std::vector<int16_t> samples;
};

// Pictures larger than this many pixels are refused: no sprite comes near it, and a damaged
// header must not make us allocate gigabytes.
inline constexpr int64_t kMaxPixels = 16 * 1024 * 1024;

// Each returns true on success; on failure `error` says what is wrong with the data.
bool DecodeBmp(const uint8_t* data, size_t size, Picture& out, std::string& error);
bool DecodeTga(const uint8_t* data, size_t size, Picture& out, std::string& error);
// Chooses by content: "BM" at the start is a BMP, anything else is tried as a TGA.
bool DecodePicture(const uint8_t* data, size_t size, Picture& out, std::string& error);
bool DecodeWav(const uint8_t* data, size_t size, Wave& out, std::string& error);

}  // namespace exgine
