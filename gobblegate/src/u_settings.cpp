#include "u_settings.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "paths.h"

namespace gg {

namespace {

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

std::string SettingsPath() {
  const std::string dir = desktop::UserDir("XDG_CONFIG_HOME", "gobblegate");
  return dir.empty() ? std::string() : dir + "/settings.ini";
}

TScreenSettings ReadScreenSettings(const std::string& path) {
  TScreenSettings s;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    const size_t eq = line.find('=');
    if (eq == std::string::npos || line[0] == '#') continue;
    const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
    int32_t v = 0;
    if (!ParseInt(value, v)) continue;
    if (key == "fullscreen" && v <= 1) s.fullScreen = v == 1;
    if (key == "window_width") s.windowWidth = v;
    if (key == "window_height") s.windowHeight = v;
  }
  return s;
}

bool WriteScreenSettings(const std::string& path, const TScreenSettings& s) {
  if (path.empty()) return false;
  const std::filesystem::path file(path);
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  // Written aside and moved over the old file, so a game killed while writing leaves the old one.
  const std::string temp = path + ".new";
  {
    std::ofstream out(temp, std::ios::trunc);
    out << "# Gobblegate's screen as it was last left; Alt+Enter switches.\n"
        << "fullscreen=" << (s.fullScreen ? 1 : 0) << "\n"
        << "window_width=" << s.windowWidth << "\n"
        << "window_height=" << s.windowHeight << "\n";
    if (!out.flush()) return false;
  }
  return std::rename(temp.c_str(), path.c_str()) == 0;
}

}  // namespace gg
