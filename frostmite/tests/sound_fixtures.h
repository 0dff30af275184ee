// Sound files made on the spot for the sound tests, and a scratch folder to hold them.
#pragma once

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "replay.h"
#include "writers.h"

namespace sound_fixtures {

// A mono 16-bit WAV of a 440 Hz tone, `seconds` long.
inline writers::Bytes ToneWav(double seconds) {
  const int rate = 22050;
  std::vector<int16_t> pcm(static_cast<size_t>(seconds * rate));
  for (size_t i = 0; i < pcm.size(); ++i)
    pcm[i] = static_cast<int16_t>(8000 * std::sin(2 * M_PI * 440.0 * i / rate));
  return writers::EncodeWav16(rate, 1, pcm);
}

// The smallest four-channel tracker module: one pattern whose first row strikes a looping
// square wave.
inline writers::Bytes TinyModule() {
  writers::Bytes mod(1084, 0);
  const char title[] = "frost test";
  std::copy(title, title + sizeof title - 1, mod.begin());
  const int words = 500;         // sample length in 16-bit words
  uint8_t* s = mod.data() + 20;  // sample 1's header
  s[22] = words >> 8, s[23] = words & 0xFF;
  s[25] = 64;                                // volume
  s[28] = words >> 8, s[29] = words & 0xFF;  // loop over the whole sample
  mod[950] = 1;                              // song length: one order
  mod[951] = 127;
  mod[1080] = 'M', mod[1081] = '.', mod[1082] = 'K', mod[1083] = '.';
  writers::Bytes pattern(64 * 4 * 4, 0);
  pattern[0] = 0x01, pattern[1] = 0xAC, pattern[2] = 0x10;  // sample 1, period 428
  mod.insert(mod.end(), pattern.begin(), pattern.end());
  for (int i = 0; i < words * 2; ++i) mod.push_back((i / 16) % 2 ? 0x40 : 0xC0);
  return mod;
}

// A fresh folder under the system's temporary folder, removed at the end.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& tag) {
    path_ = std::filesystem::temp_directory_path() /
            ("frostmite_" + tag + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline std::vector<std::string> Lines(const std::string& text, const std::string& end = "\n") {
  std::vector<std::string> lines;
  size_t pos = 0, next;
  while ((next = text.find(end, pos)) != std::string::npos) {
    lines.push_back(text.substr(pos, next - pos));
    pos = next + end.size();
  }
  return lines;
}

// Runs the replay harness without a script, so the trace of what the library reports can be read.
class TraceRecorder {
 public:
  explicit TraceRecorder(const std::string& folder) : folder_(folder) {
    replay::Start({}, folder_, 16);
  }
  ~TraceRecorder() { replay::Reset(); }
  // The trace lines without their times: "sound data/x.wav".
  std::vector<std::string> Lines() const {
    std::vector<std::string> out;
    for (const std::string& line : sound_fixtures::Lines(ReadText(folder_ + "/trace.txt")))
      out.push_back(line.substr(line.find(' ') + 1));
    return out;
  }

 private:
  std::string folder_;
};

}  // namespace sound_fixtures
