#include "command_line.h"
#include "game.h"
#include "window_settings.h"

int main(int argc, char** argv) {
  desktop::WindowChoice window;
  if (const int status = desktop::HandleCommandLine(argc, argv, "helixtrek", window); status >= 0)
    return status;
  exgine::SetCommandLineWindow(window);
  return helixtrek::RunGame();
}
