// The window's last mode, kept between runs in the player's config folder
// ($XDG_CONFIG_HOME/helixtrek/window.ini): full screen or not, and the size of the window.
#pragma once

#include <string>

#include "command_line.h"

namespace exgine {

struct WindowSettings {
  bool fullScreen = false;
  int width = 0, height = 0;  // the window's client size; 0 when never resized
};

// The file's place, or empty when the user has no home to keep it in.
std::string WindowSettingsPath();
// Lines "key=value"; unknown keys and bad values are skipped, so an old or hand-edited file
// never stops the game. Returns false when the file cannot be read.
bool LoadWindowSettings(const std::string& path, WindowSettings& settings);
// Creates the folder when needed; sets the three keys and keeps every other line, in a whole new
// file renamed over the old one. A file that could not be read is left alone. On failure `error`
// says why in one line.
bool SaveWindowSettings(const std::string& path, const WindowSettings& settings,
                        std::string& error);

// How the command line wants this run's window to start, over the kept settings; the window reads
// it when it is made. Nothing of it is kept unless the player switches with Alt+Enter.
void SetCommandLineWindow(const desktop::WindowChoice& choice);
const desktop::WindowChoice& CommandLineWindow();

}  // namespace exgine
