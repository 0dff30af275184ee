/*
 * Plays one looping track picked at random from the Ogg files found in the music folder. LoadMusic
 * has to fill Playlist before PlayRandomMusic can choose from it; the choice is kept in
 * CurrentTrack, which the other calls act on.
 */
#include "u_music.h"

#include <algorithm>
#include <filesystem>

#include "u_files.h"
#include "u_game.h"
#include "zglHeader.h"

namespace gg {

std::vector<zglPSound> Playlist;
int32_t CurrentTrack = -1;

namespace {

bool IsOgg(const std::string& name) {
  if (name.size() < 4) return false;
  std::string ext = name.substr(name.size() - 4);
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  return ext == ".ogg";
}

}  // namespace

std::vector<std::string> ListMusicFiles() {
  std::vector<std::string> names;
  const std::string folder = ResolvePath("Data/Music");
  if (folder.empty()) return names;
  std::error_code ec;
  // With the error code given, a folder that cannot be opened yields an empty loop instead of an
  // exception.
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (IsOgg(name) && !entry.is_directory(ec)) names.push_back(name);
  }
  // The folder's own order is whatever the file system keeps; by name it is the same each run.
  std::sort(names.begin(), names.end());
  return names;
}

void LoadMusic() {
  for (const std::string& name : ListMusicFiles())
    Playlist.push_back(snd_LoadFromFile(("Data/Music/" + name).c_str(), 1));
}

void StopMusic() {
  if (CurrentTrack >= 0 && size_t(CurrentTrack) < Playlist.size())
    snd_Stop(Playlist[size_t(CurrentTrack)], 0);
  // Reset even when the index does not fit the playlist, so MusicPlaying turns false and
  // PlayRandomMusic with an empty playlist leaves nothing marked as playing.
  CurrentTrack = -1;
}

void PlayRandomMusic() {
  StopMusic();
  if (Playlist.empty()) return;
  CurrentTrack = Random(int32_t(Playlist.size()));
  zglPSound track = Playlist[size_t(CurrentTrack)];
  snd_Play(track, true, 0, 0, 0);
  snd_SetVolume(track, 0, 0.5f);
}

bool MusicPlaying() {
  return CurrentTrack >= 0;
}

void SetMusicSpeed(float speed) {
  if (CurrentTrack >= 0 && size_t(CurrentTrack) < Playlist.size())
    snd_SetSpeed(Playlist[size_t(CurrentTrack)], 0, speed);
}

}  // namespace gg
