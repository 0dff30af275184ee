// Frostmite: a winter maze chase.
#include "config.h"
#include "platform.h"
#include "window.h"

int main() {
  using namespace frostmite;
  // Settings live beside the program; every other file is opened from the current folder.
  ConfigFileName = platform::ProgramFolder() + "\\" + "Options.ini";
  ReadConfig(ConfigFileName);
  if (!CreateGameWindow(ScreenWidth, ScreenHeight, ScreenHerz, ScreenBits, FullScreen, VSync))
    EndAfterFailedStart();
  MainLoop();
  ShutdownGame();
  return 0;
}
