// SDL_mixer opens SDL's audio device itself and mixes on SDL's audio thread, out of the
// harness's reach; it has no call that mixes into a buffer of ours. So the program provides
// SDL_OpenAudioDevice and SDL_CloseAudioDevice itself (the dynamic linker resolves SDL_mixer's
// calls to the program first) and passes every call on to SDL's own, except the one opening a
// capture asked for: that device gets a callback of silence and its real callback goes to the
// harness.
#include "sdl_sound.h"

#include <SDL.h>
#include <dlfcn.h>

#include <cstdint>

#include "replay.h"

namespace {

using OpenDevice = SDL_AudioDeviceID (*)(const char*, int, const SDL_AudioSpec*, SDL_AudioSpec*,
                                         int);
using CloseDevice = void (*)(SDL_AudioDeviceID);

bool armed = false;
SDL_AudioDeviceID captured = 0;

template <typename F>
F SdlOwn(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

void SDLCALL Silence(void*, Uint8* stream, int len) {
  SDL_memset(stream, 0, static_cast<size_t>(len));
}

}  // namespace

namespace replay {

void CaptureSdlSound() {
  armed = SoundCaptureWanted();
}

}  // namespace replay

extern "C" SDL_AudioDeviceID SDL_OpenAudioDevice(const char* device, int iscapture,
                                                 const SDL_AudioSpec* desired,
                                                 SDL_AudioSpec* obtained, int allowed_changes) {
  static const OpenDevice open = SdlOwn<OpenDevice>("SDL_OpenAudioDevice");
  if (!open) {
    SDL_SetError("SDL_OpenAudioDevice not found");
    return 0;
  }
  if (!armed || iscapture || !desired || !desired->callback)
    return open(device, iscapture, desired, obtained, allowed_changes);
  // The harness writes 16-bit samples: the device is asked for exactly what the mixer asked
  // for, so the mixer gets no other format.
  SDL_AudioSpec silent = *desired;
  silent.format = AUDIO_S16SYS;
  silent.callback = Silence;
  silent.userdata = nullptr;
  SDL_AudioSpec got{};
  const SDL_AudioDeviceID id = open(device, iscapture, &silent, &got, 0);
  if (id == 0) return 0;
  armed = false;
  captured = id;
  if (obtained) {
    *obtained = got;
    obtained->callback = desired->callback;
    obtained->userdata = desired->userdata;
  }
  const SDL_AudioCallback mix = desired->callback;
  void* const user = desired->userdata;
  const int channels = got.channels;
  replay::CaptureSound(got.freq, channels, [mix, user, channels](int16_t* out, int frames) {
    mix(user, reinterpret_cast<Uint8*>(out), frames * channels * 2);
  });
  return id;
}

extern "C" void SDL_CloseAudioDevice(SDL_AudioDeviceID id) {
  static const CloseDevice close = SdlOwn<CloseDevice>("SDL_CloseAudioDevice");
  if (id != 0 && id == captured) {
    replay::ReleaseSound();
    captured = 0;
  }
  if (close) close(id);
}
