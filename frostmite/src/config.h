// Options.ini: the screen mode and the two sound switches.
#pragma once

#include <string>

namespace frostmite {

// Program folder + "\Options.ini", set by the entry.
extern std::string ConfigFileName;

std::string ReadConfigValue(const std::string& file, const std::string& section,
                            const std::string& key, const std::string& defaultValue);
// Fills the screen globals and the sound switches (defaults for a missing file).
void ReadConfig(const std::string& file);
// Writes the two [Media] switches back, when the file exists.
void SaveMediaSettings();

// The largest screen width or height the settings may ask for.
constexpr int kMaxScreenSide = 16384;

// A whole number as the settings hold it: leading blanks and a sign allowed, nothing after the
// digits. Anything else, or a number out of range, gives `fallback`.
int ParseConfigInt(const std::string& text, int fallback);

}  // namespace frostmite
