// Options.ini as any bytes: parsing, reading, writing back and reparsing must hold together.
#include <cstddef>
#include <cstdint>
#include <string>

#include "inifile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  frostmite::TiniFile ini("/nonexistent/Options.ini");
  ini.Parse(text);
  for (const char* key : {"Width", "Height", "Bit", "Herz", "Sync", "FullScreen"})
    (void)ini.ReadString("Screen", key);
  ini.WriteString("Media", "PlayMusic", "1");
  ini.WriteString("Media", "PlaySound", "0");
  // What the game writes it reads back as the same sections and keys. (The written switch need
  // not be the one read back: a key spelt in another letter case earlier in [Media] wins.)
  const std::string written = ini.Text();
  frostmite::TiniFile again("/nonexistent/Options.ini");
  again.Parse(written);
  if (again.Text() != written) __builtin_trap();
  return 0;
}
