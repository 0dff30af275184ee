/*
 * Rewrites a comma-separated list of SDL audio driver names, in the same order, as the list OpenAL
 * reads.
 */
#include "zgl_audio.h"

#include <algorithm>
#include <cctype>

namespace zgl {

std::string OpenAlDrivers(const std::string& sdlAudioDriver) {
  static const struct {
    const char* sdl;
    const char* openal;
  } kRenamed[] = {{"dummy", "null"}, {"pulseaudio", "pulse"}, {"disk", "wave"}};
  std::string list;
  size_t start = 0;
  // With <=, an empty value still runs once, yields an empty name and adds nothing.
  while (start <= sdlAudioDriver.size()) {
    size_t end = sdlAudioDriver.find(',', start);
    if (end == std::string::npos) end = sdlAudioDriver.size();
    std::string name = sdlAudioDriver.substr(start, end - start);
    name.erase(
        std::remove_if(name.begin(), name.end(), [](unsigned char c) { return std::isspace(c); }),
        name.end());
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    for (const auto& r : kRenamed)
      if (name == r.sdl) name = r.openal;
    // Empty entries are dropped, so " PulseAudio,,dummy" gives "pulse,null" with no stray comma.
    if (!name.empty()) list += (list.empty() ? "" : ",") + name;
    start = end + 1;
  }
  return list;
}

}  // namespace zgl
