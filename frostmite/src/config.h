// Options.ini: the screen mode, the two sound switches and the language.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace frostmite {

// The settings file: program folder + "\Options.ini", or the user's copy when the program's
// folder cannot be written; set by the entry.
extern std::string ConfigFileName;

std::string ReadConfigValue(const std::string& file, const std::string& section,
                            const std::string& key, const std::string& defaultValue);
// Fills the screen globals and the sound switches (defaults for a missing file).
void ReadConfig(const std::string& file);
// What the last ReadConfig could not use and took the default for, one line each, naming the
// file; written to the log once it is open.
extern std::vector<std::string> ConfigFallbacks;
// [Game] Language as the player wrote it: "ru" or "en" chooses; anything else, or no line,
// follows the desktop. The game never writes it.
extern std::string LanguageSetting;
// The language the game speaks: the setting's, else the desktop's; its catalogue is read from
// `localeFolder`. One that cannot be used is said with the fallbacks, and the game speaks Russian.
void StartLanguage(const std::string& localeFolder);
// Writes the two [Media] switches back, when the file exists.
void SaveMediaSettings();
// Writes [Screen] FullScreen back (the player's last Alt+Enter), when the file exists.
void SaveFullScreenSetting();

// A whole number as the settings hold it: leading blanks and a sign allowed, nothing after the
// digits; nothing for any other text or a number out of range.
std::optional<int> ParseConfigNumber(const std::string& text);

// Where a run keeps its settings and its log. Beside the program when its folder can be
// written (as always); otherwise the settings are the player's own copy in `configHome` (made
// from the shipped file the first time, and read from then on) and the log goes to `stateHome`.
// `logFallback` is where the log goes when `logFile` cannot be written; empty for nowhere.
struct GamePlaces {
  std::string configFile, logFile, logFallback;
};
GamePlaces ChooseGamePlaces(const std::string& folder, bool folderWritable,
                            const std::string& configHome, const std::string& stateHome);

}  // namespace frostmite
