/*
 * Keeps the screen mode, window size and language in a settings file that players may also edit by
 * hand. ReadScreenSettings starts from the defaults and replaces only what parses, while
 * WriteScreenSettings rereads the file and sets just its three screen keys in that text.
 */
#include "u_settings.h"

#include <strings.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "paths.h"
#include "settings_file.h"

namespace gg {

namespace {

// Accepts 0 to 16384 with nothing after the digits, so "800px" fails. On failure value is left as
// it was; stol throws for text that is no number or overflows, and the catch turns that into
// false.
bool ParseInt(const std::string& text, int32_t& value) {
  try {
    size_t used = 0;
    const long v = std::stol(text, &used);
    if (used != text.size() || v < 0 || v > 16384) return false;
    value = int32_t(v);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

// Empty when there is no user directory; WriteScreenSettings then returns false without touching
// the disk.
std::string SettingsPath() {
  const std::string dir = desktop::UserDir("XDG_CONFIG_HOME", "gobblegate");
  return dir.empty() ? std::string() : dir + "/settings.ini";
}

TScreenSettings ReadScreenSettings(const std::string& path) {
  TScreenSettings s;
  std::string text, error;
  if (desktop::ReadSettingsFile(path, text, error) == desktop::SettingsRead::Unreadable)
    std::fprintf(stderr, "gobblegate: %s; starting with the default screen\n", error.c_str());
  for (const auto& [key, value] : desktop::KeyLines(text)) {
    // A key a player writes by hand: "Language", "language" or "LANGUAGE" alike.
    if (strcasecmp(key.c_str(), "language") == 0) s.language = value;
    int32_t v = 0;
    if (!ParseInt(value, v)) continue;
    // Only 0 and 1 count; a value such as 2 leaves the earlier setting in place.
    if (key == "fullscreen" && v <= 1) s.fullScreen = v == 1;
    if (key == "window_width") s.windowWidth = v;
    if (key == "window_height") s.windowHeight = v;
  }
  return s;
}

bool WriteScreenSettings(const std::string& path, const TScreenSettings& s) {
  if (path.empty()) return false;
  std::string text, error;
  switch (desktop::ReadSettingsFile(path, text, error)) {
    case desktop::SettingsRead::Unreadable:
      // What the file holds is unknown: it is never written over.
      std::fprintf(stderr, "gobblegate: the screen is not kept: %s\n", error.c_str());
      return false;
    case desktop::SettingsRead::Missing:
      text = "# Gobblegate's screen as it was last left; Alt+Enter switches.\n";
      break;
    case desktop::SettingsRead::Read: break;
  }
  // The error code keeps a failed directory creation from throwing; the result of the save below
  // decides what is returned.
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  text = desktop::SetKeyLines(text, {{"fullscreen", s.fullScreen ? "1" : "0"},
                                     {"window_width", std::to_string(s.windowWidth)},
                                     {"window_height", std::to_string(s.windowHeight)}});
  if (desktop::SaveSettingsFile(path, text, error)) return true;
  std::fprintf(stderr, "gobblegate: the screen is not kept: %s\n", error.c_str());
  return false;
}

}  // namespace gg
