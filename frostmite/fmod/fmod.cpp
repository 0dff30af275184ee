#include "fmod.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <complex>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "replay.h"
#include "sdl_sound.h"

// The spectrum analysis unit: while active, the mixer hands it every buffer it has mixed and it
// keeps the latest window of mono samples.
struct FSOUND_DSPUNIT {
  std::atomic<bool> active{false};
  std::mutex lock;
  std::array<float, 1024> window{};  // a ring, oldest sample at `next`
  size_t next = 0;
  int channels = 2;
  std::array<float, 512> spectrum{};
};

namespace {

// Handles: kind in the top 2 bits, a serial number in the next 14 (so that a handle of something
// freed does not name what later takes its slot), slot + 1 below.
enum HandleKind : uint32_t { kSample = 1, kStream = 2, kSong = 3 };
constexpr int kMaxSlots = 0xFFFF;
constexpr int kMaxChannels = 1024;
// Mixer group tags: channels free for samples, and the one a stream holds.
constexpr int kSampleGroup = 0;
constexpr int kStreamGroup = 1;
// Headroom: the mixer sums the music and the samples and cuts off what goes over full scale; a
// sample over the music at their full volumes came within a hair of it. Both go to the mixer 2 dB
// down; the volumes the game sets and reads back are its own.
constexpr double kHeadroom = 0.79;

// A volume from 0 to 1 as the mixer takes it, with the headroom.
int MixerVolume(double share) {
  return static_cast<int>(std::lround(MIX_MAX_VOLUME * kHeadroom * share));
}

struct Sample {
  Mix_Chunk* chunk = nullptr;
  std::string name;
  bool loop = false;
  uint32_t serial = 0;
};

struct Music {
  Mix_Music* music = nullptr;
  std::vector<uint8_t> bytes;  // the file part it decodes from, when only a part was asked for
  std::string name;
  bool loop = false;
  bool used = false;
  uint32_t serial = 0;
};

int lastError = FMOD_ERR_NONE;
bool open = false;
uint32_t serialCounter = 0;
int channelCount = 0;
int sfxVolume = 255;
std::vector<Sample> samples;
std::vector<Music> streams, songs;
// What each channel last started: a sample slot, or -1.
std::vector<int> channelSample;
// The stream or module that owns the mixer's music slot (-1: none), and the stream's channel.
int playingStream = -1, playingSong = -1, streamChannel = -1;
int songVolume = 256;
FSOUND_DSPUNIT fftUnit;

bool Fail(int code) {
  lastError = code;
  return false;
}

bool Ok() {
  lastError = FMOD_ERR_NONE;
  return true;
}

// Never 0: that is the serial of an empty slot.
uint32_t NextSerial() {
  serialCounter = serialCounter % 0x3FFF + 1;
  return serialCounter;
}

uint32_t MakeHandle(HandleKind kind, int slot, uint32_t serial) {
  return (static_cast<uint32_t>(kind) << 30) | (serial << 16) | static_cast<uint32_t>(slot + 1);
}

// The slot a handle names, or -1 when it is not a live handle of that kind.
template <typename T>
int SlotOf(uint32_t handle, HandleKind kind, const std::vector<T>& list) {
  if (handle == 0 || (handle >> 30) != kind) return -1;
  const int slot = static_cast<int>(handle & 0xFFFF) - 1;
  if (slot < 0 || static_cast<size_t>(slot) >= list.size()) return -1;
  return list[slot].serial == ((handle >> 16) & 0x3FFF) ? slot : -1;
}

void Trace(const char* kind, const std::string& detail) {
  if (replay::Active()) replay::Trace(kind, detail);
}

// Reads `length` bytes (0: to the end) from `offset` of a file. False with the error set.
bool ReadPart(const char* name, int offset, int length, std::vector<uint8_t>& out) {
  FILE* f = std::fopen(name, "rb");
  if (!f)
    return Fail(errno == ENOENT || errno == ENOTDIR ? FMOD_ERR_FILE_NOTFOUND : FMOD_ERR_FILE_BAD);
  bool ok = std::fseek(f, offset, SEEK_SET) == 0;
  if (ok) {
    uint8_t buf[65536];
    size_t n;
    while ((length == 0 || out.size() < static_cast<size_t>(length)) &&
           (n = std::fread(buf, 1, sizeof buf, f)) > 0)
      out.insert(out.end(), buf, buf + n);
    if (length > 0 && out.size() > static_cast<size_t>(length)) out.resize(length);
    ok = !std::ferror(f);
  }
  std::fclose(f);
  if (!ok) return Fail(FMOD_ERR_FILE_BAD);
  if (out.empty()) return Fail(FMOD_ERR_FILE_FORMAT);
  return true;
}

// Opens a file (or a part of it) for the mixer's music slot. Null with the error set.
Mix_Music* OpenMusic(const char* name, int offset, int length, std::vector<uint8_t>& bytes) {
  if (!name || offset < 0 || length < 0) return Fail(FMOD_ERR_INVALID_PARAM), nullptr;
  SDL_RWops* rw = nullptr;
  if (offset == 0 && length == 0) {
    FILE* probe = std::fopen(name, "rb");
    if (!probe)
      return Fail(errno == ENOENT || errno == ENOTDIR ? FMOD_ERR_FILE_NOTFOUND : FMOD_ERR_FILE_BAD),
             nullptr;
    std::fclose(probe);
    rw = SDL_RWFromFile(name, "rb");
  } else {
    if (!ReadPart(name, offset, length, bytes)) return nullptr;
    rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  }
  if (!rw) return Fail(FMOD_ERR_FILE_BAD), nullptr;
  Mix_Music* music = Mix_LoadMUS_RW(rw, 1);
  if (!music) return Fail(FMOD_ERR_FILE_FORMAT), nullptr;
  return music;
}

int FreeSlot(std::vector<Music>& list) {
  for (size_t i = 0; i < list.size(); ++i)
    if (!list[i].used) return static_cast<int>(i);
  if (list.size() >= kMaxSlots) return -1;
  list.emplace_back();
  return static_cast<int>(list.size()) - 1;
}

void ApplyMusicVolume() {
  double volume = sfxVolume / 255.0;
  if (playingSong >= 0) volume = volume * songVolume / 256.0;
  Mix_VolumeMusic(MixerVolume(volume));
}

// A stream that has played out gives its channel back.
void ReleaseEndedMusic() {
  if ((playingStream >= 0 || playingSong >= 0) && !Mix_PlayingMusic()) {
    if (streamChannel >= 0) Mix_GroupChannel(streamChannel, kSampleGroup);
    playingStream = playingSong = streamChannel = -1;
  }
}

// Stops whatever holds the music slot, reporting it.
void StopMusic() {
  ReleaseEndedMusic();
  const Music* m = playingStream >= 0 ? &streams[playingStream]
                   : playingSong >= 0 ? &songs[playingSong]
                                      : nullptr;
  if (!m) return;
  Trace("music-stop", m->name);
  Mix_HaltMusic();
  if (streamChannel >= 0) Mix_GroupChannel(streamChannel, kSampleGroup);
  playingStream = playingSong = streamChannel = -1;
}

void FreeMusic(Music& m) {
  if (m.music) Mix_FreeMusic(m.music);
  m = Music{};
}

// A channel for a sample or stream: `wanted`, or the lowest free one. -1 with the error set.
int ChooseChannel(int wanted) {
  ReleaseEndedMusic();
  if (wanted == FSOUND_FREE) {
    const int c = Mix_GroupAvailable(kSampleGroup);
    if (c < 0) Fail(FMOD_ERR_CHANNEL_ALLOC);
    return c;
  }
  if (wanted < 0 || wanted >= channelCount) return Fail(FMOD_ERR_INVALID_PARAM), -1;
  if (wanted == streamChannel) return Fail(FMOD_ERR_CHANNEL_ALLOC), -1;
  return wanted;
}

// Cuts off the sample on a channel, reporting it.
void CutChannel(int channel) {
  if (!Mix_Playing(channel)) return;
  const int slot = channelSample[channel];
  Mix_HaltChannel(channel);
  if (slot >= 0 && static_cast<size_t>(slot) < samples.size())
    Trace("sound-stop", samples[slot].name);
}

// Runs on the mixer's thread with each mixed buffer (signed 16-bit, interleaved).
void AnalyseMix(void*, Uint8* stream, int bytes) {
  if (!fftUnit.active) return;
  std::lock_guard<std::mutex> hold(fftUnit.lock);
  const int16_t* pcm = reinterpret_cast<const int16_t*>(stream);
  const int frames = bytes / static_cast<int>(sizeof(int16_t)) / fftUnit.channels;
  for (int f = 0; f < frames; ++f) {
    float sum = 0;
    for (int c = 0; c < fftUnit.channels; ++c) sum += pcm[f * fftUnit.channels + c];
    fftUnit.window[fftUnit.next] = sum / (32768.0f * fftUnit.channels);
    fftUnit.next = (fftUnit.next + 1) % fftUnit.window.size();
  }
}

// In-place radix-2 transform of a power-of-two length.
void Fft(std::vector<std::complex<float>>& a) {
  const size_t n = a.size();
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  for (size_t len = 2; len <= n; len <<= 1) {
    const float angle = -2.0f * static_cast<float>(M_PI) / static_cast<float>(len);
    const std::complex<float> step(std::cos(angle), std::sin(angle));
    for (size_t i = 0; i < n; i += len) {
      std::complex<float> w(1);
      for (size_t k = 0; k < len / 2; ++k, w *= step) {
        const std::complex<float> u = a[i + k], v = a[i + k + len / 2] * w;
        a[i + k] = u + v;
        a[i + k + len / 2] = u - v;
      }
    }
  }
}

}  // namespace

