/*
 * Plays short effects from preloaded samples and one piece of looping music through FMOD.
 * InitSound has to run first, since it opens the device and fills the handles that PlaySoundEffect
 * picks by index. StartMusic tries its file as a music module and falls back to StartMusicStream
 * for anything else. A handle of 0 stands for nothing loaded, so a missing file costs silence and
 * not the run. ShutdownSound resets the shared handles and closes the device.
 */
#include "sound.h"

#include <cstdio>

#include "fmod.h"
#include "gamelog.h"
#include "platform.h"
#include "screens.h"

namespace frostmite {

std::uint32_t SoundSamples[8] = {};
std::uint32_t MusicSong = 0;
std::uint32_t MusicStream = 0;
int MusicChannel = -1;

namespace {

// The order must match SoundEffect, because entry i is loaded into slot i: kSoundLevelWon is 4 and
// so plays sound512.mp3.
const char* const kEffectFiles[kSoundEffectCount] = {
    "data\\sound\\sound507.mp3", "data\\sound\\sound508.mp3", "data\\sound\\sound509.mp3",
    "data\\sound\\sound510.mp3", "data\\sound\\sound512.mp3", "data\\sound\\sound515.mp3"};

void Log(const std::string& text) {
  LogWrite(text, true, true);
}

}  // namespace

bool InitSound() {
  try {
    if (!FSOUND_Init(44100, 32, 0)) {
      Log("ERROR: Unable to Init Sound Engine!");
      // FMOD keeps only its last error, so the code is read before FSOUND_Close is called.
      Log(FmodErrorText(FSOUND_GetError()));
      std::fprintf(stderr, "frostmite: no sound device could be opened; playing silent\n");
      FSOUND_Close();
      // No sound this run: the settings screen shows both switches off.
      MusicEnabled = false;
      SoundEnabled = false;
      return false;
    }
    FSOUND_SetSFXMasterVolume(200);
    // Fills slots 0 to 5; slots 6 and 7 keep the handle 0.
    for (int i = 0; i < kSoundEffectCount; ++i) {
      const std::string real = platform::ResolvePath(kEffectFiles[i]);
      SoundSamples[i] = FSOUND_Sample_Load(FSOUND_FREE, real.c_str(), FSOUND_2D, 0, 0);
      // A missing effect stays silent; the game goes on with the empty handle.
      if (SoundSamples[i] == 0 && FSOUND_GetError() == FMOD_ERR_FILE_NOTFOUND)
        platform::ReportMissingFile(kEffectFiles[i]);
    }
    // True means that the device is open, not that each effect was loaded.
    return true;
  } catch (...) {
    return false;
  }
}

void PlaySoundEffect(int index) {
  if (!SoundEnabled) return;
  // The bound is the array's eight slots, not the six effects: 6 and 7 pass and reach FMOD with
  // handle 0, while -1 and 8 stop here.
  if (index < 0 || index >= static_cast<int>(std::size(SoundSamples))) return;
  FSOUND_PlaySound(FSOUND_FREE, SoundSamples[index]);
}

void StartMusic(const std::string& name) {
  try {
    const std::string path = "data\\music\\" + name;
    if (!platform::FileExists(path)) {
      Log("ERROR: Sound Engine[File \"" + path + "\"] not found!");
      platform::ReportMissingFile(path);
      return;
    }
    if (!MusicEnabled) return;  // no music this run, even if switched on later
    // The resolved name is only for FMOD. StartMusicStream gets the game's own path, resolves it
    // itself and names it in the log.
    const std::string real = platform::ResolvePath(path);
    MusicSong = FMUSIC_LoadSong(real.c_str());
    if (MusicSong != 0) {
      FMUSIC_PlaySong(MusicSong);
      FMUSIC_SetMasterVolume(MusicSong, 100);
    } else {
      // An MP3 is not a music module: the usual case.
      StartMusicStream(path);
    }
  } catch (...) {
    Log("ERROR: Sound Engine[PlayMusic]!");
  }
}

static_assert((FSOUND_LOOP_NORMAL | FSOUND_16BITS | FSOUND_MONO | FSOUND_SIGNED) == 0x132);

void StartMusicStream(const std::string& path) {
  // Zeroing the handle along with closing it means a failed open below cannot leave a closed
  // stream's handle behind.
  if (MusicStream != 0) {
    FSOUND_Stream_Close(MusicStream);
    MusicStream = 0;
  }
  const std::string real = platform::ResolvePath(path);
  MusicStream = FSOUND_Stream_Open(
      real.c_str(), FSOUND_LOOP_NORMAL | FSOUND_16BITS | FSOUND_MONO | FSOUND_SIGNED, 0, 0);
  if (MusicStream == 0) {
    Log(FmodErrorText(FSOUND_GetError()));
    // The sound system's reason alone does not say which file a player should replace.
    Log("ERROR: Sound Engine[File \"" + path + "\"] cannot be played");
    return;
  }
  MusicChannel = FSOUND_Stream_Play(FSOUND_FREE, MusicStream);
  // A negative channel means the stream opened but did not start. MusicStream stays set, so a
  // later StartMusicStream call still closes it.
  if (MusicChannel < 0) Log(FmodErrorText(FSOUND_GetError()));
}

void ShutdownSound() {
  // The module is stopped and freed while the sound system is still open, which is why
  // FSOUND_Close comes last.
  if (MusicSong != 0) {
    FMUSIC_StopSong(MusicSong);
    FMUSIC_FreeSong(MusicSong);
    MusicSong = 0;
  }
  for (std::uint32_t& handle : SoundSamples) handle = 0;  // freed with the sound system
  MusicStream = 0;                                        // likewise
  MusicChannel = -1;
  FSOUND_DSP_SetActive(FSOUND_DSP_GetFFTUnit(), false);
  FSOUND_Close();
}

// Codes without a case of their own give "Unknown error", so the log gets a line whatever FMOD
// returns.
std::string FmodErrorText(int code) {
  switch (code) {
    case FMOD_ERR_NONE: return "No errors";
    case FMOD_ERR_BUSY:
      return "Cannot call this command after FSOUND_Init.  Call FSOUND_Close first";
    case FMOD_ERR_UNINITIALIZED: return "This command failed because FSOUND_Init was not called";
    case FMOD_ERR_INIT: return "Error initializing output device";
    case FMOD_ERR_ALLOCATED: return "The output device is already in use and cannot be reused";
    case FMOD_ERR_PLAY: return "Playing the sound failed";
    case FMOD_ERR_OUTPUT_FORMAT:
      return "Soundcard does not support the features needed for this soundsystem (16bit stereo "
             "output)";
    case FMOD_ERR_COOPERATIVELEVEL: return "Error setting cooperative level for hardware";
    case FMOD_ERR_CREATEBUFFER: return "Error creating hardware sound buffer";
    case FMOD_ERR_FILE_NOTFOUND: return "File not found";
    case FMOD_ERR_FILE_FORMAT: return "Unknown file format";
    case FMOD_ERR_FILE_BAD: return "Error loading file";
    case FMOD_ERR_MEMORY: return "Not enough memory or resources";
    case FMOD_ERR_VERSION: return "The version number of this file format is not supported";
    case FMOD_ERR_INVALID_PARAM: return "An invalid parameter was passed to this function";
    case FMOD_ERR_NO_EAX:
      return "Tried to use an EAX command on a non EAX enabled channel or output";
    case FMOD_ERR_CHANNEL_ALLOC: return "Failed to allocate a new channel";
    case FMOD_ERR_RECORD: return "Recording is not supported on this machine";
    case FMOD_ERR_MEDIAPLAYER: return "Required Mediaplayer codec is not installed";
    default: return "Unknown error";
  }
}

}  // namespace frostmite
