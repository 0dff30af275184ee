#include "u_music.h"

namespace gg {

int32_t CurrentTrack = -1;

void LoadMusic() {}
void StopMusic() {
  CurrentTrack = -1;
}
void PlayRandomMusic() {}
bool MusicPlaying() {
  return CurrentTrack >= 0;
}
void SetMusicSpeed(float) {}

}  // namespace gg
