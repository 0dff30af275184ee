// File formats and paths the engine reads, kept apart from the window so they can be tested and
// fuzzed on their own.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zgl {

// Turns '\' into '/' and, where the exact name is missing, matches each component of the path
// without regard to letter case. Returns the path to open, or an empty string.
std::string ResolvePath(const std::string& path);
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes);

struct Picture {
  int width = 0, height = 0;
  bool hasAlpha = false;
  std::vector<uint8_t> rgba;  // rows top to bottom
};

// Uncompressed or run-length true-colour TGA (24 or 32 bits), either row order.
std::optional<Picture> DecodeTga(const uint8_t* data, size_t size);

struct Pcm {
  int sampleRate = 0;
  int channels = 0;
  std::vector<int16_t> samples;  // interleaved
};

// RIFF WAVE with 8- or 16-bit PCM, mono or stereo.
std::optional<Pcm> DecodeWav(const uint8_t* data, size_t size);

}  // namespace zgl