namespace {

// The audio backends tried one by one report every device they cannot open on standard error
// (eight lines on a machine without a sound card); the caller says what it means in one line.
class QuietStandardError {
 public:
  QuietStandardError() {
    std::fflush(stderr);
    saved_ = ::dup(2);
    if (FILE* null = std::fopen("/dev/null", "w")) {
      if (saved_ >= 0) ::dup2(fileno(null), 2);
      std::fclose(null);
    }
  }
  ~QuietStandardError() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    ::dup2(saved_, 2);
    ::close(saved_);
  }

 private:
  int saved_ = -1;
};

}  // namespace

bool FSOUND_Init(int mixrate, int maxChannels, unsigned int) {
  if (open) return Fail(FMOD_ERR_BUSY);
  if (mixrate < 4000 || mixrate > 65535 || maxChannels <= 0 || maxChannels > kMaxChannels)
    return Fail(FMOD_ERR_INVALID_PARAM);
  {
    QuietStandardError quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return Fail(FMOD_ERR_INIT);
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_MOD | MIX_INIT_OGG);
    replay::CaptureSdlSound();
    if (Mix_OpenAudio(mixrate, AUDIO_S16SYS, 2, 1024) != 0) {
      Mix_Quit();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return Fail(FMOD_ERR_INIT);
    }
  }
  channelCount = Mix_AllocateChannels(maxChannels);
  Mix_GroupChannels(0, channelCount - 1, kSampleGroup);
  channelSample.assign(channelCount, -1);
  sfxVolume = 255;
  songVolume = 256;
  Mix_MasterVolume(MixerVolume(1));
  Mix_VolumeMusic(MixerVolume(1));
  fftUnit.active = false;
  {
    int frequency = 0, channels = 2;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    std::lock_guard<std::mutex> hold(fftUnit.lock);
    fftUnit.channels = channels > 0 ? channels : 2;
    fftUnit.window.fill(0);
    fftUnit.next = 0;
  }
  Mix_SetPostMix(AnalyseMix, nullptr);
  open = true;
  return Ok();
}

