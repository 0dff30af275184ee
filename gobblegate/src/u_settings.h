// What the game remembers between runs: whether it was left full screen or in a window, and the
// window's size; and the language a player may have written there. Kept in the user's
// configuration folder, since the game's own folder may be installed where the player cannot
// write.
#pragma once

#include <cstdint>
#include <string>

namespace gg {

struct TScreenSettings {
  bool fullScreen = true;
  int32_t windowWidth = 0, windowHeight = 0;  // 0: the engine chooses
  // The value of a "Language=" line (ru or en), as written; empty without one. The game never
  // writes it: a save keeps the player's line as it was.
  std::string language;
};

// $XDG_CONFIG_HOME/gobblegate/settings.ini (or ~/.config/...); empty when neither is known.
std::string SettingsPath();
// Missing or unreadable lines keep their defaults.
TScreenSettings ReadScreenSettings(const std::string& path);
// Creates the folder when needed; returns false when the file cannot be written.
bool WriteScreenSettings(const std::string& path, const TScreenSettings& settings);

}  // namespace gg
