// Background music: a playlist of every Ogg file in the music folder, one random track looping.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "zengl_api.h"

namespace gg {

extern std::vector<zglPSound> Playlist;
// Index into Playlist of the track that plays; -1 when none.
extern int32_t CurrentTrack;

// The names of the Ogg files in Data/Music, sorted.
std::vector<std::string> ListMusicFiles();
void LoadMusic();
void StopMusic();
// Stops what plays and loops a random track of the playlist at half volume.
void PlayRandomMusic();
bool MusicPlaying();
// Playback speed of the running track (1 = normal); nothing while no track plays.
void SetMusicSpeed(float speed);

}  // namespace gg
