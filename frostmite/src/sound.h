// Sound effects and music. Six short effects play on game events, one piece of music loops from
// the first map load to exit. The switches MusicEnabled and SoundEnabled (screens.h) gate them.
#pragma once

#include <cstdint>
#include <string>

namespace frostmite {

// The effects, as indices into SoundSamples.
enum SoundEffect {
  kSoundPoint1 = 0,  // a point eaten: one of the three at random
  kSoundPoint2 = 1,
  kSoundPoint3 = 2,
  kSoundSuperPoint = 3,  // a super point eaten, or any bonus picked up
  kSoundLevelWon = 4,
  kSoundLifeLost = 5,  // a life lost, or the game lost
};
constexpr int kSoundEffectCount = 6;

// Sample handles: eight slots, 0..5 loaded (0 = not loaded; playing it does nothing).
extern std::uint32_t SoundSamples[8];
// The music: a module handle (0 when none), a stream handle (0 when none) and its channel.
extern std::uint32_t MusicSong;
extern std::uint32_t MusicStream;
extern int MusicChannel;

// Opens the sound system and loads the effects. Without a sound device this logs the failure and
// turns both switches off for the rest of the run. True when sound is up.
bool InitSound();
// Plays effect `index` (0..5) once on a free channel, if SoundEnabled.
void PlaySoundEffect(int index);
// Starts the looping music from data\music\<name>. A missing file is logged even when the music
// is switched off; with MusicEnabled off nothing plays for the whole run.
void StartMusic(const std::string& name);
// Opens `path` as a looping stream and plays it (closing any stream already open).
void StartMusicStream(const std::string& path);
// Stops the music and closes the sound system.
void ShutdownSound();
// The text for a sound library error code, as it goes into the log.
std::string FmodErrorText(int code);

}  // namespace frostmite
