#include "window_settings.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "paths.h"

namespace exgine {

std::string WindowSettingsPath() {
  const std::string dir = desktop::UserDir("XDG_CONFIG_HOME", "helixtrek");
  return dir.empty() ? std::string() : dir + "/window.ini";
}

bool LoadWindowSettings(const std::string& path, WindowSettings& settings) {
  std::ifstream file(path);
  if (!file) return false;
  std::string line;
  while (std::getline(file, line)) {
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = line.substr(0, eq);
    int value = 0;
    if (std::sscanf(line.c_str() + eq + 1, "%d", &value) != 1) continue;
    if (key == "fullscreen") settings.fullScreen = value != 0;
    // Sizes from another machine's desktop are clamped when the window is made.
    if (key == "width" && value > 0 && value <= 16384) settings.width = value;
    if (key == "height" && value > 0 && value <= 16384) settings.height = value;
  }
  return true;
}

bool SaveWindowSettings(const std::string& path, const WindowSettings& settings) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::create_directories(fs::path(path).parent_path(), ec);
  const std::string temp = path + ".new";
  {
    std::ofstream file(temp, std::ios::trunc);
    if (!file) return false;
    file << "fullscreen=" << (settings.fullScreen ? 1 : 0) << "\nwidth=" << settings.width
         << "\nheight=" << settings.height << "\n";
    if (!file.flush()) return false;
  }
  fs::rename(temp, path, ec);
  if (!ec) return true;
  fs::remove(temp, ec);
  return false;
}

}  // namespace exgine
