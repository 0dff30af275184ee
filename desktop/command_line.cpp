#include "command_line.h"

#include <getopt.h>

#include <cstdio>
#include <cstdlib>

#ifndef ARCADE_VERSION
#error "ARCADE_VERSION comes from the project's version in the top CMakeLists.txt"
#endif

namespace desktop {

namespace {

enum OptionId { kHelp = 'h', kVersion = 'V', kFullScreen = 1000, kWindow };

bool ReadSide(const std::string& text, int& side) {
  if (text.empty() || text.size() > 5) return false;
  side = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    side = side * 10 + (c - '0');
  }
  return side >= kMinWindowSide && side <= kMaxWindowSide;
}

bool Set(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

}  // namespace

bool ParseWindowSize(const std::string& text, int& width, int& height) {
  const size_t x = text.find('x');
  if (x == std::string::npos) return false;
  int w = 0, h = 0;
  if (!ReadSide(text.substr(0, x), w) || !ReadSide(text.substr(x + 1), h)) return false;
  width = w;
  height = h;
  return true;
}

CommandLine ParseCommandLine(int argc, char* const argv[]) {
  static const option kOptions[] = {
      {"help", no_argument, nullptr, kHelp},
      {"version", no_argument, nullptr, kVersion},
      {"fullscreen", no_argument, nullptr, kFullScreen},
      {"window", optional_argument, nullptr, kWindow},
      {nullptr, 0, nullptr, 0},
  };
  CommandLine line;
  // optind 0 starts getopt afresh (the tests parse many lines in one process); '+' stops at the
  // first argument that is not an option instead of moving it to the end, ':' tells a missing
  // argument from an unknown option; opterr 0 leaves the messages to us.
  optind = 0;
  opterr = 0;
  for (;;) {
    const int id = getopt_long(argc, argv, "+:hV", kOptions, nullptr);
    if (id == -1) break;
    switch (id) {
      case kHelp: line.help = true; break;
      case kVersion: line.version = true; break;
      case kFullScreen: line.window = {WindowChoice::Mode::kFullScreen, 0, 0}; break;
      case kWindow: {
        // "--window 1024x768" as well as "--window=1024x768": a following word that is not an
        // option is the size.
        const char* size = optarg;
        if (!size && optind < argc && argv[optind][0] != '-') size = argv[optind++];
        line.window = {WindowChoice::Mode::kWindow, 0, 0};
        if (size && !ParseWindowSize(size, line.window.width, line.window.height)) {
          line.error = "not a window size: '" + std::string(size) + "' (WIDTHxHEIGHT, each " +
                       std::to_string(kMinWindowSide) + " to " + std::to_string(kMaxWindowSide) +
                       " pixels)";
          return line;
        }
        break;
      }
      default: {
        // The element getopt stopped at: "--fullscreen=1" is not understood any more than "-x".
        const std::string word = argv[optind - 1];
        if (optopt && word.rfind("--", 0) != 0)
          line.error = "unknown option '-" + std::string(1, static_cast<char>(optopt)) + "'";
        else if (word.find('=') != std::string::npos)
          line.error = "option '" + word.substr(0, word.find('=')) + "' takes no value";
        else
          line.error = "unknown option '" + word + "'";
        return line;
      }
    }
  }
  if (optind < argc) line.error = "unexpected argument '" + std::string(argv[optind]) + "'";
  return line;
}

std::string Usage(const std::string& program) {
  return "Usage: " + program + " [OPTION]\n" + "Plays " + program +
         " in a window or full screen.\n"
         "\n"
         "  --fullscreen     play full screen this time\n"
         "  --window[=WxH]   play in a window this time, of W x H pixels when given\n"
         "                   (e.g. --window 1024x768; each side " +
         std::to_string(kMinWindowSide) + " to " + std::to_string(kMaxWindowSide) +
         ")\n"
         "  -h, --help       show this help and exit\n"
         "  -V, --version    show the version and exit\n"
         "\n"
         "Without either, the game starts as it was left last time; Alt+Enter switches\n"
         "between window and full screen and is remembered. See " +
         program + "(6).\n";
}

bool DisplayAvailable(const std::string& program) {
  if (Set("DISPLAY") || Set("WAYLAND_DISPLAY") || Set("SDL_VIDEODRIVER")) return true;
  std::fprintf(stderr,
               "%s: no display to show the game on: neither DISPLAY nor WAYLAND_DISPLAY is set\n",
               program.c_str());
  return false;
}

int HandleCommandLine(int argc, char* const argv[], const std::string& program,
                      WindowChoice& choice) {
  const CommandLine line = ParseCommandLine(argc, argv);
  if (!line.error.empty()) {
    std::fprintf(stderr, "%s: %s\n%s", program.c_str(), line.error.c_str(), Usage(program).c_str());
    return 2;
  }
  if (line.help) {
    std::fputs(Usage(program).c_str(), stdout);
    return 0;
  }
  if (line.version) {
    std::printf("%s %s\n", program.c_str(), ARCADE_VERSION);
    return 0;
  }
  if (!DisplayAvailable(program)) return 1;
  // A run under the replay harness has the window its script gives it, whatever the line says.
  if (!Set("REPLAY_SCRIPT")) choice = line.window;
  return -1;
}

}  // namespace desktop
