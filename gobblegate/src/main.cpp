/*
 * Handles the command line first; a negative status lets the game start.
 */
#include "command_line.h"
#include "u_game.h"

int main(int argc, char** argv) {
  desktop::WindowChoice window;
  if (const int status = desktop::HandleCommandLine(argc, argv, "gobblegate", window); status >= 0)
    return status;
  return gg::GameMain(window);
}
