/*
 * Loads and saves the window's mode and size through the desktop settings helpers, and holds the
 * command line's choice for this run in one variable.
 */
#include "window_settings.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "paths.h"
#include "settings_file.h"

namespace exgine {

namespace {
desktop::WindowChoice lineWindow;
}  // namespace

void SetCommandLineWindow(const desktop::WindowChoice& choice) {
  lineWindow = choice;
}

const desktop::WindowChoice& CommandLineWindow() {
  return lineWindow;
}

std::string WindowSettingsPath() {
  const std::string dir = desktop::UserDir("XDG_CONFIG_HOME", "helixtrek");
  return dir.empty() ? std::string() : dir + "/window.ini";
}

// A key that is absent or out of range leaves its field as the caller set it, so `settings` should
// arrive holding the defaults.
bool LoadWindowSettings(const std::string& path, WindowSettings& settings) {
  std::string text, error;
  switch (desktop::ReadSettingsFile(path, text, error)) {
    case desktop::SettingsRead::Missing: return false;
    case desktop::SettingsRead::Unreadable:
      std::fprintf(stderr, "exgine: %s; the window starts as it is made\n", error.c_str());
      return false;
    case desktop::SettingsRead::Read: break;
  }
  // KeyLines gets the whole file's `text`; the one bound in the loop is a single value and hides
  // it.
  for (const auto& [key, text] : desktop::KeyLines(text)) {
    int value = 0;
    // Only a leading number is needed: "800px" reads as 800, while "wide" is skipped.
    if (std::sscanf(text.c_str(), "%d", &value) != 1) continue;
    if (key == "fullscreen") settings.fullScreen = value != 0;
    // Sizes from another machine's desktop are clamped when the window is made.
    if (key == "width" && value > 0 && value <= 16384) settings.width = value;
    if (key == "height" && value > 0 && value <= 16384) settings.height = value;
  }
  return true;
}

bool SaveWindowSettings(const std::string& path, const WindowSettings& settings,
                        std::string& error) {
  std::string text;
  // What an unreadable file holds is unknown: it is never written over.
  if (desktop::ReadSettingsFile(path, text, error) == desktop::SettingsRead::Unreadable)
    return false;
  // With `ec` a failure here does not throw; the result is not looked at, so the save below
  // decides the outcome.
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  text = desktop::SetKeyLines(text, {{"fullscreen", settings.fullScreen ? "1" : "0"},
                                     {"width", std::to_string(settings.width)},
                                     {"height", std::to_string(settings.height)}});
  return desktop::SaveSettingsFile(path, text, error);
}

}  // namespace exgine
