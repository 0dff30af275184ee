// Which sound output the engine asks OpenAL for. Players and scripts choose the audio device of
// SDL programs with SDL_AUDIODRIVER; OpenAL reads ALSOFT_DRIVERS instead. The engine honours
// both: OpenAL's own variable when set, else SDL's names turned into OpenAL's.
#pragma once

#include <string>

namespace zgl {

// OpenAL's driver list for an SDL_AUDIODRIVER value (one name or a comma-separated list):
// "dummy" is OpenAL's "null", "pulseaudio" its "pulse", "disk" its "wave"; other names are the
// same in both. Empty for an empty value.
std::string OpenAlDrivers(const std::string& sdlAudioDriver);

}  // namespace zgl
