// Reading numbers from the state dumps the game leaves under the replay harness.
#pragma once

#include <map>
#include <stdexcept>
#include <string>

namespace gg_replay {

using State = std::map<std::string, std::string>;

// The number kept under `key`; a missing key fails the check that asked for it.
inline double Num(const State& s, const std::string& key) {
  const auto it = s.find(key);
  if (it == s.end()) throw std::runtime_error("no " + key + " in the state dump");
  return std::stod(it->second);
}

}  // namespace gg_replay
