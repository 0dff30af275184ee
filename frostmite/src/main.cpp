// Frostmite: a winter maze chase.
#include <unistd.h>

#include <cstdio>

#include "command_line.h"
#include "config.h"
#include "gamelog.h"
#include "paths.h"
#include "window.h"

int main(int argc, char** argv) {
  using namespace frostmite;
  desktop::WindowChoice choice;
  if (const int status = desktop::HandleCommandLine(argc, argv, "frostmite", choice); status >= 0)
    return status;
  // Every data file is named from the game's own folder, wherever the game was started from.
  const std::string folder = desktop::ExecutableDir();
  if (!folder.empty() && ::chdir(folder.c_str()) != 0) std::perror(folder.c_str());
  const GamePlaces places =
      ChooseGamePlaces(folder.empty() ? "." : folder, ::access(".", W_OK) == 0,
                       desktop::UserDir("XDG_CONFIG_HOME", "frostmite"),
                       desktop::UserDir("XDG_STATE_HOME", "frostmite"));
  ConfigFileName = places.configFile;
  LogFileName = places.logFile;
  LogFallbackFileName = places.logFallback;
  ReadConfig(ConfigFileName);
  StartLanguage((folder.empty() ? std::string(".") : folder) + "/locale");
  // The command line says how this run starts and nothing more: Options.ini keeps the mode until
  // the player switches with Alt+Enter. --window WxH sizes the window; the picture keeps the size
  // Options.ini gives it and is scaled into the window.
  if (choice.mode == desktop::WindowChoice::Mode::kFullScreen) FullScreen = true;
  if (choice.mode == desktop::WindowChoice::Mode::kWindow) {
    FullScreen = false;
    WindowWidth = choice.width;
    WindowHeight = choice.height;
  }
  if (!CreateGameWindow(ScreenWidth, ScreenHeight, ScreenHerz, ScreenBits, FullScreen, VSync))
    EndAfterFailedStart();
  MainLoop();
  ShutdownGame();
  return 0;
}
