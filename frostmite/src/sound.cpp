#include "sound.h"

namespace frostmite {

std::uint32_t SoundSamples[8] = {};
std::uint32_t MusicSong = 0;
std::uint32_t MusicStream = 0;
int MusicChannel = -1;

// Being filled in: until then the game is silent and these do nothing.
bool InitSound() {
  return false;
}
void PlaySoundEffect(int) {}
void StartMusic(const std::string&) {}
void StartMusicStream(const std::string&) {}
void ShutdownSound() {}
std::string FmodErrorText(int) {
  return "Unknown error";
}

}  // namespace frostmite
