// Opening the game's files: paths are written with either slash, and letter case may differ.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gg {

// Turns '\' into '/' and, where the exact name is missing, matches each component without
// regard to letter case. Empty when nothing matches.
std::string ResolvePath(const std::string& path);
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes);

}  // namespace gg
