#include "config.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "gamelog.h"
#include "inifile.h"
#include "platform.h"
#include "screens.h"
#include "window.h"

namespace frostmite {

std::string ConfigFileName;

std::string ReadConfigValue(const std::string& file, const std::string& section,
                            const std::string& key, const std::string& defaultValue) {
  const std::string path = platform::ResolvePath(file);
  if (!platform::FileExists(path)) return defaultValue;
  TiniFile ini(path);
  const std::string value = ini.ReadString(section, key);
  return value == "-1" ? defaultValue : value;
}

int ParseConfigInt(const std::string& text, int fallback) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  if (i == text.size()) return fallback;
  const char* begin = text.c_str() + i;
  if (*begin != '+' && *begin != '-' && (*begin < '0' || *begin > '9')) return fallback;
  char* end = nullptr;
  errno = 0;
  const long v = std::strtol(begin, &end, 10);
  if (end == begin || *end != '\0' || errno == ERANGE || v < INT_MIN || v > INT_MAX)
    return fallback;
  return static_cast<int>(v);
}

void ReadConfig(const std::string& file) {
  auto value = [&](const char* section, const char* key, const char* def) {
    return ReadConfigValue(file, section, key, def);
  };
  // A value that is no number counts as missing, and so does a size no window can have: the menu
  // is laid out from the right and bottom edges, and a size near the ends of int overflows there.
  auto size = [&](const char* key, const char* text, int fallback) {
    const int v = ParseConfigInt(value("Screen", key, text), fallback);
    return v >= 1 && v <= kMaxScreenSide ? v : fallback;
  };
  ScreenWidth = size("Width", "800", 800);
  ScreenHeight = size("Height", "600", 600);
  ScreenBits = ParseConfigInt(value("Screen", "Bit", "32"), 32);
  ScreenHerz = ParseConfigInt(value("Screen", "Herz", "60"), 60);
  VSync = value("Screen", "Sync", "1") == "1";
  FullScreen = value("Screen", "FullScreen", "0") == "1";
  CenterScreen = value("Screen", "CenterScreen", "1") == "1";
  MusicEnabled = value("Media", "PlayMusic", "0") == "1";
  SoundEnabled = value("Media", "PlaySound", "0") == "1";
  HalfWidth = ScreenWidth / 2;
  HalfHeight = ScreenHeight / 2;
}

void SaveMediaSettings() {
  const std::string path = platform::ResolvePath(ConfigFileName);
  if (!platform::FileExists(path)) return;
  TiniFile ini(path);
  ini.WriteString("Media", "PlayMusic", MusicEnabled ? "1" : "0");
  ini.WriteString("Media", "PlaySound", SoundEnabled ? "1" : "0");
  // The old file stays whole when the new one cannot be written; the switches still hold for
  // this run.
  if (!ini.UpdateFile()) LogWrite("ERROR: Unable to save " + ConfigFileName, true, true);
}

}  // namespace frostmite
