// Sound effects and music.
#pragma once

#include <string>

namespace frostmite {

bool InitSound();
void PlaySoundEffect(int index);
void StartMusic(const std::string& name);
void ShutdownSound();

}  // namespace frostmite
