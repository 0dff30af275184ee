// What the game does with the values of Options.ini (the syntax has its own target): the screen
// size read from any text must give a window size, the menu's hit boxes and the snow without an
// overflow, and a value that is no number or no size a window can have must leave the default.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "config.h"
#include "inifile.h"
#include "input_file.h"
#include "screens.h"
#include "window.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace frostmite;
  const std::string path = fuzz_input::WriteFile("frostmite_settings_fuzz.ini", data, size);
  if (path.empty()) return 0;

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