void FSOUND_Close() {
  if (!open) return;
  StopMusic();
  Mix_HaltChannel(-1);
  for (Sample& s : samples)
    if (s.chunk) Mix_FreeChunk(s.chunk);
  for (Music& m : streams) FreeMusic(m);
  for (Music& m : songs) FreeMusic(m);
  samples.clear();
  streams.clear();
  songs.clear();
  channelSample.clear();
  channelCount = 0;
  Mix_SetPostMix(nullptr, nullptr);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  open = false;
}

int FSOUND_GetError() {
  return lastError;
}

bool FSOUND_SetSFXMasterVolume(int volume) {
  if (!open) return Fail(FMOD_ERR_UNINITIALIZED);
  if (volume < 0 || volume > 255) return Fail(FMOD_ERR_INVALID_PARAM);
  sfxVolume = volume;
  Mix_MasterVolume(MixerVolume(volume / 255.0));
  ApplyMusicVolume();
  return Ok();
}

int FSOUND_GetSFXMasterVolume() {
  return sfxVolume;
}

FSOUND_SAMPLE FSOUND_Sample_Load(int index, const char* name, unsigned int mode, int offset,
                                 int length) {
  if (!open) return Fail(FMOD_ERR_UNINITIALIZED), 0;
  if (!name || index < FSOUND_FREE || index >= kMaxSlots || offset < 0 || length < 0)
    return Fail(FMOD_ERR_INVALID_PARAM), 0;
  std::vector<uint8_t> bytes;
  if (!ReadPart(name, offset, length, bytes)) return 0;
  // Closed here, not by the decoder: it does not close it on every failure.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 0) : nullptr;
  if (rw) SDL_RWclose(rw);
  if (!chunk) return Fail(FMOD_ERR_FILE_FORMAT), 0;

  int slot = index;
  if (slot == FSOUND_FREE) {
    slot = 0;
    while (static_cast<size_t>(slot) < samples.size() && samples[slot].chunk) ++slot;
    if (slot >= kMaxSlots) {
      Mix_FreeChunk(chunk);
      return Fail(FMOD_ERR_MEMORY), 0;
    }
  }
  if (static_cast<size_t>(slot) >= samples.size()) samples.resize(slot + 1);
  if (samples[slot].chunk) Mix_FreeChunk(samples[slot].chunk);  // halts its channels too
  samples[slot] = Sample{chunk, name, (mode & FSOUND_LOOP_NORMAL) != 0, NextSerial()};
  Ok();
  return MakeHandle(kSample, slot, samples[slot].serial);
}

