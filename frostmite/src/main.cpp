// Frostmite: a winter maze chase.
#include <unistd.h>

#include <cstdio>

#include "config.h"
#include "gamelog.h"
#include "paths.h"
#include "window.h"

int main() {
  using namespace frostmite;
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
  if (!CreateGameWindow(ScreenWidth, ScreenHeight, ScreenHerz, ScreenBits, FullScreen, VSync))
    EndAfterFailedStart();
  MainLoop();
  ShutdownGame();
  return 0;
}
