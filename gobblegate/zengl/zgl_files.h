// Paths the engine reads, kept apart from the window so they can be tested on their own; pictures
// and WAV sounds come through the shared decoders.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zgl {

// Turns '\' into '/' and, where the exact name is missing, matches each component of the path
// without regard to letter case. Returns the path to open, or an empty string.
std::string ResolvePath(const std::string& path);
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes);

// Sound as the engine plays it.
struct Pcm {
  int sampleRate = 0;
  int channels = 0;
  std::vector<int16_t> samples;  // interleaved
};

}  // namespace zgl
