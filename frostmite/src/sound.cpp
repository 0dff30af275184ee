#include "sound.h"

namespace frostmite {

// Sound comes with its own issue; until then the game is silent and these do nothing.
bool InitSound() {
  return false;
}
void PlaySoundEffect(int) {}
void StartMusic(const std::string&) {}
void ShutdownSound() {}

}  // namespace frostmite
