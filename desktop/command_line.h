// What a game takes from its command line: --help, --version, and the window for this run
// (--fullscreen, --window[=WxH]). One parser for the three games, so they answer alike.
#pragma once

#include <string>

namespace desktop {

// How this run's window starts. kRemembered keeps what the player chose last time.
struct WindowChoice {
  enum class Mode { kRemembered, kFullScreen, kWindow };
  Mode mode = Mode::kRemembered;
  int width = 0, height = 0;  // with kWindow: the window's size, or 0 x 0 for the remembered one
};

// The sides --window accepts, in pixels.
inline constexpr int kMinWindowSide = 64;
inline constexpr int kMaxWindowSide = 16384;

struct CommandLine {
  bool help = false, version = false;
  WindowChoice window;
  std::string error;  // one line naming what was wrong; empty when all was understood
};

// Reads argv[1..argc) with getopt_long. The last of --fullscreen and --window counts.
CommandLine ParseCommandLine(int argc, char* const argv[]);

// "WIDTHxHEIGHT", each side within [kMinWindowSide, kMaxWindowSide].
bool ParseWindowSize(const std::string& text, int& width, int& height);

// The --help text of `program`.
std::string Usage(const std::string& program);

// What the game does before anything else: answers --help and --version on standard output,
// reports a mistake with the usage on standard error, and refuses to start where no window could
// be seen. Returns the exit status to end with, or -1 to go on and play with `choice` filled in
// (left kRemembered under the replay harness, REPLAY_SCRIPT, whose script decides the window).
int HandleCommandLine(int argc, char* const argv[], const std::string& program,
                      WindowChoice& choice);

// False, with one line on standard error naming DISPLAY and WAYLAND_DISPLAY, when neither is set
// and no video driver was asked for in SDL_VIDEODRIVER: SDL would then fall back to a driver that
// draws into memory, and the game would play on where nobody can see it.
bool DisplayAvailable(const std::string& program);

}  // namespace desktop