int FSOUND_PlaySound(int channel, FSOUND_SAMPLE sample) {
  if (!open) return Fail(FMOD_ERR_UNINITIALIZED), -1;
  const int slot = SlotOf(sample, kSample, samples);
  if (slot < 0 || !samples[slot].chunk) return Fail(FMOD_ERR_INVALID_PARAM), -1;
  const int c = ChooseChannel(channel);
  if (c < 0) return -1;
  CutChannel(c);
  if (Mix_PlayChannel(c, samples[slot].chunk, samples[slot].loop ? -1 : 0) < 0)
    return Fail(FMOD_ERR_PLAY), -1;
  channelSample[c] = slot;
  Trace("sound", samples[slot].name);
  Ok();
  return c;
}

bool FSOUND_IsPlaying(int channel) {
  if (!open) return Fail(FMOD_ERR_UNINITIALIZED);
  if (channel < 0 || channel >= channelCount) return Fail(FMOD_ERR_INVALID_PARAM);
  ReleaseEndedMusic();
  Ok();
  return channel == streamChannel || Mix_Playing(channel);
}

FMUSIC_MODULE FMUSIC_LoadSong(const char* name) {
  if (!open) return Fail(FMOD_ERR_UNINITIALIZED), 0;
  std::vector<uint8_t> none;
  Mix_Music* music = OpenMusic(name, 0, 0, none);
  if (!music) return 0;
  if (Mix_GetMusicType(music) != MUS_MOD) {
    Mix_FreeMusic(music);
    return Fail(FMOD_ERR_FILE_FORMAT), 0;
  }
  const int slot = FreeSlot(songs);
  if (slot < 0) {
    Mix_FreeMusic(music);
    return Fail(FMOD_ERR_MEMORY), 0;
  }
  songs[slot] = Music{music, {}, name, true, true, NextSerial()};
  Ok();
  return MakeHandle(kSong, slot, songs[slot].serial);
}

bool FMUSIC_PlaySong(FMUSIC_MODULE song) {
  if (!open) return Fail(FMOD_ERR_UNINITIALIZED);
  const int slot = SlotOf(song, kSong, songs);
  if (slot < 0 || !songs[slot].used) return Fail(FMOD_ERR_INVALID_PARAM);
  ReleaseEndedMusic();
  if (playingSong == slot) StopMusic();  // starts over
  if (playingStream >= 0 || playingSong >= 0) return Fail(FMOD_ERR_PLAY);
  songVolume = 256;
  playingSong = slot;
  ApplyMusicVolume();
  if (Mix_PlayMusic(songs[slot].music, -1) != 0) {
    playingSong = -1;
    return Fail(FMOD_ERR_PLAY);
  }
  Trace("music", songs[slot].name);
  return Ok();
}

bool FMUSIC_SetMasterVolume(FMUSIC_MODULE song, int volume) {
  if (!open) return Fail(FMOD_ERR_UNINITIALIZED);
  const int slot = SlotOf(song, kSong, songs);
  if (slot < 0 || !songs[slot].used || volume < 0 || volume > 256)
    return Fail(FMOD_ERR_INVALID_PARAM);
  if (playingSong == slot) {
    songVolume = volume;
    ApplyMusicVolume();
  }
  return Ok();
}

bool FMUSIC_IsPlaying(FMUSIC_MODULE song) {
  if (!open) return Fail(FMOD_ERR_UNINITIALIZED);
  const int slot = SlotOf(song, kSong, songs);
  if (slot < 0 || !songs[slot].used) return Fail(FMOD_ERR_INVALID_PARAM);
  ReleaseEndedMusic();
  Ok();
  return playingSong == slot;
}

