// Background music: a playlist of every Ogg file in the music folder, one random track looping.
#pragma once

#include <cstdint>

namespace gg {

extern int32_t CurrentTrack;

void LoadMusic();
void StopMusic();
void PlayRandomMusic();
bool MusicPlaying();
// Playback speed of the running track (1 = normal); nothing while no track plays.
void SetMusicSpeed(float speed);

}  // namespace gg
