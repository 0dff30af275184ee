#include "config.h"

#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "gamelog.h"
#include "inifile.h"
#include "language.h"
#include "platform.h"
#include "screens.h"
#include "settings_file.h"
#include "window.h"

namespace frostmite {

std::string ConfigFileName;

namespace {

// The settings file's real path. The game's own names may be spelt the Windows way and in any
// case, but a real folder's name is taken as it is: it may hold a backslash of its own.
std::string SettingsPath(const std::string& file) {
  struct stat st;
  if (::lstat(file.c_str(), &st) == 0) return file;
  return platform::ResolvePath(file);
}

// Said once on standard error and once in the log: the player may not look at the log, and the
// log may be on the same full disk.
void SaySettingsTrouble(const std::string& line) {
  std::fprintf(stderr, "frostmite: %s\n", line.c_str());
}

// The settings file, read once: every key reads as its default when there is no file, and so
// does a key without a value ("-1").
class ConfigValues {
 public:
  // No file is no trouble, and reads as empty; one that is there and cannot be read (or a path
  // the system cannot take) is, and reads as empty too.
  explicit ConfigValues(const std::string& file) : path_(SettingsPath(file)), ini_(path_) {}
  // Why the file could not be read; empty when it was read or is missing.
  const std::string& Error() const { return ini_.ReadError; }
  std::string Get(const std::string& section, const std::string& key,
                  const std::string& defaultValue) const {
    const std::string value = ini_.ReadString(section, key);
    return value == "-1" ? defaultValue : value;
  }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  TiniFile ini_;
};

}  // namespace

std::string ReadConfigValue(const std::string& file, const std::string& section,
                            const std::string& key, const std::string& defaultValue) {
  return ConfigValues(file).Get(section, key, defaultValue);
}

std::optional<int> ParseConfigNumber(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  if (i == text.size()) return std::nullopt;
  const char* begin = text.c_str() + i;
  if (*begin != '+' && *begin != '-' && (*begin < '0' || *begin > '9')) return std::nullopt;
  char* end = nullptr;
  errno = 0;
  const long v = std::strtol(begin, &end, 10);
  if (end == begin || *end != '\0' || errno == ERANGE || v < INT_MIN || v > INT_MAX)
    return std::nullopt;
  return static_cast<int>(v);
}

std::vector<std::string> ConfigFallbacks;
std::string LanguageSetting;

namespace {

// A picture side the game can be played at: the menu's items stand 205 pixels from the right
// edge, and larger sides than this are beyond what a display or a GL framebuffer takes.
constexpr int kMinScreenSide = 205, kMaxScreenSide = 8192;

// A number from the file, or `fallback` (with a note for the log) when the text is no number or,
// for a screen side, no size the game can be shown at. A missing key gives the default quietly.
int ReadNumber(const ConfigValues& config, const char* key, int fallback, bool screenSide) {
  const std::string text = config.Get("Screen", key, std::to_string(fallback));
  const std::optional<int> v = ParseConfigNumber(text);
  if (v && (!screenSide || (*v >= kMinScreenSide && *v <= kMaxScreenSide))) return *v;
  ConfigFallbacks.push_back(config.Path() + ": [Screen] " + key + "=" + text +
                            " cannot be used; using " + std::to_string(fallback));
  return fallback;
}

}  // namespace

void ReadConfig(const std::string& file) {
  const ConfigValues config(file);
  ConfigFallbacks.clear();
  // Said with the other fallbacks, in the log and on standard error, when the log opens.
  if (!config.Error().empty())
    ConfigFallbacks.push_back(config.Error() + "; playing with the default settings, and no " +
                              "setting will be saved over it");
  // A value that is no number counts as missing, and so does a size no display can show, so a
  // damaged file still opens a window where the settings can be put right.
  ScreenWidth = ReadNumber(config, "Width", 800, true);
  ScreenHeight = ReadNumber(config, "Height", 600, true);
  ScreenBits = ReadNumber(config, "Bit", 32, false);
  ScreenHerz = ReadNumber(config, "Herz", 60, false);
  VSync = config.Get("Screen", "Sync", "1") == "1";
  FullScreen = config.Get("Screen", "FullScreen", "0") == "1";
  CenterScreen = config.Get("Screen", "CenterScreen", "1") == "1";
  MusicEnabled = config.Get("Media", "PlayMusic", "0") == "1";
  SoundEnabled = config.Get("Media", "PlaySound", "0") == "1";
  LanguageSetting = config.Get("Game", "Language", "");
  HalfWidth = ScreenWidth / 2;
  HalfHeight = ScreenHeight / 2;
}

void StartLanguage(const std::string& localeFolder) {
  std::string error;
  if (!desktop::UseLanguage(desktop::ChooseLanguage(LanguageSetting), "frostmite", localeFolder,
                            error))
    ConfigFallbacks.push_back(error + "; playing in Russian");
}

namespace {

// Writes keys of the settings file, when there is one (saving never creates it).
void SaveSettings(const std::vector<std::array<std::string, 3>>& values) {
  TiniFile ini(SettingsPath(ConfigFileName));
  // No file, or one that could not be read (said when the game started): nothing to save into.
  if (ini.Read != desktop::SettingsRead::Read) return;
  for (const auto& [section, key, value] : values) ini.WriteString(section, key, value);
  // The old file stays whole when the new one cannot be written; the switches still hold for
  // this run.
  if (!ini.UpdateFile()) {
    LogWrite("ERROR: Unable to save " + ConfigFileName + ": " + ini.SaveError, true, true);
    SaySettingsTrouble(ini.SaveError);
  }
}

}  // namespace

void SaveMediaSettings() {
  SaveSettings({{"Media", "PlayMusic", MusicEnabled ? "1" : "0"},
                {"Media", "PlaySound", SoundEnabled ? "1" : "0"}});
}

void SaveFullScreenSetting() {
  SaveSettings({{"Screen", "FullScreen", FullScreen ? "1" : "0"}});
}

GamePlaces ChooseGamePlaces(const std::string& folder, bool folderWritable,
                            const std::string& configHome, const std::string& stateHome) {
  namespace fs = std::filesystem;
  GamePlaces places;
  const std::string shipped = folder + "/Options.ini";
  const std::string userLog = stateHome.empty() ? "" : stateHome + "/Log.txt";
  if (folderWritable) {
    places.configFile = shipped;
    places.logFile = folder + "/Log.txt";
    places.logFallback = userLog;
    return places;
  }
  places.logFile = userLog;
  places.configFile = shipped;
  if (configHome.empty()) return places;
  const std::string user = configHome + "/Options.ini";
  std::error_code error;
  struct stat st;
  if (::lstat(user.c_str(), &st) != 0) {
    // The first start from this folder: the player's own copy begins as the shipped file (none
    // shipped: the defaults, and nothing to save into, as beside the program). It is made whole
    // or not at all; without it the shipped file is read, and the saves say why they fail.
    std::string text, why;
    if (desktop::ReadSettingsFile(SettingsPath(shipped), text, why) != desktop::SettingsRead::Read)
      return places;
    fs::create_directories(configHome, error);
    if (!desktop::SaveSettingsFile(user, text, why)) {
      SaySettingsTrouble(why);
      return places;
    }
    // A read-only shipped file must not make the player's copy read-only.
    fs::permissions(user, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add,
                    error);
  }
  places.configFile = user;
  return places;
}

}  // namespace frostmite
