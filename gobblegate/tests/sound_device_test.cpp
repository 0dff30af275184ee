// SDL's names for audio devices, as OpenAL knows them.
#include <gtest/gtest.h>

#include "zgl_audio.h"

namespace zgl {
namespace {

// Each row is one rule: names match in any case, spaces around a name are dropped, lists keep
// their order, "pipewire" comes through unchanged, and empty entries vanish, so ",," gives an
// empty string.
TEST(SoundDevice, SdlNamesBecomeOpenAlNames) {
  const struct {
    const char* sdl;
    const char* openal;
  } cases[] = {
      {"dummy", "null"},
      {"pulseaudio", "pulse"},
      {"alsa", "alsa"},
      {"disk", "wave"},
      {"pipewire", "pipewire"},
      {"ALSA", "alsa"},
      {"pulseaudio,alsa,dummy", "pulse,alsa,null"},
      {" alsa , dummy ", "alsa,null"},
      {"", ""},
      {",,", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(OpenAlDrivers(c.sdl), c.openal) << "'" << c.sdl << "'";
}

}  // namespace
}  // namespace zgl
