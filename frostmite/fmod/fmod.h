// The sound library the game calls: FSOUND for samples and streams on numbered channels, FMUSIC
// for music modules (MOD, XM, S3M, IT). Mixing is done by SDL2_mixer in software.
//
// Every call records an error code that FSOUND_GetError returns until the next call; a call that
// succeeds records FMOD_ERR_NONE. Handles are 32-bit numbers, 0 meaning "none"; a handle from
// before FSOUND_Close is never valid again. File names are paths of this system.
//
// Under the replay harness the library reports what it does: "sound <file>" for every sample
// started, "sound-stop <file>" for a sample cut off by another started on its channel, "music
// <file>" when a stream or module starts and "music-stop <file>" when one is stopped or closed
// while playing. Samples ending on their own are not reported: they end in audio time, which the
// harness's virtual clock does not follow.
#pragma once

#include <cstdint>

// Error codes of FSOUND_GetError.
enum FMOD_ERRORS {
  FMOD_ERR_NONE = 0,
  FMOD_ERR_BUSY = 1,
  FMOD_ERR_UNINITIALIZED = 2,
  FMOD_ERR_INIT = 3,
  FMOD_ERR_ALLOCATED = 4,
  FMOD_ERR_PLAY = 5,
  FMOD_ERR_OUTPUT_FORMAT = 6,
  FMOD_ERR_COOPERATIVELEVEL = 7,
  FMOD_ERR_CREATEBUFFER = 8,
  FMOD_ERR_FILE_NOTFOUND = 9,
  FMOD_ERR_FILE_FORMAT = 10,
  FMOD_ERR_FILE_BAD = 11,
  FMOD_ERR_MEMORY = 12,
  FMOD_ERR_VERSION = 13,
  FMOD_ERR_INVALID_PARAM = 14,
  FMOD_ERR_NO_EAX = 15,
  FMOD_ERR_CHANNEL_ALLOC = 16,
  FMOD_ERR_RECORD = 17,
  FMOD_ERR_MEDIAPLAYER = 18,
};

// "Any free one", for sample slots and channels.
constexpr int FSOUND_FREE = -1;

// Mode bits of FSOUND_Sample_Load and FSOUND_Stream_Open. Only the loop bits change what is
// heard: the mixer converts every file to its own output format.
constexpr unsigned FSOUND_LOOP_OFF = 0x0001;
constexpr unsigned FSOUND_LOOP_NORMAL = 0x0002;
constexpr unsigned FSOUND_8BITS = 0x0008;
constexpr unsigned FSOUND_16BITS = 0x0010;
constexpr unsigned FSOUND_MONO = 0x0020;
constexpr unsigned FSOUND_STEREO = 0x0040;
constexpr unsigned FSOUND_UNSIGNED = 0x0080;
constexpr unsigned FSOUND_SIGNED = 0x0100;
constexpr unsigned FSOUND_2D = 0x2000;

using FSOUND_SAMPLE = uint32_t;
using FSOUND_STREAM = uint32_t;
using FMUSIC_MODULE = uint32_t;
struct FSOUND_DSPUNIT;

// Opens the output device: `mixrate` Hz, stereo, `maxChannels` (1..1024) channels mixed in
// software. Fails with FMOD_ERR_BUSY when already open, FMOD_ERR_INVALID_PARAM for a rate or
// channel count out of range, FMOD_ERR_INIT when there is no usable output device.
bool FSOUND_Init(int mixrate, int maxChannels, unsigned int flags);
// Stops everything and frees every sample, stream and module. Harmless when not open.
void FSOUND_Close();
int FSOUND_GetError();

// Volume of all samples and streams, 0..255 (255 at start). Modules are scaled by it too.
bool FSOUND_SetSFXMasterVolume(int volume);
int FSOUND_GetSFXMasterVolume();

// Loads (decodes) a sound file into sample slot `index` (FSOUND_FREE: the first empty one; a slot
// in use is freed first). `offset` bytes of the file are skipped and, when `length` > 0, only
// that many are read. Returns the handle, 0 on failure (FMOD_ERR_FILE_NOTFOUND,
// FMOD_ERR_FILE_FORMAT, FMOD_ERR_FILE_BAD, FMOD_ERR_INVALID_PARAM).
FSOUND_SAMPLE FSOUND_Sample_Load(int index, const char* name, unsigned int mode, int offset,
                                 int length);
// Plays a sample once (or looping, if loaded with FSOUND_LOOP_NORMAL) on `channel`, or on the
// lowest free channel with FSOUND_FREE. A sound already on a chosen channel is cut off. Returns
// the channel, -1 on failure (FMOD_ERR_INVALID_PARAM for a bad handle or channel,
// FMOD_ERR_CHANNEL_ALLOC when every channel is busy or the chosen one carries a stream).
int FSOUND_PlaySound(int channel, FSOUND_SAMPLE sample);
// Whether a channel is sounding (a sample or a stream).
bool FSOUND_IsPlaying(int channel);

// Music modules. Returns 0 with FMOD_ERR_FILE_FORMAT for a file that is not a module (an MP3,
// say) and FMOD_ERR_FILE_NOTFOUND for one that cannot be opened.
FMUSIC_MODULE FMUSIC_LoadSong(const char* name);
// Starts a module looping. Only one module or stream plays at a time: FMOD_ERR_PLAY otherwise.
bool FMUSIC_PlaySong(FMUSIC_MODULE song);
// The module's own volume, 0..256.
bool FMUSIC_SetMasterVolume(FMUSIC_MODULE song, int volume);
bool FMUSIC_IsPlaying(FMUSIC_MODULE song);
bool FMUSIC_StopSong(FMUSIC_MODULE song);
bool FMUSIC_FreeSong(FMUSIC_MODULE song);

// Opens a file to be decoded while it plays. Returns 0 on failure (as FSOUND_Sample_Load).
FSOUND_STREAM FSOUND_Stream_Open(const char* name, unsigned int mode, int offset, int length);
// Starts a stream on `channel` (or the lowest free one), looping if opened with
// FSOUND_LOOP_NORMAL. The channel is the stream's until it ends or is closed. Returns the
// channel, negative on failure (FMOD_ERR_PLAY while another stream or module plays).
int FSOUND_Stream_Play(int channel, FSOUND_STREAM stream);
bool FSOUND_Stream_Close(FSOUND_STREAM stream);

// The spectrum analysis unit: off after FSOUND_Init; while on, it watches everything mixed.
FSOUND_DSPUNIT* FSOUND_DSP_GetFFTUnit();
bool FSOUND_DSP_SetActive(FSOUND_DSPUNIT* unit, bool active);
bool FSOUND_DSP_GetActive(FSOUND_DSPUNIT* unit);
// The spectrum of the last 1024 mixed samples (mono), as 512 magnitudes 0..1 from 0 Hz up in steps
// of mixrate / 1024; a full-scale sine reads about 1. Null (FMOD_ERR_PLAY) while the unit is off.
// The array stays valid until the next call.
const float* FSOUND_DSP_GetSpectrum();