bool FMUSIC_StopSong(FMUSIC_MODULE song) {
  if (!open) return Fail(FMOD_ERR_UNINITIALIZED);
  const int slot = SlotOf(song, kSong, songs);
  if (slot < 0 || !songs[slot].used) return Fail(FMOD_ERR_INVALID_PARAM);
  if (playingSong == slot) StopMusic();
  return Ok();
}

bool FMUSIC_FreeSong(FMUSIC_MODULE song) {
  if (!open) return Fail(FMOD_ERR_UNINITIALIZED);
  const int slot = SlotOf(song, kSong, songs);
  if (slot < 0 || !songs[slot].used) return Fail(FMOD_ERR_INVALID_PARAM);
  if (playingSong == slot) StopMusic();
  FreeMusic(songs[slot]);
  return Ok();
}

FSOUND_STREAM FSOUND_Stream_Open(const char* name, unsigned int mode, int offset, int length) {
  if (!open) return Fail(FMOD_ERR_UNINITIALIZED), 0;
  std::vector<uint8_t> bytes;
  Mix_Music* music = OpenMusic(name, offset, length, bytes);
  if (!music) return 0;
  const int slot = FreeSlot(streams);
  if (slot < 0) {
    Mix_FreeMusic(music);
    return Fail(FMOD_ERR_MEMORY), 0;
  }
  streams[slot] =
      Music{music, std::move(bytes), name, (mode & FSOUND_LOOP_NORMAL) != 0, true, NextSerial()};
  Ok();
  return MakeHandle(kStream, slot, streams[slot].serial);
}

int FSOUND_Stream_Play(int channel, FSOUND_STREAM stream) {
  if (!open) return Fail(FMOD_ERR_UNINITIALIZED), -1;
  const int slot = SlotOf(stream, kStream, streams);
  if (slot < 0 || !streams[slot].used) return Fail(FMOD_ERR_INVALID_PARAM), -1;
  ReleaseEndedMusic();
  if (playingStream == slot) StopMusic();  // starts over
  if (playingStream >= 0 || playingSong >= 0) return Fail(FMOD_ERR_PLAY), -1;
  const int c = ChooseChannel(channel);
  if (c < 0) return -1;
  CutChannel(c);
  ApplyMusicVolume();
  if (Mix_PlayMusic(streams[slot].music, streams[slot].loop ? -1 : 1) != 0)
    return Fail(FMOD_ERR_PLAY), -1;
  playingStream = slot;
  streamChannel = c;
  channelSample[c] = -1;
  Mix_GroupChannel(c, kStreamGroup);
  Trace("music", streams[slot].name);
  Ok();
  return c;
}

bool FSOUND_Stream_Close(FSOUND_STREAM stream) {
  if (!open) return Fail(FMOD_ERR_UNINITIALIZED);
  const int slot = SlotOf(stream, kStream, streams);
  if (slot < 0 || !streams[slot].used) return Fail(FMOD_ERR_INVALID_PARAM);
  ReleaseEndedMusic();
  if (playingStream == slot) StopMusic();
  FreeMusic(streams[slot]);
  return Ok();
}

FSOUND_DSPUNIT* FSOUND_DSP_GetFFTUnit() {
  Ok();
  return &fftUnit;
}

bool FSOUND_DSP_SetActive(FSOUND_DSPUNIT* unit, bool active) {
  if (!unit) return Fail(FMOD_ERR_INVALID_PARAM);
  unit->active = active;
  return Ok();
}

bool FSOUND_DSP_GetActive(FSOUND_DSPUNIT* unit) {
  if (!unit) return Fail(FMOD_ERR_INVALID_PARAM);
  Ok();
  return unit->active;
}

const float* FSOUND_DSP_GetSpectrum() {
  if (!open) return Fail(FMOD_ERR_UNINITIALIZED), nullptr;
  if (!fftUnit.active) return Fail(FMOD_ERR_PLAY), nullptr;
  const size_t n = fftUnit.window.size();
  std::vector<std::complex<float>> a(n);
  {
    std::lock_guard<std::mutex> hold(fftUnit.lock);
    for (size_t i = 0; i < n; ++i) {
      const float hann = 0.5f - 0.5f * std::cos(2.0f * static_cast<float>(M_PI) * i / (n - 1));
      a[i] = fftUnit.window[(fftUnit.next + i) % n] * hann;
    }
  }
  Fft(a);
  // A full-scale sine reads about 1 at its bin (the Hann window halves the amplitude).
  for (size_t i = 0; i < fftUnit.spectrum.size(); ++i)
    fftUnit.spectrum[i] = std::min(1.0f, std::abs(a[i]) * 4.0f / static_cast<float>(n));
  Ok();
  return fftUnit.spectrum.data();
}
