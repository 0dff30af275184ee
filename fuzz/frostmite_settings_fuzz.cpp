// What the game does with the values of Options.ini (the syntax has its own target): the screen
// size read from any text must give a window size, the menu's hit boxes and the snow without an
// overflow, and a value that is no number or no size a window can have must leave the default.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "config.h"
#include "inifile.h"
#include "screens.h"
#include "window.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace frostmite;
  static const std::string path =
      "/tmp/frostmite_settings_fuzz_" + std::to_string(getpid()) + ".ini";
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);

  ReadConfig(path);
  TiniFile ini(path);
  const std::string width = ini.ReadString("Screen", "Width");
  const std::optional<int> number = ParseConfigNumber(width);
  const bool usable = number && *number >= 205 && *number <= 8192;
  if (ScreenWidth != (usable ? *number : 800)) __builtin_trap();
  if (HalfWidth != ScreenWidth / 2 || HalfHeight != ScreenHeight / 2) __builtin_trap();

  for (int i = 0; i < 3; ++i) (void)MouseIn(MenuItemBox(i));
  for (THitBox (*box)() : {MusicSwitchBox, SoundSwitchBox, BackBox, ApplyBox, NoBox, YesBox})
    (void)MouseIn(box());
  ScatterSnowflakes();
  return 0;
}
